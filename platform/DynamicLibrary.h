#pragma once

// Dynamic libraries over dlopen/dlsym/dlclose.

#include "platform/WinTypes.h"

// Null when the library cannot be loaded.
HMODULE LoadLibrary(const char* name);
void* GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);
