#pragma once

// The wizard's command line: no switch (a new connection), /e or /p and a
// quoted name (edit it), /d and a quoted name (delete it without a window).

#include "platform/WinTypes.h"

#include <cstdint>

enum class WizardMode : std::int32_t { New = 0, Edit = 1, Delete = 2 };

// The longest connection name the command line carries; a longer one makes the
// whole line malformed, since a shortened name could name another connection.
inline constexpr std::size_t kMaxConnectionName = 259;

struct ParsedCommandLine {
    WizardMode mode = WizardMode::New;
    CString name;
};

// Never fails: a malformed line is a new connection with an empty name.
ParsedCommandLine ParseCommandLine(const char* commandLine);

// The set of enabled double-byte languages of the catalogs (0x01 Traditional
// Chinese, 0x02 Simplified Chinese, 0x04 Japanese, 0x08 Korean); every call of
// the entry point clears it.
extern DWORD g_bDbcsCatalogs;
