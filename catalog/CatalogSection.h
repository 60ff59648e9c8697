#pragma once

// Reading the values of a catalog section, filtered by the language bits of
// their keys.

#include "platform/WinTypes.h"

class CIniFile;

// The built-in catalog database.
inline constexpr const char* kCatalogDatabase = "Sys5250.ini";

// The language bits of a four-character catalog key (the value of its first two
// hexadecimal digits); keys of any other length carry none.
int CatalogKeyLanguageBits(const CString& key);

// Whether an entry with this key belongs in a list: a double-byte key (language
// bits within 0x0F) only when double-byte entries are wanted and one of its
// languages is enabled in g_bDbcsCatalogs, a single-byte key only while no
// double-byte language is enabled, any other key always.
bool IsCatalogKeyOffered(const CString& key, BOOL doubleByte);

// Empties values, then appends the values of the section's offered entries in
// text order. Each value is the one of the first entry with that key.
void ReadCatalogSection(const CIniFile& ini, const CString& section, CStringArray& values,
                        BOOL doubleByte);
void ReadCatalogSection(const CString& fileName, const CString& section, CStringArray& values,
                        BOOL doubleByte);
CStringArray ReadCatalogSection(const CString& fileName, const CString& section, BOOL doubleByte);
