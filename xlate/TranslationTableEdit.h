#pragma once

// The one way a page edits a translation table through the translation table
// dialog. The connection record keeps a table as rows of hexadecimal codes
// that end at entry 255 (see catalog/TranslationRows.h); the dialog shows the
// whole 256-entry table.
//
//   EditTranslationRows(GetSettings().m_arrDisplayCodes, FALSE);

#include "platform/WinTypes.h"

class CWnd;

// Runs the dialog (codes only, or symbols and codes) on the table the rows
// make; entries no row covers show as 00. On OK the rows become the twelve
// rows of entries 0x40 to 0xFF and the answer is true; otherwise the rows are
// left as they were.
bool EditTranslationRows(CStringArray& rows, BOOL codesOnly, CWnd* parent = nullptr);
