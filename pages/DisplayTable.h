#pragma once

// The display translation table between the record's rows and the 256-entry
// table of the translation table dialog, and the dialog run on such a table.

#include <array>

#include "platform/WinTypes.h"

// Entry e translates EBCDIC code e.
using TranslationTable = std::array<BYTE, 256>;

// The rows fill the table so that they end at entry 255: twelve rows cover the
// codes 0x40 to 0xFF. Of more than sixteen rows the last sixteen fit; entries
// that no row covers are 0.
TranslationTable DisplayRowsToTable(const CStringArray& rows);

// Twelve rows of entries 0x40 to 0xFF.
CStringArray DisplayTableToRows(const TranslationTable& table);

// Runs the translation table dialog (codes only, or symbols and codes) on a
// copy of the table; TRUE, with the table taking the edited values, when the
// dialog ends with OK.
bool EditTranslationTable(BOOL codesOnly, TranslationTable& table);
