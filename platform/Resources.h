#pragma once

// The built-in resources registered with the platform (the INI texts, found by
// name and the type "RT_TEXT"; the string table), and the thread's last error.

#include "platform/EmbeddedText.h"
#include "platform/WinTypes.h"

HMODULE AfxGetResourceHandle();

// A found resource: the built-in text itself.
using ResourceInfo = EmbeddedText;

// The named resource of the given type, or null with the last error set to
// ERROR_RESOURCE_NAME_NOT_FOUND (or ERROR_RESOURCE_TYPE_NOT_FOUND).
const ResourceInfo* FindResource(HMODULE module, const char* name, const char* type);
const void* LoadResource(HMODULE module, const ResourceInfo* resource);
DWORD SizeofResource(HMODULE module, const ResourceInfo* resource);

void SetLastError(DWORD error);
DWORD GetLastError();

// The string-table text with that ID; empty when there is none.
CString LoadStringResource(UINT id);
