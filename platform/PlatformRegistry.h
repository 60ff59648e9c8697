#pragma once

// The two values the terminal platform keeps under
// HKEY_LOCAL_MACHINE\HARDWARE\Microsoft\WBT: "KeyboardType" and "KeyboardID".

#include "platform/WinTypes.h"

#include <optional>

// The value, or nothing when it is missing (or set but not a number).
std::optional<DWORD> QueryPlatformValue(const CString& name);

// Where the system keyboard layout is read from ("/etc/default/keyboard");
// tests point it elsewhere. An empty path restores the default.
void SetKeyboardConfigPath(const CString& path);
