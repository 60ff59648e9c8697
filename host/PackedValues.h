// The values of one key packed into one blob, as the SQLite store keeps them: a
// key's values are read and written together, one row a key instead of one a
// value. The blob is a format byte, then each value in the order first written:
// its name's length and UTF-8 bytes, its type, and its data's length (doubled,
// plus one when the data is kept as UTF-8 text) and bytes. Lengths and types are
// unsigned LEB128 numbers.
//
// Data that is one NUL-terminated UTF-16 text, as nearly every value of a
// connection is, is kept as its UTF-8 text without the NUL, which takes half the
// room; any other data is kept as its bytes. Both come back byte for byte.
// Names are kept in their stored case only; lookups fold them when they compare.
#pragma once

#include "host/RegistryValue.h"
#include "host/ShortBytes.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::host {

// Whether the bytes are ASCII, which nearly every text is: eight at a time, and
// the rest of four or more (a port, a short name) as two words that overlap.
inline bool IsAsciiBytes(std::span<const std::uint8_t> text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & 0x8080808080808080ull) != 0) {
            return false;
        }
    }
    if (text.size() - i >= 4) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::memcpy(&first, text.data() + i, 4);
        std::memcpy(&last, text.data() + text.size() - 4, 4);
        return ((first | last) & 0x80808080u) == 0;
    }
    for (; i < text.size(); ++i) {
        if (text[i] >= 0x80) {
            return false;
        }
    }
    return true;
}

// One value as packed, pointing into the blob or the buffer it was packed into.
struct PackedValue {
    std::string_view name;
    std::uint32_t type = 0;
    bool isText = false; // data holds the UTF-8 text of a NUL-terminated UTF-16 text
    std::span<const std::uint8_t> data;

    // The value with its data as the registry has it; throws StoreError for
    // text that is no UTF-8.
    RegistryValue ToValue() const;
    // Appends the data as the registry has it to out; throws as ToValue.
    void AppendData(std::vector<std::uint8_t>& out) const;
    // The size of the data as the registry has it when it is known without
    // converting (bytes kept as they are, ASCII text); nullopt for other text.
    std::optional<std::size_t> PlainDataSize() const {
        if (!isText) {
            return data.size();
        }
        if (!IsAsciiBytes(data)) {
            return std::nullopt;
        }
        return 2 * data.size() + 2;
    }
    // Writes that data, PlainDataSize() bytes, to out.
    void WritePlainData(std::uint8_t* out) const;
};

// Appends one packed value (without the format byte) to out.
void AppendPackedValue(std::vector<std::uint8_t>& out, const RegistryValue& value);
// The same with the name given apart, so that a caller can keep a value packed.
void AppendPackedValue(std::vector<std::uint8_t>& out, std::string_view name, std::uint32_t type,
                       const std::vector<std::uint8_t>& data);
// A value as another blob or a store of another form holds it.
void AppendPackedValue(std::vector<std::uint8_t>& out, const PackedValue& value);

// Goes through a blob value by value; throws StoreError ("the store is damaged:
// ...") for a blob that was not packed so, never reading beyond its end.
class PackedValuesReader {
public:
    static constexpr std::uint8_t kFormat = 1;

    // The blob of a key: the format byte first.
    explicit PackedValuesReader(std::span<const std::uint8_t> blob);
    // Packed values without the format byte (as AppendPackedValue made them).
    static PackedValuesReader Entries(std::span<const std::uint8_t> entries);

    // The next value; false after the last.
    bool Next(PackedValue& value);

    // The blob's first value when it is named exactly name and its lengths and
    // type take a byte each, as the Local Port that begins a connection's listed
    // values; false for any other blob (also one that Next finds damaged), which
    // the caller goes through with Next.
    static bool FirstSpelt(std::span<const std::uint8_t> blob, std::string_view name,
                           PackedValue& value) {
        // The format byte, the name's length and bytes, the type, the data's
        // length and bytes: what Next reads of the first value when each number
        // is one byte. Inline: it is taken for each of ten thousand children.
        const std::size_t size = name.size();
        if (size >= 0x80 || blob.size() < size + 4 || blob[0] != kFormat || blob[1] != size ||
            !SameShortBytes(blob.data() + 2, name.data(), size)) {
            return false;
        }
        const std::uint8_t type = blob[size + 2];
        const std::uint8_t length = blob[size + 3];
        const std::size_t dataSize = length >> 1;
        if (type >= 0x80 || length >= 0x80 || dataSize > blob.size() - size - 4) {
            return false;
        }
        value.name = std::string_view(reinterpret_cast<const char*>(blob.data() + 2), size);
        value.type = type;
        value.isText = (length & 1) != 0;
        value.data = blob.subspan(size + 4, dataSize);
        return true;
    }

private:
    PackedValuesReader() = default;
    std::uint64_t Number() {
        // Nearly every length and type is below 128: one byte, read in place.
        if (!m_rest.empty() && m_rest[0] < 0x80) {
            const std::uint64_t number = m_rest[0];
            m_rest = m_rest.subspan(1);
            return number;
        }
        return LongNumber();
    }
    std::uint64_t LongNumber();

    std::span<const std::uint8_t> m_rest;
};

// A blob of these values, in this order.
std::vector<std::uint8_t> PackValues(const std::vector<RegistryValue>& values);
// Every value of a blob, in order.
std::vector<RegistryValue> UnpackValues(std::span<const std::uint8_t> blob);

} // namespace qorvel::host
