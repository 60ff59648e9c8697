// Next and Back in the running connection wizard, driven through the pages'
// own controls: the session kind the first page reports and the host print
// transform flag of the record decide the way.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/MessageBox.h"
#include "shell/PageSequence.h"
#include "shell/WizardSheet.h"
#include "support/MemoryRegistryHost.h"
#include "wizard_ui_events.h"

namespace wizard_test {
namespace {

constexpr int kNameBox = 1013;
constexpr int kPrinterRadio = 1018;
constexpr int kDisplayRadio = 1017;
constexpr int kHostBox = 1012;
constexpr int kHostPrintTransformBox = 1045;
constexpr int kSessionTypeList = 1021;

struct Step {
    const char* what;
    std::function<void(CWizardSheet&)> act;
    int expectedPage;
};

void Click(CWizardSheet& sheet, int page, int id) {
    sheet.GetSettingsPage(page).GetDlgItem(id)->SendMessage(BM_CLICK);
}
void Next(CWizardSheet& sheet) {
    sheet.GetDlgItem(1078)->SendMessage(BM_CLICK);
}
void Back(CWizardSheet& sheet) {
    sheet.GetDlgItem(1077)->SendMessage(BM_CLICK);
}
void SessionType(CWizardSheet& sheet, int index) {
    CWnd& page = sheet.GetSettingsPage(kPageConnectionInfo);
    CWnd* list = page.GetDlgItem(kSessionTypeList);
    list->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
    page.SendMessage(WM_COMMAND, MAKEWPARAM(kSessionTypeList, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list->m_hWnd));
}
void Name(CWizardSheet& sheet) {
    sheet.GetSettingsPage(kPageConnectionInfo).SetDlgItemText(kNameBox, "Main");
}
void Host(CWizardSheet& sheet) {
    sheet.GetSettingsPage(kPageHostSettings).SetDlgItemText(kHostBox, "host.example");
}

class WizardNavigationTest : public ::testing::Test {
protected:
    WizardNavigationTest() : m_scope(m_host) {}

    void Walk(const std::vector<Step>& steps) {
        CWizardSheet sheet(0, WizardMode::New, "", nullptr);
        sheet.GetSettings().m_bDbcs = FALSE; // as the entry point runs it
        std::vector<std::string> messages;
        std::vector<InputEvent> events;
        for (const Step& step : steps) {
            events.push_back(Call([&sheet, &step, &messages] {
                step.act(sheet);
                EXPECT_EQ(sheet.GetCurrentPage(), step.expectedPage) << step.what;
                EXPECT_TRUE(messages.empty()) << step.what << ": " << messages.front();
            }));
        }
        const auto session = OpenSession(std::move(events));
        SetMessageBoxPresenter([&](CWnd*, const CString& text, const CString&, UINT) {
            messages.push_back(text);
            return IDOK;
        });
        sheet.DoModal();
        SetMessageBoxPresenter({});
        // Nothing is written before Finish (the end of input cancels, which deletes).
        EXPECT_EQ(m_host.CallCount(MemoryRegistryHost::Op::SetValue), 0u);
        EXPECT_EQ(m_host.CallCount(MemoryRegistryHost::Op::CreateKey), 0u);
    }

private:
    MemoryRegistryHost m_host;
    ScopedRegistryHost m_scope;
};

TEST_F(WizardNavigationTest, Tn5250DisplayThereAndBack) {
    Walk({
        {"name", Name, kPageConnectionInfo},
        {"Next", Next, kPageKeyboardSettings},
        {"Next", Next, kPageHostSettings},
        {"host, Next", [](CWizardSheet& s) { Host(s), Next(s); }, kPagePrinterSettings},
        {"Back", Back, kPageHostSettings},
        {"Back", Back, kPageKeyboardSettings},
        {"Back", Back, kPageConnectionInfo},
    });
}

// The transform page is shown only while the record's flag is set, which the
// Host Settings page keeps in step with its check box.
TEST_F(WizardNavigationTest, Tn5250PrinterWithAndWithoutHostPrintTransform) {
    Walk({
        {"name, Printer", [](CWizardSheet& s) { Name(s), Click(s, 0, kPrinterRadio); },
         kPageConnectionInfo},
        {"Next", Next, kPageHostSettings},
        {"host, transform, Next",
         [](CWizardSheet& s) {
             Host(s), Click(s, kPageHostSettings, kHostPrintTransformBox), Next(s);
         },
         kPageHostPrintTransform},
        {"Next", Next, kPagePrinterSettings},
        {"Back", Back, kPageHostPrintTransform},
        {"Back", Back, kPageHostSettings},
        {"transform cleared, Next",
         [](CWizardSheet& s) { Click(s, kPageHostSettings, kHostPrintTransformBox), Next(s); },
         kPagePrinterSettings},
        {"Back", Back, kPageHostSettings},
        {"Back", Back, kPageConnectionInfo},
    });
}

// The transform page belongs to TN5250 printers: a TN3270 printer never shows
// it, though the box checked for the TN5250 printer stays checked, hidden.
TEST_F(WizardNavigationTest, Tn3270PrinterNeverShowsTheTransformPage) {
    Walk({
        {"name, Printer", [](CWizardSheet& s) { Name(s), Click(s, 0, kPrinterRadio); },
         kPageConnectionInfo},
        {"Next", Next, kPageHostSettings},
        {"host, transform, Next",
         [](CWizardSheet& s) {
             Host(s), Click(s, kPageHostSettings, kHostPrintTransformBox), Next(s);
         },
         kPageHostPrintTransform},
        {"Back", Back, kPageHostSettings},
        {"Back", Back, kPageConnectionInfo},
        {"TN3270, Next", [](CWizardSheet& s) { SessionType(s, 1), Next(s); }, kPageHostSettings},
        {"Next", Next, kPagePrinterSettings},
        {"Back", Back, kPageHostSettings},
        {"Back", Back, kPageConnectionInfo},
    });
}

// A new session type on the first page after later pages were visited: Next
// follows the new kind's way from the first page.
TEST_F(WizardNavigationTest, ChangedSessionTypeTakesTheNewWay) {
    Walk({
        {"name", Name, kPageConnectionInfo},
        {"Next", Next, kPageKeyboardSettings},
        {"Back", Back, kPageConnectionInfo},
        {"Printer, Next", [](CWizardSheet& s) { Click(s, 0, kPrinterRadio), Next(s); },
         kPageHostSettings},
        {"host, Back", [](CWizardSheet& s) { Host(s), Back(s); }, kPageConnectionInfo},
        {"Display, Next", [](CWizardSheet& s) { Click(s, 0, kDisplayRadio), Next(s); },
         kPageKeyboardSettings},
    });
}

} // namespace
} // namespace wizard_test
