// The Serial Connection Settings page in the running wizard: its six lists
// with their items and initial choices, the hidden controls, the hidden
// Default button, and that nothing chosen here reaches the record.

#include <gtest/gtest.h>

#include "pages/SerialSettingsPage.h"
#include "support/RecordSnapshot.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

// Checks the serial page against one table, kLists, that holds the caption, items and initial
// selection expected of each list. OnSerialPage opens a new sheet on the page for each test.
// ChangeEverything moves all lists and the echo box away from their initial state, after which one
// test clicks Default and expects the table's values back, and another leaves the page and expects
// an unchanged record.
enum : int { kLocalEcho = 1009, kDefault = 1091 };

// Here group is the control that carries the label text, list is the one holding the items, and
// initial is an index into items, not a value. Index 6 of the baud rates is 9600, and index 10 of
// the transmit limits is Unlimited.
const struct LineList {
    int group;
    const char* label;
    int list;
    std::vector<CString> items;
    int initial;
} kLists[] = {
    {1050,
     "Baud Rate",
     1057,
     {"110", "300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"},
     6},
    {1051, "Parity", 1058, {"None", "Odd", "Even", "Mark", "Space"}, 0},
    {1052, "Flow Control", 1059, {"None", "Input", "Output", "In/Out", "Hardware"}, 1},
    {1053, "Data Bits", 1056, {"6", "7", "8"}, 2},
    {1054, "Stop Bits", 1019, {"1", "1.5", "2"}, 0},
    {1055,
     "Transmit Limit",
     1010,
     {"100", "300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "Unlimited"},
     10},
};

class SerialSettingsPageTest : public WizardPageTest {
protected:
    void OnSerialPage(const std::function<void(CWizardSheet&, CSerialSettingsPage&)>& body) {
        sheet = MakeSheet();
        Run(*sheet, {Call([&] {
            ASSERT_TRUE(GoToPage(*sheet, kSerialSettings));
            body(*sheet, PageOf<CSerialSettingsPage>(*sheet, kSerialSettings));
        })});
    }

    // A choice other than the initial one in every list, and Local Echo checked.
    static void ChangeEverything(CSerialSettingsPage& page) {
        for (const LineList& l : kLists) {
            // Picks item 1 where the list starts at 0 and item 0 otherwise, so the choice always
            // differs from the initial one.
            ChooseItem(page, l.list, l.initial == 0 ? 1 : 0);
        }
        // The box is hidden on this page, but the click still toggles it.
        Click(page, kLocalEcho);
    }

    std::unique_ptr<CWizardSheet> sheet;
};

TEST_F(SerialSettingsPageTest, ListsOfferTheLineSettingsAndStartAtTheirDefaults) {
    OnSerialPage([](CWizardSheet&, CSerialSettingsPage& page) {
        for (const LineList& l : kLists) {
            SCOPED_TRACE(l.label);
            EXPECT_EQ(TextOf(page, l.group), l.label);
            EXPECT_EQ(ListItems(page, l.list), l.items);
            EXPECT_EQ(SelectedIndex(page, l.list), l.initial);
            EXPECT_TRUE(IsShown(page, l.list));
        }
        EXPECT_FALSE(IsShown(page, kLocalEcho));
        EXPECT_FALSE(IsChecked(page, kLocalEcho));
        EXPECT_FALSE(IsShown(page, kDefault));
        EXPECT_FALSE(page.IsFinalPage());
    });
}

TEST_F(SerialSettingsPageTest, DefaultSelectsTheInitialItemsAndClearsLocalEcho) {
    OnSerialPage([](CWizardSheet&, CSerialSettingsPage& page) {
        ChangeEverything(page);
        // Makes sure there is a check mark for Default to clear.
        ASSERT_TRUE(IsChecked(page, kLocalEcho));
        Click(page, kDefault);
        for (const LineList& l : kLists) {
            EXPECT_EQ(SelectedIndex(page, l.list), l.initial) << l.label;
        }
        EXPECT_FALSE(IsChecked(page, kLocalEcho));
    });
}

TEST_F(SerialSettingsPageTest, LeavingStoresNothing) {
    OnSerialPage([](CWizardSheet& sheet, CSerialSettingsPage& page) {
        // Taken before any change, so the comparison covers the fields in the snapshot and not
        // just those with a serial meaning.
        const std::vector<std::string> before = RecordSnapshot(sheet.GetSettings());
        ChangeEverything(page);
        EXPECT_TRUE(page.OnLeavePage());
        EXPECT_EQ(RecordSnapshot(sheet.GetSettings()), before);
    });
}

} // namespace
} // namespace pages_test
