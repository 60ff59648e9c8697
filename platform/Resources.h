#pragma once

// The library's built-in resources (the INI texts, found by name and the type
// "RT_TEXT"), the thread's last error code and the string table.

#include "platform/WinTypes.h"

HMODULE AfxGetResourceHandle();

struct ResourceInfo;

// The named resource of the given type, or null with the last error set to
// ERROR_RESOURCE_NAME_NOT_FOUND (or ERROR_RESOURCE_TYPE_NOT_FOUND).
const ResourceInfo* FindResource(HMODULE module, const char* name, const char* type);
const void* LoadResource(HMODULE module, const ResourceInfo* resource);
DWORD SizeofResource(HMODULE module, const ResourceInfo* resource);

void SetLastError(DWORD error);
DWORD GetLastError();

// The string-table text with that ID; empty when there is none.
CString LoadStringResource(UINT id);
