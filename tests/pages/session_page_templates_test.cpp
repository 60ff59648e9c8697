// The Connection Type, Host Printer Transform, Serial Connection Settings and
// LPD Settings pages as created in the running wizard: their controls in the
// order of the page (hidden ones included, so Tab visits them in that order).
// Their layout is checked with every other template's (tests/resources).

#include <gtest/gtest.h>

#include "resources/ResourceIds.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

class SessionPageTemplatesTest : public WizardPageTest {};

// Compares whole ID lists, so a control that is missing, added or moved fails its page. When a
// template changes on purpose, the list here has to change with it.
TEST_F(SessionPageTemplatesTest, ControlsInPageOrder) {
    const struct {
        int page;
        // Expected IDs from first child to last. An ID may occur more than once, as IDC_STATIC
        // does for the LPD labels, which are then told apart by their position alone.
        std::vector<int> ids;
    } cases[] = {
        {kConnectionType,
         {ConnectionTypeIds::IDC_CONNECT_TYPE_GROUP, ConnectionTypeIds::IDC_TCP_IP,
          ConnectionTypeIds::IDC_SERIAL, ConnectionTypeIds::IDC_CONNECTION_TO_LABEL,
          ConnectionTypeIds::IDC_PORT, ConnectionTypeIds::IDC_DEFAULT}},
        {kHostPrintTransform,
         {HostPrintTransformIds::IDC_PRINTER_MODEL_LABEL, HostPrintTransformIds::IDC_PRINTER_MODEL,
          HostPrintTransformIds::IDC_PAPER_SOURCE_1_LABEL,
          HostPrintTransformIds::IDC_PAPER_SOURCE_1,
          HostPrintTransformIds::IDC_PAPER_SOURCE_2_LABEL,
          HostPrintTransformIds::IDC_PAPER_SOURCE_2,
          HostPrintTransformIds::IDC_ENVELOPE_HOPPER_LABEL,
          HostPrintTransformIds::IDC_ENVELOPE_HOPPER,
          HostPrintTransformIds::IDC_CUSTOM_OBJECT_LABEL, HostPrintTransformIds::IDC_CUSTOM_OBJECT,
          HostPrintTransformIds::IDC_CUSTOM_LIBRARY_LABEL,
          HostPrintTransformIds::IDC_CUSTOM_LIBRARY, HostPrintTransformIds::IDC_CODEPAGE_899,
          HostPrintTransformIds::IDC_DEFAULT}},
        {kSerialSettings,
         {SerialSettingsIds::IDC_BAUD_RATE_GROUP, SerialSettingsIds::IDC_BAUD_RATE,
          SerialSettingsIds::IDC_PARITY_GROUP, SerialSettingsIds::IDC_PARITY,
          SerialSettingsIds::IDC_FLOW_CONTROL_GROUP, SerialSettingsIds::IDC_FLOW_CONTROL,
          SerialSettingsIds::IDC_DATA_BITS_GROUP, SerialSettingsIds::IDC_DATA_BITS,
          SerialSettingsIds::IDC_STOP_BITS_GROUP, SerialSettingsIds::IDC_STOP_BITS,
          SerialSettingsIds::IDC_TRANSMIT_LIMIT_GROUP, SerialSettingsIds::IDC_TRANSMIT_LIMIT,
          SerialSettingsIds::IDC_LOCAL_ECHO, SerialSettingsIds::IDC_DEFAULT}},
        {kLpdSettings,
         {IDC_STATIC, LpdSettingsIds::IDC_LPD_HOST_ADDRESS, IDC_STATIC,
          LpdSettingsIds::IDC_LPD_PRINTER_NAME}},
    };
    for (const auto& c : cases) {
        // A separate wizard run for each page keeps the cases independent of each other.
        auto sheet = MakeSheet();
        Run(*sheet, {Call([&] {
            // The page is read without being turned to and without any choice made first, so the
            // list describes the controls as created.
            CWnd& page = sheet->GetSettingsPage(c.page);
            // The cases carry no name of their own, so the page's caption tells which one failed.
            SCOPED_TRACE(page.GetWindowText());
            std::vector<int> ids;
            // GW_CHILD gives the first child in Z order and GW_HWNDNEXT the one below it. Dialog
            // navigation follows the same order, which is why this walk also checks the Tab order.
            // There is no test of WS_VISIBLE, so hidden controls are collected too.
            for (CWnd* child = page.GetWindow(GW_CHILD); child != nullptr;
                 child = child->GetWindow(GW_HWNDNEXT)) {
                ids.push_back(child->GetDlgCtrlID());
            }
            // Vector equality covers both length and order, and a mismatch prints both lists.
            EXPECT_EQ(ids, c.ids);
        })});
    }
}

} // namespace
} // namespace pages_test
