#pragma once

// Which double-byte languages the catalogs offer: the entry point sets it,
// the catalog lookups and the printer page read it.

#include "platform/WinTypes.h"

// The set of enabled double-byte languages of the catalogs (0x01 Traditional
// Chinese, 0x02 Simplified Chinese, 0x04 Japanese, 0x08 Korean); every call of
// the entry point clears it.
extern DWORD g_bDbcsCatalogs;
