// A block of a listing of keys as the store file holds it: any bytes, as a
// damaged or hostile file gives them, are read as entries or refused as damage,
// never read beyond their end; what is read writes back to the same bytes.

#include "host/ListingReader.h"
#include "host/StoreError.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qorvel::host;
    const std::span<const std::uint8_t> block(data, size);
    std::vector<std::uint8_t> again;
    bool whole = true;
    try {
        ListingReader reader(block);
        ListingEntry entry;
        while (reader.Next(entry)) {
            AppendListingEntry(again, entry);
        }
    } catch (const StoreError&) {
        whole = false;
    }
    // Numbers may be written longer than they need; a block written here
    // reads back to itself.
    if (whole) {
        ListingReader reader(again);
        ListingEntry entry;
        std::vector<std::uint8_t> third;
        while (reader.Next(entry)) {
            AppendListingEntry(third, entry);
        }
        if (third != again) {
            std::abort();
        }
    }
    return 0;
}
