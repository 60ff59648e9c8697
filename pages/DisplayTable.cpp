#include "pages/DisplayTable.h"

#include <span>

#include "catalog/TranslationRows.h"

TranslationTable DisplayRowsToTable(const CStringArray& rows) {
    TranslationTable table{};
    HexRowsToTableEnd(rows, table);
    return table;
}

CStringArray DisplayTableToRows(const TranslationTable& table) {
    return BytesToHexRows(std::span<const BYTE>(table).subspan(kFirstTableCode));
}

// The translation table dialog is not part of the library yet: until it is,
// the table stays as it was, as after Cancel.
bool EditTranslationTable(BOOL codesOnly, TranslationTable& table) {
    return false;
}
