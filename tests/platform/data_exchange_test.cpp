// DDX_Control: a control object is bound to the template's control with its
// ID, and an ID the template lacks is a fault that shows, not a dead control.

#include "PlatformTestSupport.h"

#include "platform/Button.h"
#include "platform/Exceptions.h"

namespace platform_test {
namespace {

constexpr int kPresent = 501;
constexpr int kMissing = 502;

// A dialog that binds its button in DoDataExchange, as the wizard's pages do.
class BindingDialog : public TestDialog {
public:
    explicit BindingDialog(int boundId)
        : TestDialog({dlg::PushButton(kPresent, "OK", 4, 4, 40, 8)}), m_nBoundId(boundId) {}
    CButton m_btn;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, m_nBoundId, m_btn); }

private:
    int m_nBoundId;
};

TEST(DataExchange, BindsThePresentControlAndThrowsForAMissingId) {
    UiTestHarness ui;
    TestDialog dialog({dlg::PushButton(kPresent, "OK", 4, 4, 40, 8)});
    CButton present;
    CButton missing;
    dialog.onInit = [&] {
        CDataExchange dx(&dialog, FALSE);
        DDX_Control(&dx, kPresent, present);
        EXPECT_EQ(present.m_hWnd, dialog.Item(kPresent).m_hWnd);
        try {
            DDX_Control(&dx, kMissing, missing);
            ADD_FAILURE() << "no exception for a missing control";
        } catch (const CResourceException& e) {
            EXPECT_EQ(e.GetErrorMessage(), "The dialog has no control with ID 502.");
        }
        EXPECT_EQ(missing.m_hWnd, nullptr);
        return TRUE;
    };
    dialog.Run();
}

TEST(DataExchange, AMissingIdInDoDataExchangeIsShownWhenTheDialogOpens) {
    const struct {
        int boundId;
        std::vector<std::string> messages;
    } cases[] = {
        {kPresent, {}},
        {kMissing, {"The dialog has no control with ID 502."}},
    };
    for (const auto& c : cases) {
        UiTestHarness ui;
        BindingDialog dialog(c.boundId);
        dialog.Run();
        std::vector<std::string> messages;
        for (const auto& box : ui.MessageBoxes()) {
            messages.push_back(box.text);
        }
        EXPECT_EQ(messages, c.messages) << c.boundId;
    }
}

} // namespace
} // namespace platform_test
