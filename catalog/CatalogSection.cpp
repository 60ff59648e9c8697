#include "catalog/CatalogSection.h"

#include "catalog/DbcsCatalogs.h"
#include "catalog/IniFile.h"
#include "catalog/TextHelpers.h"
#include "catalog/TextLines.h"

#include <unordered_map>

namespace {
constexpr int kDoubleByteLanguages = 0x0F;

// Keys compare without regard to ASCII letter case.
CString FoldedKey(CString key) {
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return key;
}
} // namespace

int CatalogKeyLanguageBits(const CString& key) {
    return key.size() == 4 ? HexToInt(key.substr(0, 2)) : 0;
}

bool IsCatalogKeyOffered(const CString& key, BOOL doubleByte) {
    if (key.size() != 4) {
        return true;
    }
    const int bits = CatalogKeyLanguageBits(key);
    if ((bits & kDoubleByteLanguages) != 0) {
        return doubleByte != FALSE && (static_cast<DWORD>(bits) & g_bDbcsCatalogs) != 0;
    }
    return g_bDbcsCatalogs == 0;
}

void ReadCatalogSection(const CIniFile& ini, const CString& section, CStringArray& values,
                        BOOL doubleByte) {
    values.clear();
    CTextLines entries;
    ini.GetSection(section, entries);
    // The value of each key's first entry, found in one pass rather than by a
    // search of the section for every entry.
    std::unordered_map<CString, std::size_t> firstOfKey;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CString key = entries.GetKeyAt(static_cast<int>(i));
        const std::size_t first = firstOfKey.try_emplace(FoldedKey(key), i).first->second;
        if (IsCatalogKeyOffered(key, doubleByte)) {
            const CString& line = entries[first];
            const std::size_t from = key.size() + 1;
            values.push_back(from < line.size() ? line.substr(from) : CString());
        }
    }
}

void ReadCatalogSection(const CString& fileName, const CString& section, CStringArray& values,
                        BOOL doubleByte) {
    ReadCatalogSection(*CIniFile::BuiltIn(fileName), section, values, doubleByte);
}

CStringArray ReadCatalogSection(const CString& fileName, const CString& section, BOOL doubleByte) {
    CStringArray values;
    ReadCatalogSection(fileName, section, values, doubleByte);
    return values;
}
