#pragma once

// Module services: the library's instance handle and its own file name.

#include "platform/WinTypes.h"

HINSTANCE AfxGetInstanceHandle();

// Copies the file name of the module that holds this code (the library, or the
// program it is linked into statically) into buffer, NUL-terminated and cut to
// size - 1 bytes. Returns the number of bytes copied without the NUL, 0 on failure.
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);
