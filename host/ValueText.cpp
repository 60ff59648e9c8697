#include "host/ValueText.h"

#include "host/Utf.h"

namespace qorvel::host {

std::string ValueText(const RegistryValue& value) {
    // ASCII text, as nearly every value is, maps unit for unit: its length is
    // found first and the text made in one piece.
    const std::size_t count = value.data.size() / 2;
    const std::uint8_t* data = value.data.data();
    std::size_t ascii = 0;
    while (ascii < count && data[2 * ascii + 1] == 0 && data[2 * ascii] != 0 &&
           data[2 * ascii] < 0x80) {
        ++ascii;
    }
    if (ascii == count || (data[2 * ascii] == 0 && data[2 * ascii + 1] == 0)) {
        std::string text(ascii, '\0');
        for (std::size_t i = 0; i < ascii; ++i) {
            text[i] = static_cast<char>(data[2 * i]);
        }
        return text;
    }
    std::u16string units = Utf16FromLeBytes(value.data.data(), value.data.size());
    if (const auto end = units.find(u'\0'); end != std::u16string::npos) {
        units.resize(end);
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            units[i] = 0xFFFD;
        }
    }
    return Utf16ToUtf8(units).value_or(std::string());
}

RegistryValue TextValue(std::string name, const std::string& text) {
    RegistryValue value{std::move(name), kRegText, {}};
    // ASCII, the usual text, is its UTF-16 form with zero high bytes.
    value.data.assign((text.size() + 1) * 2, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            value.data = Utf8ToUtf16Le(text, true).value_or(std::vector<std::uint8_t>{0, 0});
            break;
        }
        value.data[i * 2] = c;
    }
    return value;
}

} // namespace qorvel::host
