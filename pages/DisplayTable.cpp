/*
 * Converts the display table between text rows and 256 bytes, and runs the table dialog on it.
 */
#include "pages/DisplayTable.h"

#include <algorithm>
#include <span>

#include "catalog/TranslationRows.h"
#include "xlate/TranslationTableDlg.h"

TranslationTable DisplayRowsToTable(const CStringArray& rows) {
    TranslationTable table{};
    HexRowsToTableEnd(rows, table);
    return table;
}

CStringArray DisplayTableToRows(const TranslationTable& table) {
    return BytesToHexRows(std::span<const BYTE>(table).subspan(kFirstTableCode));
}

bool EditTranslationTable(BOOL codesOnly, TranslationTable& table) {
    CTranslationTableDlg dialog(codesOnly, nullptr);
    // The dialog works on its own buffer, which must hold 256 bytes; cancelling therefore leaves
    // the caller's table as it was.
    std::copy(table.begin(), table.end(), dialog.GetTable());
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    std::copy_n(dialog.GetTable(), table.size(), table.begin());
    return true;
}
