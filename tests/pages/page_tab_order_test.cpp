// Tab through each page in the running wizard: its controls in the order of
// the template, hidden ones left out, then the frame's first enabled button.

#include <gtest/gtest.h>

#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

int FocusedId() {
    CWnd* focus = CWnd::GetFocus();
    return focus != nullptr ? focus->GetDlgCtrlID() : 0;
}

class PageTabOrderTest : public WizardPageTest {};

TEST_F(PageTabOrderTest, TabVisitsTheShownControlsInTemplateOrder) {
    const struct {
        int page;
        std::vector<int> focus; // from the first tab stop on
    } cases[] = {
        {kConnectionInfo, {1013, 1021, 1017, 1019, 1080, 1108, 1098, kNext}},
        {kKeyboardSettings, {1010, 1097, kBack}},
        {kHostSettings, {1012, 1014, 1033, kBack}},
    };
    for (const auto& c : cases) {
        auto sheet = MakeSheet();
        std::vector<InputEvent> events = {Call([&] {
            if (c.page != kConnectionInfo) {
                ASSERT_TRUE(GoToPage(*sheet, c.page));
            }
        })};
        for (std::size_t i = 0; i < c.focus.size(); ++i) {
            if (i > 0) {
                events.push_back(Key(VK_TAB));
            }
            events.push_back(Call([&c, i] {
                EXPECT_EQ(FocusedId(), c.focus[i]) << "page " << c.page << ", stop " << i;
            }));
        }
        Run(*sheet, std::move(events));
    }
}

} // namespace
} // namespace pages_test
