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
    // The section's key=value lines as CIniFile::GetSection finds them, read in
    // place, with the value of each key's first line found in the same pass.
    const int header = ini.FindSection(section);
    if (header < 0) {
        return;
    }
    const CTextLines& lines = ini.Lines();
    std::unordered_map<CString, CString> firstValue;
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines.size(); ++i) {
        const CString& line = lines[i];
        if (CIniFile::IsSectionHeader(line)) {
            break;
        }
        const std::size_t eq = line.find('=');
        if (eq == CString::npos || eq == 0) {
            continue; // no key
        }
        const CString key = line.substr(0, eq);
        const CString& value =
            firstValue.try_emplace(FoldedKey(key), Trim(std::string_view(line).substr(eq + 1)))
                .first->second;
        if (IsCatalogKeyOffered(key, doubleByte)) {
            values.push_back(value);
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
