/*
 * Builds the printer translation rows and the control-code rows of a connection record. Both use
 * the printer file found through the printer type key. The translation rows are filled just when
 * there are none, while the control-code rows are read afresh on each call.
 */
#include "printer/ControlCodeTables.h"

#include "catalog/CatalogLookups.h"
#include "catalog/TextHelpers.h"
#include "platform/ComboBox.h"
#include "store/ConnectionSettings.h"

namespace {
constexpr const char* kPrinterTableSection = "PRN";
constexpr const char* kControlCodeSection = "controlcode";
} // namespace

CString GetPrinterTypeKey(const CComboBox& printerTypes) {
    CString key;
    GetComboSelection(printerTypes, key, FALSE);
    return key;
}

CString GetLanguageName(const CConnectionSettings& settings) {
    int id = 0;
    CString name;
    // The id is needed for the call but dropped; the name selects the override section.
    ParseIdName(settings.m_strLanguage, id, name);
    return name;
}

CString GetPrinterFilePath(const CString& printerTypeKey) {
    return GetModuleDirectory() + LookupPrinterFile(printerTypeKey);
}

void PreparePrinterTable(CConnectionSettings& settings, const CString& printerTypeKey) {
    CStringArray& rows = settings.m_arrPrinterCodes;
    // Rows from the registry, or made earlier in this run, stay as they are.
    if (!rows.empty()) {
        return;
    }
    // The catalog rows come first, as the overrides are applied to them.
    ReadCatalogSection(GetModuleDirectory() + kCatalogDatabase, kPrinterTableSection, rows, FALSE);
    ApplyLanguageOverrides(GetPrinterFilePath(printerTypeKey), GetLanguageName(settings), rows);
}

void ReloadControlCodes(CConnectionSettings& settings, const CString& printerTypeKey) {
    ReadCatalogSection(GetPrinterFilePath(printerTypeKey), kControlCodeSection,
                       settings.m_arrCommands, FALSE);
}
