// The templates of the printer setup: their controls in the order of the
// control tables, which is the order Tab visits them, and a printer type list
// wide enough for every type it offers. Their layout, tab stops and labels are
// checked with every other template's (tests/resources).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalog/CatalogSection.h"
#include "catalog/DbcsCatalogs.h"
#include "catalog/TextHelpers.h"
#include "platform/DialogTemplate.h"
#include "platform/Utf8Text.h"
#include "resources/ResourceIds.h"

namespace {

TEST(PrinterTemplates, ControlsInTheOrderOfTheControlTables) {
    namespace printer = PrinterSettingsIds;
    namespace port = ComPortIds;
    const struct {
        UINT templateId;
        std::vector<int> ids;
    } cases[] = {
        {IDD_PRINTER_SETTINGS,
         {printer::IDC_PRINTER_PORT_LABEL, printer::IDC_PRINTER_PORT,
          printer::IDC_PRINTER_TYPE_LABEL, printer::IDC_PRINTER_TYPE,
          printer::IDC_PRINTER_CODE_PAGE_LABEL, printer::IDC_PRINTER_CODE_PAGE,
          printer::IDC_TRANSPARENT_CODES, printer::IDC_LEAD_CODE_1_LABEL, printer::IDC_LEAD_CODE_1,
          printer::IDC_LEAD_CODE_2_LABEL, printer::IDC_LEAD_CODE_2, printer::IDC_END_CODE_1_LABEL,
          printer::IDC_END_CODE_1, printer::IDC_END_CODE_2_LABEL, printer::IDC_END_CODE_2,
          printer::IDC_FORM_FEED_AFTER_COPY, printer::IDC_DEFAULT, printer::IDC_ADVANCED,
          printer::IDC_PORT_SETTING}},
        {IDD_COM_PORT,
         {port::IDC_BAUD_RATE_LABEL, port::IDC_BAUD_RATE, port::IDC_PARITY_LABEL, port::IDC_PARITY,
          port::IDC_DATA_BITS_LABEL, port::IDC_DATA_BITS, port::IDC_STOP_BITS_LABEL,
          port::IDC_STOP_BITS, port::IDC_FLOW_CONTROL_LABEL, port::IDC_FLOW_CONTROL,
          port::IDC_SETTINGS_GROUP, IDOK, IDCANCEL}},
        {IDD_PRINTER_COMMAND_MODIFIED, {IDOK, IDCANCEL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("template " + std::to_string(c.templateId));
        const DialogTemplate* t = FindDialogTemplate(c.templateId);
        ASSERT_NE(t, nullptr);
        std::vector<int> ids;
        for (const DialogControlTemplate& control : t->controls) {
            ids.push_back(control.id);
        }
        EXPECT_EQ(ids, c.ids);
    }
}

// The printer type list shows every printer type it offers whole, beside its
// drop-down mark (two cells).
TEST(PrinterTemplates, PrinterTypeListShowsTheLongestTypeWhole) {
    const DialogTemplate* t = FindDialogTemplate(IDD_PRINTER_SETTINGS);
    ASSERT_NE(t, nullptr);
    const auto list =
        std::find_if(t->controls.begin(), t->controls.end(), [](const DialogControlTemplate& c) {
            return c.id == PrinterSettingsIds::IDC_PRINTER_TYPE;
        });
    ASSERT_NE(list, t->controls.end());
    // The types a wizard run offers: the entry point clears the double-byte languages.
    const DWORD dbcs = std::exchange(g_bDbcsCatalogs, 0);
    const CStringArray types =
        ReadCatalogSection(GetModuleDirectory() + kCatalogDatabase, "PRINT", FALSE);
    g_bDbcsCatalogs = dbcs;
    ASSERT_FALSE(types.empty());
    for (const CString& type : types) {
        const CString name = type.substr(type.find(',') + 1);
        EXPECT_LE((static_cast<int>(DecodeUtf8(name).size()) + 2) * 4, list->cx) << name;
    }
}

} // namespace
