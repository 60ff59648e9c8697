#pragma once

// The library's string table: the texts of its messages, by ID.

#include "platform/ResourceSet.h"

#include <span>

std::span<const StringTableEntry> StringTable();
