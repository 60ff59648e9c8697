#pragma once

// The values a connection's Keyboard Setting key holds beyond the ones the
// wizard writes itself: the keyboard-layout library keeps its own there. A
// rename takes them along, read before anything is written and written under
// the new name once the old tree is gone.

#include "platform/WinTypes.h"

#include <vector>

struct StoredValue {
    CString name;
    DWORD type = 0; // the registry layer's type code
    std::vector<unsigned char> data;
};

// Every value of the connection's Keyboard Setting key except those named in
// skip (letter case ignored). Throws ERegistryException when a value's data
// cannot be read.
std::vector<StoredValue> ReadKeyboardSettingValues(const CString& connection,
                                                   const CStringArray& skip);
// Writes the values into the connection's Keyboard Setting key, creating it.
void WriteKeyboardSettingValues(const CString& connection, const std::vector<StoredValue>& values);
