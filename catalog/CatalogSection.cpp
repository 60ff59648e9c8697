/*
 * Reads the values of one section of a catalog INI file and keeps those whose keys suit the
 * enabled languages. The two overloads that take a file name get the built-in file and end in the
 * one that takes a CIniFile, which makes a single pass over the lines. For each line with a key,
 * that pass looks up the value first given for the key, then asks IsCatalogKeyOffered whether to
 * append it. The outcome depends on the global g_bDbcsCatalogs at the time of the call, so a
 * section has to be read again after that changes.
 */
#include "catalog/CatalogSection.h"

#include "catalog/DbcsCatalogs.h"
#include "catalog/IniFile.h"
#include "catalog/TextHelpers.h"
#include "catalog/TextLines.h"

#include <string_view>
#include <unordered_map>

namespace {
constexpr int kDoubleByteLanguages = 0x0F;

// Keys compare without regard to ASCII letter case.
struct FoldedHash {
    std::size_t operator()(std::string_view key) const {
        // Folds each character before hashing, to agree with FoldedEqual: keys that compare equal
        // must have equal hashes, or the map would miss a key repeated in another case.
        std::size_t hash = 14695981039346656037u; // FNV-1a
        for (const char c : key) {
            hash = (hash ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211u;
        }
        return hash;
    }
};
struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        return EqualsAsciiNoCase(a, b);
    }
};
} // namespace

int CatalogKeyLanguageBits(const CString& key) {
    // "0437" gives 4 and "007D" gives 0. The length test comes first, so a short key such as "7"
    // is not taken for language bits.
    return key.size() == 4 ? HexToInt(key.substr(0, 2)) : 0;
}

bool IsCatalogKeyOffered(const CString& key, BOOL doubleByte) {
    if (key.size() != 4) {
        return true;
    }
    const int bits = CatalogKeyLanguageBits(key);
    // For "0437" the bits are 4, so it is offered if doubleByte is set and g_bDbcsCatalogs
    // contains 4. "007D" has none of these bits and falls through to the single-byte rule below.
    if ((bits & kDoubleByteLanguages) != 0) {
        return doubleByte != FALSE && (static_cast<DWORD>(bits) & g_bDbcsCatalogs) != 0;
    }
    return g_bDbcsCatalogs == 0;
}

void ReadCatalogSection(const CIniFile& ini, const CString& section, CStringArray& values,
                        BOOL doubleByte) {
    // Done before the section is looked up, so a missing section leaves an empty list and not the
    // caller's old values.
    values.clear();
    // The section's key=value lines as CIniFile::GetSection finds them, read in
    // place, with the value of each key's first line found in the same pass.
    const int header = ini.FindSection(section);
    if (header < 0) {
        return;
    }
    const CTextLines& lines = ini.Lines();
    // Keys and values are views into the lines, which outlive the pass.
    std::unordered_map<std::string_view, std::string_view, FoldedHash, FoldedEqual> firstValue;
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines.size(); ++i) {
        const CString& line = lines[i];
        if (CIniFile::IsSectionHeader(line)) {
            break;
        }
        const std::size_t eq = line.find('=');
        if (eq == CString::npos || eq == 0) {
            continue; // no key
        }
        // The key and value are cut from a view, not from the CString, whose substr would return a
        // temporary and leave the map pointing at freed text.
        const std::string_view text = line;
        // try_emplace leaves an existing entry alone and returns it. After "007D=A", a later
        // "007d=B" yields A again, so the list gets A twice and B not at all.
        const std::string_view value =
            firstValue.try_emplace(text.substr(0, eq), TrimView(text.substr(eq + 1))).first->second;
        if (IsCatalogKeyOffered(line.substr(0, eq), doubleByte)) {
            values.emplace_back(value);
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
