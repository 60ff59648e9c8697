#pragma once

// The two tables of a printer connection that come from the printer file of
// its printer type: the control-code rows (carried through unchanged) and the
// printer's EBCDIC-to-ASCII translation rows.

#include "platform/WinTypes.h"

class CComboBox;
class CConnectionSettings;

// The key of the list's selected printer type: its item data as two
// upper-case hexadecimal digits, a comma and its text, unquoted ("%.2X,%s");
// empty without a selection.
CString GetPrinterTypeKey(const CComboBox& printerTypes);

// The name part of the record's language; empty when it has none.
CString GetLanguageName(const CConnectionSettings& settings);

// The printer file of a printer type key joined to the library's directory;
// the directory alone when no printer type has that key.
CString GetPrinterFilePath(const CString& printerTypeKey);

// Only while the record has no printer translation rows: the [PRN] rows of the
// catalog database with the overrides of the printer file's section named
// after the record's language.
void PreparePrinterTable(CConnectionSettings& settings, const CString& printerTypeKey);

// Replaces the record's control-code rows by the values of the printer file's
// [controlcode] section, in file order.
void ReloadControlCodes(CConnectionSettings& settings, const CString& printerTypeKey);
