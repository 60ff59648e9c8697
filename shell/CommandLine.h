#pragma once

// The wizard's command line: no switch (a new connection), /e or /p and a
// quoted name (edit it), /d and a quoted name (delete it without a window).

#include "platform/WinTypes.h"
#include "shell/WizardMode.h"

#include <cstddef>

// The longest connection name the command line carries; a longer one makes the
// whole line malformed, since a shortened name could name another connection.
inline constexpr std::size_t kMaxConnectionName = 259;

struct ParsedCommandLine {
    WizardMode mode = WizardMode::New;
    CString name;
};

// Never fails: a malformed line is a new connection with an empty name.
ParsedCommandLine ParseCommandLine(const char* commandLine);
