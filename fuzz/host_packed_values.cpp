// The values of a key packed as the store file holds them: any bytes, as a
// damaged or hostile file gives them, are read as values or refused as damage,
// never read beyond their end; the first value taken in place is the one the
// reader finds first, and what is read packs again to the same values.

#include "host/PackedValues.h"
#include "host/StoreError.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

namespace {

bool Same(const qorvel::host::PackedValue& a, const qorvel::host::PackedValue& b) {
    return a.name == b.name && a.type == b.type && a.isText == b.isText &&
           std::equal(a.data.begin(), a.data.end(), b.data.begin(), b.data.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qorvel::host;
    const std::span<const std::uint8_t> blob(data, size);
    // The name the first value is taken by: the bytes after the format byte and
    // a length, as many as that length says where there are so many.
    if (size >= 2 && data[1] < 0x80 && data[1] <= size - 2) {
        const std::string_view name(reinterpret_cast<const char*>(data + 2), data[1]);
        PackedValue taken;
        if (PackedValuesReader::FirstSpelt(blob, name, taken)) {
            PackedValue first;
            PackedValuesReader reader(blob);
            if (!reader.Next(first) || !Same(taken, first)) {
                std::abort();
            }
        }
    }
    std::vector<RegistryValue> values;
    try {
        values = UnpackValues(blob);
    } catch (const StoreError&) {
        return 0;
    }
    if (UnpackValues(PackValues(values)) != values) {
        std::abort();
    }
    for (PackedValuesReader reader(blob);;) {
        PackedValue value;
        if (!reader.Next(value)) {
            break;
        }
        try {
            std::vector<std::uint8_t> appended;
            value.AppendData(appended);
            if (const auto plain = value.PlainDataSize(); plain && *plain != appended.size()) {
                std::abort();
            }
        } catch (const StoreError&) {
        }
    }
    return 0;
}
