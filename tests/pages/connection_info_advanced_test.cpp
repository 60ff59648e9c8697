// The Connection Information page's Advanced button: the translation table
// dialog on the display table, which takes the edited table only on OK.

#include <gtest/gtest.h>

#include "pages/ConnectionInfoPage.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

enum : int { kName = 1013, kLanguage = 1080, kAdvanced = 1098 };
enum : int { kDialogSymbol = 1095, kDialogCode = 1096 };

constexpr const char* kZeroRow = "00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00";

class ConnectionInfoAdvancedTest : public WizardPageTest {
protected:
    // Clicks Advanced with rows in the record; the dialog gets the events that follow.
    void ClickAdvanced(std::optional<CStringArray> rows, std::vector<InputEvent> dialogEvents,
                       const std::function<void(const CStringArray&)>& check) {
        auto sheet = MakeSheet();
        std::vector<InputEvent> events = {Call([&] {
            CWnd& page = sheet->GetSettingsPage(kConnectionInfo);
            SetText(page, kName, "Main");
            if (rows) {
                sheet->GetSettings().m_arrDisplayCodes = *rows;
            }
            Click(page, kAdvanced);
            check(sheet->GetSettings().m_arrDisplayCodes);
        })};
        events.insert(events.end(), std::make_move_iterator(dialogEvents.begin()),
                      std::make_move_iterator(dialogEvents.end()));
        Run(*sheet, std::move(events));
    }
};

// The dialog opened by Advanced offers both views: it starts in the code view
// and shows the Symbol button that switches to the other (codes-only shows neither).
InputEvent ExpectBothViewsOffered() {
    return Call([] {
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        CWnd* dialog = focus->GetParent();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetWindowText(), "EBCDIC to ASCII Translation Table");
        EXPECT_TRUE(IsShown(*dialog, kDialogSymbol));
        EXPECT_FALSE(IsShown(*dialog, kDialogCode));
    });
}

TEST_F(ConnectionInfoAdvancedTest, CancelKeepsThePreparedTable) {
    ClickAdvanced(std::nullopt, {ExpectBothViewsOffered(), Key(VK_ESCAPE)},
                  [](const CStringArray& rows) {
                      // Prepared from [DISP] and U.S. English before the dialog ran.
                      ASSERT_EQ(rows.size(), 12U);
                      EXPECT_EQ(rows[0], "20,20,E2,E4,E0,E1,E3,E5,E7,F1,A2,2E,3C,28,2B,7C,");
                  });
}

TEST_F(ConnectionInfoAdvancedTest, OkStoresTwelveRowsOfTheEditedTable) {
    ClickAdvanced(std::nullopt, {Key(VK_RETURN)}, [](const CStringArray& rows) {
        ASSERT_EQ(rows.size(), 12U);
        // The same values, now in the dialog's row form without a trailing comma.
        EXPECT_EQ(rows[0], "20,20,E2,E4,E0,E1,E3,E5,E7,F1,A2,2E,3C,28,2B,7C");
        EXPECT_EQ(rows[11], "30,31,32,33,34,35,36,37,38,39,B3,DB,DC,D9,DA,20");
    });
}

// Rows the record holds end at the table's last entry; what they leave out starts as 00.
TEST_F(ConnectionInfoAdvancedTest, FewerRowsEndAtTheLastCode) {
    const CStringArray stored = {"41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F,50,"};
    ClickAdvanced(stored, {Key(VK_RETURN)}, [](const CStringArray& rows) {
        ASSERT_EQ(rows.size(), 12U);
        for (std::size_t i = 0; i < 11; ++i) {
            EXPECT_EQ(rows[i], kZeroRow) << i;
        }
        EXPECT_EQ(rows[11], "41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F,50");
    });
}

// A table discarded by a change of language is rebuilt for the dialog.
TEST_F(ConnectionInfoAdvancedTest, RebuildsADiscardedTableForTheNewLanguage) {
    auto sheet = MakeSheet();
    Run(*sheet,
        {Call([&] {
             CWnd& page = sheet->GetSettingsPage(kConnectionInfo);
             SetText(page, kName, "Main");
             ASSERT_TRUE(PageOf<CConnectionInfoPage>(*sheet, kConnectionInfo).OnLeavePage());
             ChooseItem(page, kLanguage, 14); // Turkish
             EXPECT_TRUE(sheet->GetSettings().m_arrDisplayCodes.empty());
             Click(page, kAdvanced);
             const CStringArray& rows = sheet->GetSettings().m_arrDisplayCodes;
             ASSERT_EQ(rows.size(), 12U);
             EXPECT_EQ(rows[0].substr(30, 2), "C7"); // EBCDIC 0x4A in Turkish
             EXPECT_EQ(sheet->GetSettings().m_strLanguage, "0F,\"Turkish\"");
         }),
         Key(VK_ESCAPE)});
}

} // namespace
} // namespace pages_test
