#include "host/PackedValues.h"

#include "host/Leb128.h"
#include "host/StoreError.h"
#include "host/Utf.h"

#include <bit>
#include <cstring>
#include <limits>
#include <optional>

namespace qorvel::host {

namespace {

// The four-units-at-a-time conversions read words of little-endian units.
static_assert(std::endian::native == std::endian::little);

// The longest ASCII text that ToValue widens in room of its own.
constexpr std::size_t kShortText = 32;

// Writes the ASCII text's UTF-16 form with its NUL unit, 2 * size + 2 bytes, to to.
void WidenAscii(const std::uint8_t* from, std::size_t size, std::uint8_t* to) {
    std::size_t k = 0;
    // Four bytes become four units: each byte moved to the low half of its unit.
    for (; k + 4 <= size; k += 4) {
        std::uint32_t bytes = 0;
        std::memcpy(&bytes, from + k, 4);
        std::uint64_t units = bytes;
        units = (units | (units << 16)) & 0x0000FFFF0000FFFFull;
        units = (units | (units << 8)) & 0x00FF00FF00FF00FFull;
        std::memcpy(to + 2 * k, &units, 8);
    }
    for (; k < size; ++k) {
        to[2 * k] = from[k];
        to[2 * k + 1] = 0;
    }
    to[2 * size] = 0;
    to[2 * size + 1] = 0;
}

// The UTF-16 form of text that is not all ASCII; throws for text that is no UTF-8.
std::vector<std::uint8_t> WidenUtf8(std::span<const std::uint8_t> text) {
    auto converted = Utf8ToUtf16Le(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), true);
    if (!converted) {
        ThrowStoreDamaged("the text of a value is no UTF-8");
    }
    return std::move(*converted);
}

// Whether data is one NUL-terminated UTF-16 text of ASCII characters only (no
// NUL inside), which nearly every text is: its UTF-8 form is every other byte.
bool IsAsciiText(const std::vector<std::uint8_t>& data) {
    const std::size_t size = data.size();
    if (size < 2 || size % 2 != 0 || data[size - 1] != 0 || data[size - 2] != 0) {
        return false;
    }
    // Each unit from 1 to 0x7F, tested four units at a time: no bit of 0xFF80
    // set in any, and none zero.
    const std::uint8_t* bytes = data.data();
    const std::size_t units = size / 2 - 1;
    std::size_t i = 0;
    for (; i + 4 <= units; i += 4) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + 2 * i, 8);
        if ((word & 0xFF80FF80FF80FF80ull) != 0 ||
            ((word - 0x0001000100010001ull) & ~word & 0x8000800080008000ull) != 0) {
            return false;
        }
    }
    for (; i < units; ++i) {
        if (bytes[2 * i] == 0 || bytes[2 * i] >= 0x80 || bytes[2 * i + 1] != 0) {
            return false;
        }
    }
    return true;
}

// The UTF-8 text of data that is one NUL-terminated UTF-16 text of other
// characters, or nullopt for any other data.
std::optional<std::string> OtherText(const std::vector<std::uint8_t>& data) {
    const std::size_t size = data.size();
    if (size < 2 || size % 2 != 0 || data[size - 1] != 0 || data[size - 2] != 0) {
        return std::nullopt;
    }
    auto text = Utf16LeToUtf8(data.data(), size - 2);
    // A NUL unit inside is the only thing that makes a NUL byte in UTF-8.
    if (!text || text->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return text;
}

// Appends data as a value packs it: its length, doubled and plus one for text,
// and its bytes.
void AppendPackedData(std::vector<std::uint8_t>& out, bool isText,
                      std::span<const std::uint8_t> data) {
    AppendLeb128(out, (static_cast<std::uint64_t>(data.size()) << 1) | (isText ? 1 : 0));
    out.insert(out.end(), data.begin(), data.end());
}

} // namespace

RegistryValue PackedValue::ToValue() const {
    RegistryValue value{std::string(name), type, {}};
    if (!isText) {
        value.data.assign(data.begin(), data.end());
        return value;
    }
    const std::size_t size = data.size();
    if (!IsAsciiBytes(data)) {
        value.data = WidenUtf8(data);
        return value;
    }
    // Short text (a port, a flag) is widened on the stack and copied once: the
    // vector is not zero-filled first.
    if (size <= kShortText) {
        std::uint8_t small[2 * kShortText + 2];
        WidenAscii(data.data(), size, small);
        value.data.assign(small, small + 2 * size + 2);
    } else {
        value.data.resize(2 * size + 2);
        WidenAscii(data.data(), size, value.data.data());
    }
    return value;
}

void PackedValue::AppendData(std::vector<std::uint8_t>& out) const {
    if (const auto size = PlainDataSize()) {
        const std::size_t at = out.size();
        out.resize(at + *size);
        WritePlainData(out.data() + at);
        return;
    }
    const auto converted = WidenUtf8(data);
    out.insert(out.end(), converted.begin(), converted.end());
}

void PackedValue::WritePlainData(std::uint8_t* out) const {
    if (!isText) {
        if (!data.empty()) {
            std::memcpy(out, data.data(), data.size());
        }
        return;
    }
    WidenAscii(data.data(), data.size(), out);
}

void AppendPackedValue(std::vector<std::uint8_t>& out, const RegistryValue& value) {
    AppendPackedValue(out, value.name, value.type, value.data);
}

void AppendPackedValue(std::vector<std::uint8_t>& out, std::string_view name, std::uint32_t type,
                       const std::vector<std::uint8_t>& data) {
    AppendLeb128(out, name.size());
    out.insert(out.end(), name.begin(), name.end());
    AppendLeb128(out, type);
    if (IsAsciiText(data)) {
        const std::size_t length = data.size() / 2 - 1;
        AppendLeb128(out, (static_cast<std::uint64_t>(length) << 1) | 1);
        const std::size_t at = out.size();
        out.resize(at + length);
        std::uint8_t* to = out.data() + at;
        const std::uint8_t* from = data.data();
        std::size_t i = 0;
        // The low bytes of four units at a time (the registry's data is little-endian).
        for (; i + 4 <= length; i += 4) {
            std::uint64_t word = 0;
            std::memcpy(&word, from + 2 * i, 8);
            word = (word & 0x000000FF000000FFull) | ((word >> 8) & 0x0000FF000000FF00ull);
            const auto packed =
                static_cast<std::uint32_t>((word & 0xFFFF) | ((word >> 16) & 0xFFFF0000));
            std::memcpy(to + i, &packed, 4);
        }
        for (; i < length; ++i) {
            to[i] = from[2 * i];
        }
    } else if (const auto text = OtherText(data)) {
        AppendPackedData(
            out, true,
            std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
    } else {
        AppendPackedData(out, false, data);
    }
}

void AppendPackedValue(std::vector<std::uint8_t>& out, const PackedValue& value) {
    AppendLeb128(out, value.name.size());
    out.insert(out.end(), value.name.begin(), value.name.end());
    AppendLeb128(out, value.type);
    AppendPackedData(out, value.isText, value.data);
}

PackedValuesReader::PackedValuesReader(std::span<const std::uint8_t> blob) {
    if (blob.empty() || blob[0] != kFormat) {
        ThrowStoreDamaged("the values of a key are not in a known form");
    }
    m_rest = blob.subspan(1);
}

PackedValuesReader PackedValuesReader::Entries(std::span<const std::uint8_t> entries) {
    PackedValuesReader reader;
    reader.m_rest = entries;
    return reader;
}

std::uint64_t PackedValuesReader::LongNumber() {
    return TakeLeb128(m_rest, "the values of a key end early",
                      "a number in the values of a key is too large");
}

bool PackedValuesReader::Next(PackedValue& value) {
    if (m_rest.empty()) {
        return false;
    }
    const std::uint64_t nameSize = Number();
    if (nameSize > m_rest.size()) {
        ThrowStoreDamaged("the values of a key end early");
    }
    value.name = std::string_view(reinterpret_cast<const char*>(m_rest.data()), nameSize);
    m_rest = m_rest.subspan(nameSize);
    const std::uint64_t type = Number();
    if (type > std::numeric_limits<std::uint32_t>::max()) {
        ThrowStoreDamaged("a value's type is out of range");
    }
    value.type = static_cast<std::uint32_t>(type);
    const std::uint64_t length = Number();
    value.isText = (length & 1) != 0;
    const std::uint64_t dataSize = length >> 1;
    if (dataSize > m_rest.size()) {
        ThrowStoreDamaged("the values of a key end early");
    }
    value.data = m_rest.subspan(0, dataSize);
    m_rest = m_rest.subspan(dataSize);
    return true;
}

std::vector<std::uint8_t> PackValues(const std::vector<RegistryValue>& values) {
    std::vector<std::uint8_t> blob{PackedValuesReader::kFormat};
    for (const auto& value : values) {
        AppendPackedValue(blob, value);
    }
    return blob;
}

std::vector<RegistryValue> UnpackValues(std::span<const std::uint8_t> blob) {
    // Counted first, so that the values are made in place once.
    std::size_t count = 0;
    PackedValue value;
    for (PackedValuesReader reader(blob); reader.Next(value);) {
        ++count;
    }
    std::vector<RegistryValue> values;
    values.reserve(count);
    for (PackedValuesReader reader(blob); reader.Next(value);) {
        values.push_back(value.ToValue());
    }
    return values;
}

} // namespace qorvel::host
