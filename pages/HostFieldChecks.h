#pragma once

// The tests that the Host Settings page makes of its host and port texts
// (both already trimmed).

#include "platform/WinTypes.h"

// A text with any character other than the digits and the full stop is a host
// name and passes; a text of digits and full stops passes when it reads as
// exactly four dotted decimal numbers of at most 255 each (one full stop with
// nothing behind it may follow the fourth).
bool IsValidHostAddress(const CString& host);

// An optional sign and decimal digits that make up the whole text, with a
// value from 0 to 65535.
bool IsValidPortNumber(const CString& port);
