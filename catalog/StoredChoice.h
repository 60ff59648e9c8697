#pragma once

// A choice kept as text: an ID of at least two upper-case hexadecimal digits, a
// comma and the item text, plain (07,3477-FC) or quoted (07,"3477-FC").

#include "platform/WinTypes.h"

#include <optional>

// The hexadecimal number at the start of text as the C library's "%x" reads it
// (leading white space, a sign and a 0x prefix accepted); none without digits.
std::optional<unsigned int> ScanLeadingHex(const CString& text);

// "%.2X,%s", or "%.2X,\"%s\"" when quoted.
CString FormatStoredChoice(DWORD_PTR id, const CString& text, BOOL quoted);

// Splits a stored choice or catalog value into ID and name. With a comma: the ID
// is the number at the start (left unchanged when there is none) and the name
// follows the first comma, without its double quotes when it opens with one.
// Without a comma the ID is 0 and the name is the whole text.
void ParseIdName(const CString& text, int& id, CString& name);
