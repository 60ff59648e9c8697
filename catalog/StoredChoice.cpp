/*
 * Converts between an ID with a name and the single text that stores both: FormatStoredChoice
 * builds the text, and ParseIdName splits it, reading the ID through ScanLeadingHex, which stops
 * at the comma.
 */
#include "catalog/StoredChoice.h"

#include <cstdio>
#include <cstdlib>

std::optional<unsigned int> ScanLeadingHex(const CString& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    // "%x" converts as strtoul with base 16 does, and keeps the low bits.
    const unsigned long value = std::strtoul(start, &end, 16);
    // Tells a text without digits apart from a real 0.
    if (end == start) {
        return std::nullopt;
    }
    return static_cast<unsigned int>(value);
}

CString FormatStoredChoice(DWORD_PTR id, const CString& text, BOOL quoted) {
    // Two digits for each byte, plus the NUL, hold the widest ID.
    char number[2 * sizeof(DWORD_PTR) + 1];
    std::snprintf(number, sizeof number, "%.2llX", static_cast<unsigned long long>(id));
    return quoted ? CString(number) + ",\"" + text + "\"" : CString(number) + "," + text;
}

void ParseIdName(const CString& text, int& id, CString& name) {
    const std::size_t comma = text.find(',');
    if (comma == CString::npos) {
        id = 0;
        name = text;
        return;
    }
    if (const std::optional<unsigned int> value = ScanLeadingHex(text)) {
        id = static_cast<int>(*value);
    }
    const std::size_t nameStart = comma + 1;
    if (nameStart < text.size() && text[nameStart] == '"') {
        const std::size_t lastQuote = text.rfind('"');
        // In 07,"3477-FC" the quotes are at 3 and 11, so 7 characters from 4 are taken; without a
        // closing quote the name runs to the end.
        const std::size_t end = lastQuote > nameStart ? lastQuote : text.size();
        name = text.substr(nameStart + 1, end - nameStart - 1);
    } else {
        name = text.substr(nameStart);
    }
}
