/*
 * Writes the entries of a listing block and reads the numbers too long for the reader's inline
 * path. The order of fields and the meaning of a zero fold length must match ListingReader::Next.
 */
#include "host/ListingReader.h"

#include "host/Leb128.h"

namespace qorvel::host {

namespace {

void AppendBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

} // namespace

void AppendListingEntry(std::vector<std::uint8_t>& block, const ListingEntry& entry) {
    AppendLeb128(block, static_cast<std::uint64_t>(entry.id));
    AppendLeb128(block, entry.name.size());
    AppendBytes(block, entry.name.data(), entry.name.size());
    // Most names are their own folded name: none is written then.
    if (entry.fold == entry.name) {
        AppendLeb128(block, 0);
    } else {
        // The length is written one higher, which keeps 0 free to mean "same as the name".
        AppendLeb128(block, entry.fold.size() + 1);
        AppendBytes(block, entry.fold.data(), entry.fold.size());
    }
    AppendLeb128(block, entry.listed.size());
    AppendBytes(block, entry.listed.data(), entry.listed.size());
}

// Number calls this with m_rest still at the number's first byte, so decoding starts afresh.
std::uint64_t ListingReader::LongNumber() {
    return TakeLeb128(m_rest, "a listing of keys ends early",
                      "a number in a listing of keys is too large");
}

} // namespace qorvel::host
