/*
 * Lays out connections as padded text columns. Each field is made printable first, then measured
 * in terminal columns rather than bytes, so names outside ASCII still line up. One pass over the
 * rows finds the widths, header included, and a second writes the lines.
 */
#include "host/ConnectionTable.h"

#include "host/PrintableText.h"

#include <array>

namespace qorvel::host {

namespace {

// The code point starting at text[i] and its length; a byte that starts no
// sequence counts as one column on its own.
std::pair<char32_t, std::size_t> Decode(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length; a stray continuation byte, 0x80 to 0xBF, falls
    // through to 1.
    std::size_t length = lead < 0x80       ? 1
                         : lead >> 5 == 6  ? 2
                         : lead >> 4 == 14 ? 3
                         : lead >> 3 == 30 ? 4
                                           : 1;
    if (i + length > text.size()) {
        return {lead, 1};
    }
    // The mask keeps the lead's payload bits: for E4 B8 AD it is 0x0F, leaving 4, and the loop
    // then makes 0x4E2D, a wide character.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return {lead, 1};
        }
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

// East Asian wide and full-width ranges, as terminals draw them.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

std::size_t TextColumns(const std::string& text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto [code, length] = Decode(text, i);
        columns += IsWide(code) ? 2 : 1;
        i += length;
    }
    return columns;
}

void PrintConnectionTable(const std::vector<ConnectionSummary>& connections, std::ostream& out) {
    using Row = std::array<std::string, 4>;
    std::vector<Row> rows = {{"NAME", "SESSION", "HOST", "PORT"}};
    for (const auto& c : connections) {
        const std::string session = c.registered ? c.session : c.session + " (not registered)";
        rows.push_back(
            {Printable(c.name), Printable(session), Printable(c.host), Printable(c.port)});
    }
    std::array<std::size_t, 4> widths{};
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], TextColumns(row[column]));
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size()) {
                // Never negative, as the width is the maximum over these same rows. With a widest
                // entry of 10 columns, one of 4 gets 8 spaces.
                line += std::string(widths[column] - TextColumns(row[column]) + 2, ' ');
            }
        }
        // Drops the padding an empty port leaves behind. For a wholly blank line npos + 1 wraps to
        // 0, giving an empty string.
        out << line.substr(0, line.find_last_not_of(' ') + 1) << '\n';
    }
}

} // namespace qorvel::host
