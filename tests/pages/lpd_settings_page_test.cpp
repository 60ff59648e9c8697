// The LPD Settings page in the running wizard: both texts stored exactly as
// typed, loaded back into the edits, and Finish offered on it as the last
// page of the list.

#include <gtest/gtest.h>

#include "pages/LpdSettingsPage.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

enum : int { kHost = 1104, kPrinterName = 1105 };

class LpdSettingsPageTest : public WizardPageTest {
protected:
    void OnLpdPage(const std::function<void(CWizardSheet&, CLpdSettingsPage&)>& body) {
        sheet = MakeSheet();
        Run(*sheet, {Call([&] {
            ASSERT_TRUE(GoToPage(*sheet, kLpdSettings));
            body(*sheet, PageOf<CLpdSettingsPage>(*sheet, kLpdSettings));
        })});
    }

    std::unique_ptr<CWizardSheet> sheet;
};

const struct {
    const char* host;
    const char* printer;
} kTexts[] = {
    {"", ""},
    {" lpd.example.com ", "\tQUEUE 1 "},
    {"10.0.0.1", ""},
    {"not a host!", "Drucker-Stra\xC3\x9F"
                    "e"},
};

TEST_F(LpdSettingsPageTest, LeavingStoresBothTextsAsTyped) {
    for (const auto& c : kTexts) {
        OnLpdPage([&](CWizardSheet& sheet, CLpdSettingsPage& page) {
            sheet.GetSettings().m_strLpdHostAddress = "old host";
            sheet.GetSettings().m_strLpdPrinterName = "old printer";
            SetText(page, kHost, c.host);
            SetText(page, kPrinterName, c.printer);
            EXPECT_TRUE(page.OnLeavePage());
            EXPECT_EQ(sheet.GetSettings().m_strLpdHostAddress, c.host);
            EXPECT_EQ(sheet.GetSettings().m_strLpdPrinterName, c.printer);
        });
    }
}

TEST_F(LpdSettingsPageTest, LoadFillsBothEdits) {
    for (const auto& c : kTexts) {
        OnLpdPage([&](CWizardSheet& sheet, CLpdSettingsPage& page) {
            SetText(page, kHost, "typed");
            SetText(page, kPrinterName, "typed");
            sheet.GetSettings().m_strLpdHostAddress = c.host;
            sheet.GetSettings().m_strLpdPrinterName = c.printer;
            page.LoadFromSettings(sheet.GetSettings());
            EXPECT_EQ(TextOf(page, kHost), c.host);
            EXPECT_EQ(TextOf(page, kPrinterName), c.printer);
        });
    }
}

// The page does not call itself final; the frame offers Finish because the
// page is the last of its list.
TEST_F(LpdSettingsPageTest, FinishTakesThePlaceOfNext) {
    OnLpdPage([](CWizardSheet& sheet, CLpdSettingsPage& page) {
        EXPECT_FALSE(page.IsFinalPage());
        EXPECT_TRUE(IsShown(sheet, kFinish));
        EXPECT_TRUE(IsEnabled(sheet, kFinish));
        EXPECT_FALSE(IsShown(sheet, kNext));
    });
}

} // namespace
} // namespace pages_test
