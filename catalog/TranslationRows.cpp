/*
 * Converts translation tables between rows of hexadecimal text and bytes, and applies a language's
 * changes to them. ApplyLanguageOverrides turns the rows into a byte table, lets ApplyOverrideRow
 * change single codes for each override row in order, and writes the table back as rows. Later
 * overrides of the same code therefore win. Byte 0 of that table stands for code kFirstTableCode.
 */
#include "catalog/TranslationRows.h"

#include "catalog/CatalogSection.h"
#include "catalog/IniFile.h"
#include "catalog/TextHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

void ParseHexBytes(const CString& text, std::span<BYTE> bytes) {
    const char* position = text.c_str();
    for (BYTE& byte : bytes) {
        char* end = nullptr;
        const long value = std::strtol(position, &end, 16);
        // With C1,C2 and four bytes the result is C1 C2 C2 C2, as the position stays on the last
        // value; with C1,C2, it is C1 C2 00 00.
        if (*end == ',') {
            position = end + 1;
        }
        byte = static_cast<BYTE>(static_cast<unsigned long>(value) & 0xFF);
    }
}

void HexRowsToBytes(const CStringArray& rows, std::span<BYTE> bytes) {
    const std::size_t fitting = std::min(rows.size(), bytes.size() / kBytesPerRow);
    for (std::size_t i = 0; i < fitting; ++i) {
        ParseHexBytes(rows[i], bytes.subspan(i * kBytesPerRow, kBytesPerRow));
    }
}

void HexRowsToTableEnd(const CStringArray& rows, std::span<BYTE> table) {
    const std::size_t groups = table.size() / kBytesPerRow;
    const std::size_t placed = std::min(rows.size(), groups);
    // For a table of 256 bytes and 12 rows there are 16 groups, so filling starts at (16 - 12) *
    // 16 = 64, which is 0x40, the first code in row form.
    const CStringArray lastRows(rows.end() - static_cast<std::ptrdiff_t>(placed), rows.end());
    HexRowsToBytes(lastRows, table.subspan((groups - placed) * kBytesPerRow));
}

void BytesToHexRows(std::span<const BYTE> bytes, CStringArray& rows) {
    rows.clear();
    for (std::size_t start = 0; start + kBytesPerRow <= bytes.size(); start += kBytesPerRow) {
        CString row;
        for (std::size_t i = 0; i < kBytesPerRow; ++i) {
            char value[4];
            std::snprintf(value, sizeof value, "%.2X", static_cast<unsigned>(bytes[start + i]));
            if (i != 0) {
                row += ',';
            }
            row += value;
        }
        rows.push_back(std::move(row));
    }
}

CStringArray BytesToHexRows(std::span<const BYTE> bytes) {
    CStringArray rows;
    BytesToHexRows(bytes, rows);
    return rows;
}

namespace {
// Applies one override row: a decimal count, then that many code:value pairs.
void ApplyOverrideRow(CString row, std::vector<BYTE>& table) {
    const int count = NextIntToken(row);
    for (int i = 0; i < count; ++i) {
        if (row.empty()) {
            break; // every further pair would be empty and so skipped
        }
        CString pair = NextToken(row, ",");
        const CString codePart = NextToken(pair, ":");
        // Checked before subtracting, so that no code can overflow the index.
        const int code = HexToInt(codePart);
        // A code that is not a hexadecimal number reads as 0 and is skipped here too.
        if (code < kFirstTableCode ||
            static_cast<std::size_t>(code - kFirstTableCode) >= table.size()) {
            continue;
        }
        table[static_cast<std::size_t>(code - kFirstTableCode)] =
            static_cast<BYTE>(HexToInt(pair) & 0xFF);
    }
}
} // namespace

void ApplyLanguageOverrides(const CIniFile& ini, const CString& section, CStringArray& rows) {
    // Sixteen bytes for each row, so that BytesToHexRows later gives exactly as many rows as came
    // in.
    std::vector<BYTE> table(rows.size() * kBytesPerRow);
    HexRowsToBytes(rows, table);
    CStringArray overrides;
    ReadCatalogSection(ini, section, overrides, FALSE);
    for (const CString& row : overrides) {
        ApplyOverrideRow(row, table);
    }
    const CStringArray newRows = BytesToHexRows(table);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CString& oldRow = rows[i];
        const CString& newRow = newRows[i];
        // A new row has 47 characters, so an old one of 48 keeps its trailing comma.
        rows[i] = oldRow.size() > newRow.size() ? newRow + oldRow.substr(newRow.size()) : newRow;
    }
}

void ApplyLanguageOverrides(const CString& fileName, const CString& section, CStringArray& rows) {
    ApplyLanguageOverrides(CIniFile(fileName), section, rows);
}
