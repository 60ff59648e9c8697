// Override sections and table rows of any content: applying them must never
// write outside the table, whatever the counts, codes and values say.

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/IniFile.h"
#include "catalog/TranslationRows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first line is a table row, the rest the body of the override section.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string row = input.substr(0, newline);
    const std::string body =
        newline == std::string::npos ? std::string() : input.substr(newline + 1);

    CStringArray rows(3, row);
    rows.push_back("40,41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F,");
    const CIniFile ini("fuzz.ini", ("[L]\r\n" + body).c_str());
    ApplyLanguageOverrides(ini, "L", rows);

    BYTE table[256];
    HexRowsToTableEnd(rows, table);
    return 0;
}
