#include "host/ValueText.h"

#include "host/Utf.h"

namespace qorvel::host {

std::string ValueText(const RegistryValue& value) {
    // ASCII text, as nearly every value is, maps unit for unit.
    const std::size_t count = value.data.size() / 2;
    std::string ascii;
    ascii.reserve(count);
    std::size_t at = 0;
    for (; at < count; ++at) {
        const auto low = value.data[2 * at];
        if (value.data[2 * at + 1] != 0 || low >= 0x80) {
            break;
        }
        if (low == 0) {
            return ascii;
        }
        ascii += static_cast<char>(low);
    }
    if (at == count) {
        return ascii;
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

std::optional<std::string> QuotableText(const RegistryValue& value) {
    if (value.data.size() < 2 || value.data.size() % 2 != 0) {
        return std::nullopt;
    }
    std::u16string units = Utf16FromLeBytes(value.data.data(), value.data.size());
    if (units.back() != u'\0') {
        return std::nullopt;
    }
    units.pop_back();
    for (const char16_t unit : units) {
        if ((unit < 0x20 && unit != u'\t') || unit == 0x7F) {
            return std::nullopt;
        }
    }
    return Utf16ToUtf8(units);
}

RegistryValue TextValue(std::string name, const std::string& text) {
    RegistryValue value{std::move(name), kRegText, {}};
    // ASCII, the usual text, is its UTF-16 form with zero high bytes.
    value.data.assign((text.size() + 1) * 2, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            value.data = Utf16LeBytes(Utf8ToUtf16(text).value_or(u""), true);
            break;
        }
        value.data[i * 2] = c;
    }
    return value;
}

} // namespace qorvel::host
