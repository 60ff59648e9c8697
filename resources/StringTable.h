#pragma once

// The library's string table: the texts of its messages, by ID.

#include "platform/WinTypes.h"

#include <span>

struct StringTableEntry {
    UINT id;
    const char* text;
};

std::span<const StringTableEntry> StringTable();
