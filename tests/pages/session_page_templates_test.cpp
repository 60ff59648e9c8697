// The Connection Type, Host Printer Transform, Serial Connection Settings and
// LPD Settings pages as created in the running wizard: their controls in the
// order of the page (hidden ones included, so Tab visits them in that order),
// each inside the page's visible area, single-line ones one cell high.

#include <gtest/gtest.h>

#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

constexpr int kCellHeight = 14; // pixels

class SessionPageTemplatesTest : public WizardPageTest {};

TEST_F(SessionPageTemplatesTest, ControlsInPageOrderOnTheVisibleArea) {
    const struct {
        int page;
        const char* caption;
        std::vector<int> ids;
    } cases[] = {
        {kConnectionType, "Connection Type", {1039, 1017, 1018, 1040, 1010, 1087}},
        {kHostPrintTransform,
         "Host Printer Transform",
         {1062, 1069, 1063, 1068, 1064, 1019, 1065, 1010, 1066, 1013, 1067, 1012, 1009, 1089}},
        {kSerialSettings,
         "Serial Connection Settings",
         {1050, 1057, 1051, 1058, 1052, 1059, 1053, 1056, 1054, 1019, 1055, 1010, 1009, 1091}},
        {kLpdSettings, "LPD Settings", {IDC_STATIC, 1104, IDC_STATIC, 1105}},
    };
    for (const auto& c : cases) {
        auto sheet = MakeSheet();
        Run(*sheet, {Call([&] {
            SCOPED_TRACE(c.caption);
            CWnd& page = sheet->GetSettingsPage(c.page);
            EXPECT_EQ(page.GetWindowText(), c.caption);
            CRect area;
            page.GetClientRect(&area);
            std::vector<int> ids;
            for (CWnd* child = page.GetWindow(GW_CHILD); child != nullptr;
                 child = child->GetWindow(GW_HWNDNEXT)) {
                ids.push_back(child->GetDlgCtrlID());
                CRect rect;
                child->GetWindowRect(&rect);
                page.ScreenToClient(&rect);
                EXPECT_GE(rect.left, area.left) << ids.back();
                EXPECT_GE(rect.top, area.top) << ids.back();
                EXPECT_LE(rect.right, area.right) << ids.back();
                EXPECT_LE(rect.bottom, area.bottom) << ids.back();
                const CString className = child->GetClassName();
                const bool groupBox =
                    (child->GetStyle() & BS_TYPEMASK) == BS_GROUPBOX && className == "Button";
                if (!groupBox) {
                    EXPECT_EQ(rect.Height(), kCellHeight) << ids.back();
                }
            }
            EXPECT_EQ(ids, c.ids);
        })});
    }
}

} // namespace
} // namespace pages_test
