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

void AppendQuotedRegString(std::string& out, std::string_view text) {
    out += '"';
    // Runs without a character to escape are copied whole.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' || text[i] == '"') {
            out.append(text, start, i - start);
            out += '\\';
            start = i;
        }
    }
    out.append(text, start, text.size() - start);
    out += '"';
}

std::string QuoteRegString(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    AppendQuotedRegString(quoted, text);
    return quoted;
}

std::string FormatRegName(std::string_view name) {
    return name.empty() ? std::string("@") : QuoteRegString(name);
}

void AppendRegData(std::string& out, const RegistryValue& value,
                   std::optional<std::size_t> column) {
    if (value.type == kRegText) {
        if (const auto text = QuotableText(value)) {
            AppendQuotedRegString(out, *text);
            return;
        }
    }
    if (value.type == kRegNumber && value.data.size() == 4) {
        std::uint32_t number = 0;
        std::memcpy(&number, value.data.data(), 4);
        out += "dword:";
        out += Hex(number, 8);
        return;
    }
    const std::size_t start = out.size();
    out += value.type == kRegBinary ? "hex:" : "hex(" + Hex(value.type, 1) + "):";
    std::size_t length = column.value_or(0) + out.size() - start;
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        AppendHexByte(out, value.data[i]);
        length += 2;
        if (i + 1 < value.data.size()) {
            out += ',';
            ++length;
            if (column && length > kWrapColumn) {
                out += "\\\r\n  ";
                length = 2;
            }
        }
    }
}

std::string FormatRegData(const RegistryValue& value, std::optional<std::size_t> column) {
    std::string text;
    AppendRegData(text, value, column);
    return text;
}

} // namespace qorvel::host
