// The INI reader on any text, then lookups of every section and key it holds.

#include "catalog/IniFile.h"
#include "catalog/TextHelpers.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CIniFile ini("FUZZ.INI", text.c_str());
    CStringArray section;
    std::size_t lookups = 0;
    for (const CString& line : ini.Lines()) {
        // Only the first 64 lines are looked up, since one header line can lead to a lookup for
        // each entry of its section.
        if (++lookups > 64) {
            break;
        }
        const CString trimmed = Trim(line);
        // The length is checked on the trimmed text because size() - 2 is unsigned and would wrap
        // below two characters. A line [L] gives the name L, and [] an empty name.
        if (CIniFile::IsSectionHeader(line) && trimmed.size() >= 2) {
            const CString name = trimmed.substr(1, trimmed.size() - 2);
            ini.GetSection(name, section);
            for (const CString& entry : section) {
                if (entry.find('=') == CString::npos) {
                    std::abort();
                }
                ini.GetString(name, CIniFile::GetKeyPart(entry), "d");
            }
        }
        const CString key = CIniFile::GetKeyPart(line);
        const CString value = CIniFile::GetValuePart(line, key);
        if (value != Trim(value)) {
            std::abort();
        }
        // NextIntToken gets a copy, since line is const. The results of these calls are dropped:
        // the input only has to get through them.
        CString rest = line;
        NextIntToken(rest);
        HexToInt(key);
        StringToInt(value, 0);
        GetPathFileName(line);
        GetPathDirectory(line);
    }
    CTextLines lines;
    for (const CString& line : ini.Lines()) {
        const CString key = CTextLines::KeyOf(line);
        lines.SetValue(key, line);
        lines.GetValue(key);
        if (lines.size() > 64) {
            break;
        }
    }
    return 0;
}
