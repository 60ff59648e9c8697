#include "catalog/CatalogSection.h"

#include "catalog/DbcsCatalogs.h"
#include "catalog/IniFile.h"
#include "catalog/TextHelpers.h"
#include "catalog/TextLines.h"

namespace {
constexpr int kDoubleByteLanguages = 0x0F;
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
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const CString key = entries.GetKeyAt(i);
        if (IsCatalogKeyOffered(key, doubleByte)) {
            values.push_back(entries.GetValue(key));
        }
    }
}

void ReadCatalogSection(const CString& fileName, const CString& section, CStringArray& values,
                        BOOL doubleByte) {
    ReadCatalogSection(CIniFile(fileName), section, values, doubleByte);
}

CStringArray ReadCatalogSection(const CString& fileName, const CString& section, BOOL doubleByte) {
    CStringArray values;
    ReadCatalogSection(fileName, section, values, doubleByte);
    return values;
}
