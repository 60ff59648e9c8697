#pragma once

// The resources a program built on the platform brings along: dialog
// templates, the string table, pictures and built-in texts. The platform owns
// none of them; a program registers its set when it starts, and the lookups
// (FindDialogTemplate, LoadStringResource, FindCellBitmap, FindResource)
// search the registered sets, the one registered last first.

#include <span>

#include "platform/CellBitmap.h"
#include "platform/DialogTemplate.h"
#include "platform/EmbeddedText.h"
#include "platform/WinTypes.h"

struct StringTableEntry {
    UINT id;
    const char* text;
};

struct ResourceSet {
    std::span<const DialogTemplate* const> templates;
    std::span<const StringTableEntry> strings;
    std::span<const CellBitmap* const> bitmaps;
    std::span<const EmbeddedText> texts;
};

// Adds the set to the lookups (once, however often it is registered) and
// takes it away again. The set and what it points to must outlive its
// registration.
void RegisterResources(const ResourceSet& set);
void UnregisterResources(const ResourceSet& set);

// Registers a set for as long as it lives: a library that brings resources
// keeps one at namespace scope, so that its set goes when the library is
// unloaded.
class CResourceRegistration {
public:
    explicit CResourceRegistration(const ResourceSet& set) : m_set(set) {
        RegisterResources(m_set);
    }
    ~CResourceRegistration() { UnregisterResources(m_set); }
    CResourceRegistration(const CResourceRegistration&) = delete;
    CResourceRegistration& operator=(const CResourceRegistration&) = delete;

private:
    const ResourceSet& m_set;
};
