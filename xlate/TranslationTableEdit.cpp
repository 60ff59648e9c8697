/*
 * Converts rows to table bytes for a modal dialog to edit, and back on OK.
 */
#include "xlate/TranslationTableEdit.h"

#include <span>

#include "catalog/TranslationRows.h"
#include "xlate/TranslationTableDlg.h"

bool EditTranslationRows(CStringArray& rows, BOOL codesOnly, CWnd* parent) {
    CTranslationTableDlg dialog(codesOnly, parent);
    // Views the dialog's own array, so edits show through it after DoModal.
    const std::span<BYTE, kTranslationTableSize> table = dialog.Table();
    HexRowsToTableEnd(rows, table);
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    rows = BytesToHexRows(std::span<const BYTE>(table).subspan(kFirstTableCode));
    return true;
}
