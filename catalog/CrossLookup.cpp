/*
 * Translates a value between two sections of the catalog database that share keys: one section is
 * searched for the value's key, and the other is then read under that key.
 */
#include "catalog/CrossLookup.h"

#include "catalog/CatalogSection.h"
#include "catalog/IniFile.h"
#include "catalog/TextLines.h"

CString CrossLookup(const CString& sourceSection, const CString& targetSection,
                    const CString& value, const CString& defaultKey, BOOL reverse) {
    const CIniFile ini(kCatalogDatabase);
    const CString& searched = reverse ? targetSection : sourceSection;
    const CString& answering = reverse ? sourceSection : targetSection;
    CStringArray entries;
    ini.GetSection(searched, entries);
    CString key = defaultKey;
    for (const CString& entry : entries) {
        const CString entryKey = CTextLines::KeyOf(entry);
        // GetSection rebuilds entries as key, "=" and trimmed value, so the offset past the "="
        // lies within the entry, and a value with outer white space matches nothing.
        if (entry.compare(entryKey.size() + 1, CString::npos, value) == 0) {
            key = entryKey;
            break;
        }
    }
    // An empty key ends in empty text, because GetValuePart yields nothing for one.
    return ini.GetString(answering, key, CString());
}

CString LookupPrinterFile(const CString& printerType) {
    return CrossLookup("PRINT", "PRNFILE", printerType, CString(), FALSE);
}

CString LookupHostPrinterModel(const CString& value, BOOL reverse) {
    return CrossLookup("Host Printer Model", "Host Printer Model ID", value, CString(), reverse);
}
