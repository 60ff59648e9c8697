#include "host/RegFormat.h"

#include "host/ValueText.h"

#include <cstdio>
#include <cstring>

namespace qorvel::host {

namespace {

constexpr std::size_t kWrapColumn = 76;

std::string Hex(std::uint32_t number, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", width, number);
    return text;
}

void AppendHexByte(std::string& out, std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

} // namespace

std::string QuoteRegString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string FormatRegName(std::string_view name) {
    return name.empty() ? std::string("@") : QuoteRegString(name);
}

std::string FormatRegData(const RegistryValue& value, std::optional<std::size_t> column) {
    if (value.type == kRegText) {
        if (const auto text = QuotableText(value)) {
            return QuoteRegString(*text);
        }
    }
    if (value.type == kRegNumber && value.data.size() == 4) {
        std::uint32_t number = 0;
        std::memcpy(&number, value.data.data(), 4);
        return "dword:" + Hex(number, 8);
    }
    std::string text = value.type == kRegBinary ? "hex:" : "hex(" + Hex(value.type, 1) + "):";
    std::size_t length = column.value_or(0) + text.size();
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        AppendHexByte(text, value.data[i]);
        length += 2;
        if (i + 1 < value.data.size()) {
            text += ',';
            ++length;
            if (column && length > kWrapColumn) {
                text += "\\\r\n  ";
                length = 2;
            }
        }
    }
    return text;
}

} // namespace qorvel::host
