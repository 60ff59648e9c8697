#include "host/PackedValues.h"

#include "host/StoreError.h"
#include "host/Utf.h"

#include <limits>
#include <optional>

namespace qorvel::host {

namespace {

[[noreturn]] void Damaged(const char* what) {
    throw StoreError(StoreError::Kind::Other, std::string("the store is damaged: ") + what);
}

void AppendNumber(std::vector<std::uint8_t>& out, std::uint64_t number) {
    while (number >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(number | 0x80));
        number >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(number));
}

// The UTF-8 text of data that is one NUL-terminated UTF-16 text, appended to
// out; false (out as it was) for any other data.
bool AppendCompactText(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& data) {
    const std::size_t size = data.size();
    if (size < 2 || size % 2 != 0 || data[size - 1] != 0 || data[size - 2] != 0) {
        return false;
    }
    // ASCII, which nearly every text is, needs no conversion.
    bool ascii = true;
    for (std::size_t i = 0; i + 2 < size; i += 2) {
        if (data[i] == 0 || data[i] >= 0x80 || data[i + 1] != 0) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        for (std::size_t i = 0; i + 2 < size; i += 2) {
            out.push_back(data[i]);
        }
        return true;
    }
    auto text = Utf16LeToUtf8(data.data(), size - 2);
    // A NUL unit inside is the only thing that makes a NUL byte in UTF-8.
    if (!text || text->find('\0') != std::string::npos) {
        return false;
    }
    out.insert(out.end(), text->begin(), text->end());
    return true;
}

} // namespace

RegistryValue PackedValue::ToValue() const {
    RegistryValue value{std::string(name), type, {}};
    if (!isText) {
        value.data.assign(data.begin(), data.end());
        return value;
    }
    auto converted = Utf8ToUtf16Le(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), true);
    if (!converted) {
        Damaged("the text of a value is no UTF-8");
    }
    value.data = std::move(*converted);
    return value;
}

void AppendPackedValue(std::vector<std::uint8_t>& out, const RegistryValue& value) {
    AppendPackedValue(out, value.name, value.type, value.data);
}

void AppendPackedValue(std::vector<std::uint8_t>& out, std::string_view name, std::uint32_t type,
                       const std::vector<std::uint8_t>& data) {
    AppendNumber(out, name.size());
    out.insert(out.end(), name.begin(), name.end());
    AppendNumber(out, type);
    // The length goes before the data, which is known only once converted: room
    // for the longest length the data can have is kept and the rest moved back.
    const std::size_t lengthAt = out.size();
    std::uint8_t room = 1;
    for (std::uint64_t n = (static_cast<std::uint64_t>(data.size()) << 1) | 1; n >= 0x80; n >>= 7) {
        ++room;
    }
    out.resize(out.size() + room);
    const bool isText = AppendCompactText(out, data);
    if (!isText) {
        out.insert(out.end(), data.begin(), data.end());
    }
    const std::size_t length = out.size() - lengthAt - room;
    std::vector<std::uint8_t> number;
    AppendNumber(number, (static_cast<std::uint64_t>(length) << 1) | (isText ? 1 : 0));
    std::copy(number.begin(), number.end(), out.begin() + static_cast<std::ptrdiff_t>(lengthAt));
    if (number.size() < room) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(lengthAt + number.size()),
                  out.begin() + static_cast<std::ptrdiff_t>(lengthAt + room));
    }
}

void AppendPackedValue(std::vector<std::uint8_t>& out, const PackedValue& value) {
    AppendNumber(out, value.name.size());
    out.insert(out.end(), value.name.begin(), value.name.end());
    AppendNumber(out, value.type);
    AppendNumber(out,
                 (static_cast<std::uint64_t>(value.data.size()) << 1) | (value.isText ? 1 : 0));
    out.insert(out.end(), value.data.begin(), value.data.end());
}

PackedValuesReader::PackedValuesReader(std::span<const std::uint8_t> blob) {
    if (blob.empty() || blob[0] != kFormat) {
        Damaged("the values of a key are not in a known form");
    }
    m_rest = blob.subspan(1);
}

PackedValuesReader PackedValuesReader::Entries(std::span<const std::uint8_t> entries) {
    PackedValuesReader reader;
    reader.m_rest = entries;
    return reader;
}

std::uint64_t PackedValuesReader::Number() {
    std::uint64_t number = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (m_rest.empty()) {
            Damaged("the values of a key end early");
        }
        const std::uint8_t byte = m_rest[0];
        m_rest = m_rest.subspan(1);
        if (shift == 63 && byte > 1) {
            break;
        }
        number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) {
            return number;
        }
    }
    Damaged("a number in the values of a key is too large");
}

bool PackedValuesReader::Next(PackedValue& value) {
    if (m_rest.empty()) {
        return false;
    }
    const std::uint64_t nameSize = Number();
    if (nameSize > m_rest.size()) {
        Damaged("the values of a key end early");
    }
    value.name = std::string_view(reinterpret_cast<const char*>(m_rest.data()), nameSize);
    m_rest = m_rest.subspan(nameSize);
    const std::uint64_t type = Number();
    if (type > std::numeric_limits<std::uint32_t>::max()) {
        Damaged("a value's type is out of range");
    }
    value.type = static_cast<std::uint32_t>(type);
    const std::uint64_t length = Number();
    value.isText = (length & 1) != 0;
    const std::uint64_t dataSize = length >> 1;
    if (dataSize > m_rest.size()) {
        Damaged("the values of a key end early");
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
    std::vector<RegistryValue> values;
    PackedValuesReader reader(blob);
    PackedValue value;
    while (reader.Next(value)) {
        values.push_back(value.ToValue());
    }
    return values;
}

} // namespace qorvel::host
