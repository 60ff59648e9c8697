// The Connection Type page in the running wizard: its start state, the two
// transports and the session kind each reports, the hidden Default button,
// the keys of its radio group, and that it leaves the record alone.

#include <gtest/gtest.h>

#include "pages/ConnectionTypePage.h"
#include "support/RecordSnapshot.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

enum : int {
    kGroup = 1039,
    kTcpIp = 1017,
    kSerial = 1018,
    kPortLabel = 1040,
    kPort = 1010,
    kDefault = 1087,
};

constexpr int kSessionTypeList = 1021;
constexpr int kAsciiSessionType = 2;

class ConnectionTypePageTest : public WizardPageTest {
protected:
    // An ASCII connection on the Connection Type page, reached through Next as
    // a person gets there.
    void OnTypePage(const std::function<void(CWizardSheet&, CConnectionTypePage&)>& body,
                    std::vector<InputEvent> after = {}) {
        sheet = MakeSheet();
        std::vector<InputEvent> events = {Call([&] {
            CWnd& first = sheet->GetSettingsPage(kConnectionInfo);
            ChooseItem(first, kSessionTypeList, kAsciiSessionType);
            ASSERT_TRUE(GoToPage(*sheet, kKeyboardSettings));
            ASSERT_TRUE(sheet->ShowPage(kConnectionType));
            body(*sheet, PageOf<CConnectionTypePage>(*sheet, kConnectionType));
        })};
        for (InputEvent& e : after) {
            events.push_back(std::move(e));
        }
        Run(*sheet, std::move(events));
    }

    std::unique_ptr<CWizardSheet> sheet;
};

TEST_F(ConnectionTypePageTest, StartsOnTcpIpWithTheSerialChoiceOutOfReach) {
    OnTypePage([](CWizardSheet& sheet, CConnectionTypePage& page) {
        EXPECT_EQ(sheet.GetSessionKind(), 5);
        EXPECT_EQ(TextOf(page, kGroup), "Connect Type");
        EXPECT_EQ(TextOf(page, kTcpIp), "TCP/IP");
        EXPECT_EQ(TextOf(page, kSerial), "Serial");
        EXPECT_EQ(TextOf(page, kPortLabel), "Connection to:");
        EXPECT_TRUE(IsChecked(page, kTcpIp));
        EXPECT_FALSE(IsChecked(page, kSerial));
        EXPECT_FALSE(IsEnabled(page, kSerial));
        EXPECT_FALSE(IsEnabled(page, kPortLabel));
        EXPECT_FALSE(IsEnabled(page, kPort));
        EXPECT_EQ(ListItems(page, kPort), (std::vector<CString>{"COM1:", "COM2:"}));
        EXPECT_EQ(SelectedIndex(page, kPort), 0);
        EXPECT_FALSE(IsShown(page, kDefault));
        EXPECT_FALSE(page.IsFinalPage());
    });
}

// Each click reports its transport; the port list is usable with Serial only.
TEST_F(ConnectionTypePageTest, EachTransportReportsItsSessionKind) {
    const struct {
        const char* what;
        std::vector<int> clicks;
        int kind;
        bool portEnabled;
    } cases[] = {
        {"TCP/IP again", {kTcpIp}, 5, false},
        {"Serial", {kSerial}, 6, true},
        {"Serial, then TCP/IP", {kSerial, kTcpIp}, 5, false},
        {"TCP/IP, Serial, Serial", {kTcpIp, kSerial, kSerial}, 6, true},
    };
    for (const auto& c : cases) {
        OnTypePage([&](CWizardSheet& sheet, CConnectionTypePage& page) {
            SCOPED_TRACE(c.what);
            // The template creates it disabled; here it is enabled to reach its branch.
            Item(page, kSerial).EnableWindow(TRUE);
            for (const int id : c.clicks) {
                Click(page, id);
            }
            EXPECT_EQ(sheet.GetSessionKind(), c.kind);
            EXPECT_EQ(IsChecked(page, kTcpIp), c.kind == 5);
            EXPECT_EQ(IsChecked(page, kSerial), c.kind == 6);
            EXPECT_EQ(IsEnabled(page, kPortLabel), c.portEnabled);
            EXPECT_EQ(IsEnabled(page, kPort), c.portEnabled);
        });
    }
}

// Default puts the controls back but not the session kind.
TEST_F(ConnectionTypePageTest, DefaultResetsTheControlsOnly) {
    OnTypePage([](CWizardSheet& sheet, CConnectionTypePage& page) {
        Item(page, kSerial).EnableWindow(TRUE);
        Click(page, kSerial);
        ChooseItem(page, kPort, 1);
        Click(page, kDefault);
        EXPECT_TRUE(IsChecked(page, kTcpIp));
        EXPECT_FALSE(IsChecked(page, kSerial));
        EXPECT_FALSE(IsEnabled(page, kPortLabel));
        EXPECT_FALSE(IsEnabled(page, kPort));
        EXPECT_EQ(SelectedIndex(page, kPort), 0);
        EXPECT_EQ(sheet.GetSessionKind(), 6);
    });
}

// The arrow keys of the radio group pass over the disabled Serial button, so
// the keyboard cannot choose what the mouse cannot.
TEST_F(ConnectionTypePageTest, ArrowKeysDoNotReachTheDisabledSerialButton) {
    CWizardSheet* running = nullptr;
    CWnd* typePage = nullptr;
    OnTypePage(
        [&](CWizardSheet& sheet, CConnectionTypePage& page) {
            running = &sheet;
            typePage = &page;
            Item(page, kTcpIp).SetFocus();
        },
        {Key(VK_DOWN), Key(VK_RIGHT), Key(VK_UP), Call([&] {
             EXPECT_TRUE(IsChecked(*typePage, kTcpIp));
             EXPECT_FALSE(IsChecked(*typePage, kSerial));
             EXPECT_EQ(running->GetSessionKind(), 5);
         })});
}

// The port list and the transport are not part of the record.
TEST_F(ConnectionTypePageTest, LeavingStoresNothing) {
    OnTypePage([](CWizardSheet& sheet, CConnectionTypePage& page) {
        const std::vector<std::string> before = RecordSnapshot(sheet.GetSettings());
        Item(page, kSerial).EnableWindow(TRUE);
        Click(page, kSerial);
        ChooseItem(page, kPort, 1);
        EXPECT_TRUE(page.OnLeavePage());
        EXPECT_EQ(RecordSnapshot(sheet.GetSettings()), before);
    });
}

} // namespace
} // namespace pages_test
