// The Host Settings page in the running wizard: initial texts, which controls
// each session shows, the order of its checks and their messages, the forms
// it stores, the load of a stored connection, and the host print transform
// flag that chooses the next page.

#include <gtest/gtest.h>

#include <set>

#include "catalog/TextHelpers.h"
#include "pages/HostSettingsPage.h"
#include "platform/Button.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

// Drives the Host Settings page through a live sheet, with its controls addressed by the ids
// below. Most tests enter through OnHostPage, which makes a new sheet, moves it to the page and
// runs a test body there. The body types into controls or writes the sheet's settings record,
// calls the page's activate, leave or load method directly, and then compares controls, record and
// collected messages. Session-dependent tests write the record before activating, because the page
// takes its session from there. The last test instead walks from the first page with Next, so that
// the frame's own choice of page is exercised.
enum : int {
    kHostLabel = 1030,
    kHost = 1012,
    kPortLabel = 1031,
    kPort = 1014,
    kDeviceNameLabel = 1032,
    kTerminalIdLabel = 1034,
    kDeviceName = 1033,
    kMessageQueueLabel = 1041,
    kMessageQueue = 1013,
    kLibraryLabel = 1042,
    kLibrary = 1046,
    kFontLabel = 1043,
    kFont = 1048,
    kFormFeedLabel = 1044,
    kFormFeed = 1010,
    kEcho = 1009,
    kHostPrintTransformBox = 1045,
    kDefault = 1088,
};

// The controls whose visibility depends on the session.
constexpr int kSessionControls[] = {kDeviceNameLabel,
                                    kTerminalIdLabel,
                                    kMessageQueueLabel,
                                    kMessageQueue,
                                    kLibraryLabel,
                                    kLibrary,
                                    kFontLabel,
                                    kFont,
                                    kFormFeedLabel,
                                    kFormFeed,
                                    kEcho,
                                    kHostPrintTransformBox};

class HostSettingsPageTest : public WizardPageTest {
protected:
    // Makes a new sheet on each call, so table rows do not inherit typed texts or settings from
    // one another. The body runs as a scripted event inside Run. A failed ASSERT_TRUE returns from
    // the lambda alone, so the body is skipped when the page cannot be reached.
    void OnHostPage(const std::function<void(CWizardSheet&, CHostSettingsPage&)>& body) {
        sheet = MakeSheet();
        Run(*sheet, {Call([&] {
            ASSERT_TRUE(GoToPage(*sheet, kHostSettings));
            body(*sheet, PageOf<CHostSettingsPage>(*sheet, kHostSettings));
        })});
    }

    // Owned by the fixture, so the last sheet outlives the call that made it. Assigning the next
    // one destroys its predecessor.
    std::unique_ptr<CWizardSheet> sheet;
};

// The three record fields that decide which controls show. In the tables below type 0 is TN5250, 1
// is TN3270 and 2 is ASCII.
struct Session {
    bool printer;
    int type;
    bool dbcs;
};

// Puts the session into the record first and activates afterwards, since the page is expected to
// match the session it finds there. Calling this repeatedly on one page switches sessions without
// leaving it, so no host or port check gets in the way.
void Activate(CWizardSheet& sheet, CHostSettingsPage& page, const Session& session) {
    CConnectionSettings& settings = sheet.GetSettings();
    settings.m_bPrinter = session.printer;
    settings.m_nSessionType = session.type;
    settings.m_bDbcs = session.dbcs;
    page.OnActivatePage();
}

TEST_F(HostSettingsPageTest, NewConnectionShowsTheInitialTexts) {
    OnHostPage([](CWizardSheet&, CHostSettingsPage& page) {
        EXPECT_EQ(TextOf(page, kHost), "");
        EXPECT_EQ(TextOf(page, kPort), "23");
        EXPECT_EQ(TextOf(page, kDeviceName), "");
        EXPECT_EQ(TextOf(page, kMessageQueue), "QSYSOPR");
        EXPECT_EQ(TextOf(page, kLibrary), "*LIBL");
        EXPECT_EQ(TextOf(page, kFont), "011");
        // The item order matters: the stored form feed number follows the index, as the storing
        // test below shows.
        EXPECT_EQ(ListItems(page, kFormFeed), (std::vector<CString>{"CONT", "CUT", "AUTOCUT"}));
        EXPECT_EQ(SelectedText(page, kFormFeed), "CONT");
        EXPECT_FALSE(IsShown(page, kDefault));
        EXPECT_EQ(TextOf(page, kDeviceNameLabel), "Device Name:");
        EXPECT_EQ(TextOf(page, kTerminalIdLabel), "Terminal ID:");
    });
}

// Each set names the full expectation for the session-dependent controls: an id missing from it
// must be hidden. The device name edit is not in that group because it stays visible for all
// sessions; an ASCII display merely swaps its label for the terminal one. The double-byte printer
// loses the font, the form feed and the transform box but keeps queue and library.
TEST_F(HostSettingsPageTest, EachSessionShowsItsOwnControls) {
    const struct {
        const char* what;
        Session session;
        std::set<int> shown;
    } cases[] = {
        {"TN5250 display", {false, 0, false}, {kDeviceNameLabel}},
        {"TN3270 display", {false, 1, false}, {kDeviceNameLabel}},
        {"TN5250 printer",
         {true, 0, false},
         {kDeviceNameLabel, kMessageQueueLabel, kMessageQueue, kLibraryLabel, kLibrary, kFontLabel,
          kFont, kFormFeedLabel, kFormFeed, kHostPrintTransformBox}},
        {"TN3270 printer", {true, 1, false}, {kDeviceNameLabel}},
        {"ASCII display", {false, 2, false}, {kTerminalIdLabel, kEcho}},
        {"double-byte TN5250 printer",
         {true, 0, true},
         {kDeviceNameLabel, kMessageQueueLabel, kMessageQueue, kLibraryLabel, kLibrary}},
    };
    for (const auto& c : cases) {
        OnHostPage([&](CWizardSheet& sheet, CHostSettingsPage& page) {
            // From a state that shows everything, so that hiding is seen too.
            Activate(sheet, page, {true, 0, false});
            // The printer session shows ten of the twelve session controls and this ASCII session
            // the other two. The row's session therefore starts with only the terminal label and
            // the echo box visible, and has to show as well as hide.
            Activate(sheet, page, {false, 2, false});
            Activate(sheet, page, c.session);
            for (const int id : kSessionControls) {
                // A set's count is 0 or 1, so this compares visibility with membership and catches
                // both a control left over and one that is missing.
                EXPECT_EQ(IsShown(page, id), c.shown.count(id) == 1) << c.what << ": " << id;
            }
            for (const int id : {kHostLabel, kHost, kPortLabel, kPort, kDeviceName}) {
                EXPECT_TRUE(IsShown(page, id)) << c.what << ": " << id;
            }
        });
    }
}

// Showing the page keeps the flag only where the box is shown, and so does
// leaving it: a box hidden for another session decides nothing.
TEST_F(HostSettingsPageTest, HostPrintTransformFlagOnActivateAndLeave) {
    // Only the single-byte TN5250 printer shows the box, so only there can a checked box give
    // TRUE. The other rows check the box and still expect FALSE.
    const struct {
        Session session;
        bool checked;
        bool afterActivate;
    } cases[] = {
        {{true, 0, false}, true, true},  {{true, 0, false}, false, false},
        {{true, 1, false}, true, false}, {{false, 0, false}, true, false},
        {{true, 0, true}, true, false},
    };
    for (const auto& c : cases) {
        OnHostPage([&](CWizardSheet& sheet, CHostSettingsPage& page) {
            // The check mark is set directly and not by a click, because a click stores the flag
            // at once and would hide what activation does.
            static_cast<CButton&>(Item(page, kHostPrintTransformBox))
                .SetCheck(c.checked ? BST_CHECKED : BST_UNCHECKED);
            // The record starts with the opposite of the expected value, so the test passes only
            // if activation writes the flag. For the first row it starts FALSE and must become
            // TRUE.
            sheet.GetSettings().m_bHostPrintTransform = !c.afterActivate;
            Activate(sheet, page, c.session);
            EXPECT_EQ(sheet.GetSettings().m_bHostPrintTransform != FALSE, c.afterActivate);
            // Leaving requires a host; the port still holds its initial 23.
            SetText(page, kHost, "host1");
            ASSERT_TRUE(page.OnLeavePage());
            EXPECT_EQ(sheet.GetSettings().m_bHostPrintTransform != FALSE, c.afterActivate);
        });
    }
}

TEST_F(HostSettingsPageTest, ChecksHostThenPortAndKeepsThePageOnEachMessage) {
    // Rows with two faults fix the order of the checks. A blank host with an empty port reports
    // the host, and "1.2.3" with an empty port reports the address, so the port comes last. The
    // limits are exact: 65535 and 0 pass, 65536 and -1 do not. A plus sign before the port and a
    // trailing dot after the address are accepted.
    const struct {
        const char* host;
        const char* port;
        const char* message; // null: accepted
    } cases[] = {
        {"", "23", "Host Name/Address required!"}, {" \t ", "", "Host Name/Address required!"},
        {"1.2.3", "", "IP Address invalid!"},      {"10.0.0.256", "23", "IP Address invalid!"},
        {"host1", "", "Port Number required!"},    {"host1", "   ", "Port Number required!"},
        {"host1", "23a", "Port Number invalid!"},  {"host1", "65536", "Port Number invalid!"},
        {"host1", "-1", "Port Number invalid!"},   {"host1", "2 3", "Port Number invalid!"},
        {" 10.1.1.1 ", " +23 ", nullptr},          {"10.1.1.1.", "0", nullptr},
        {"as400.example.com", "65535", nullptr},
    };
    for (const auto& c : cases) {
        // The message list belongs to the fixture and outlives the sheet, so it is emptied for
        // each row; otherwise the count of one below would include earlier rows.
        messages.clear();
        OnHostPage([&](CWizardSheet& sheet, CHostSettingsPage& page) {
            SCOPED_TRACE(std::string("host \"") + c.host + "\", port \"" + c.port + "\"");
            SetText(page, kHost, c.host);
            SetText(page, kPort, c.port);
            // The device name has no check of its own here. It is filled in to show that a refusal
            // over host or port holds it back too.
            SetText(page, kDeviceName, "DEV1");
            const BOOL left = page.OnLeavePage();
            const CConnectionSettings& settings = sheet.GetSettings();
            // The boxes keep what was typed; only the record gets the trimmed texts.
            EXPECT_EQ(TextOf(page, kHost), c.host);
            EXPECT_EQ(TextOf(page, kPort), c.port);
            if (c.message == nullptr) {
                EXPECT_TRUE(left);
                EXPECT_TRUE(messages.empty());
                EXPECT_EQ(settings.m_strHostAddress, Trim(c.host));
                // Trimming removes only the outer blanks: " +23 " is stored as "+23", with its
                // sign.
                EXPECT_EQ(settings.m_strPortNumber, Trim(c.port));
                EXPECT_EQ(settings.m_strDeviceName, "DEV1");
                return;
            }
            EXPECT_FALSE(left);
            // An ASSERT, because the next lines read the first element.
            ASSERT_EQ(messages.size(), 1U);
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_EQ(messages[0].caption, "Qorvel");
            // One refused field keeps all three out of the record, even a valid host such as
            // "host1" beside a bad port.
            EXPECT_TRUE(settings.m_strHostAddress.empty());
            EXPECT_TRUE(settings.m_strPortNumber.empty());
            EXPECT_TRUE(settings.m_strDeviceName.empty());
        });
    }
}

// Unlike host and port, these texts keep their outer blanks, and an empty font is stored as empty
// and not replaced by the initial "011".
TEST_F(HostSettingsPageTest, StoresTextsAsTheyStandAndTheFormFeedByIndex) {
    // Indexed by list position: item 1 is CUT and is stored as 01,"CUT", a two-digit number, a
    // comma and the quoted text.
    const char* const formFeeds[] = {"00,\"CONT\"", "01,\"CUT\"", "02,\"AUTOCUT\""};
    for (int index = 0; index < 3; ++index) {
        OnHostPage([&](CWizardSheet& sheet, CHostSettingsPage& page) {
            SetText(page, kHost, "host1");
            SetText(page, kDeviceName, " DEV1 ");
            SetText(page, kMessageQueue, "QPRINT ");
            SetText(page, kLibrary, " QGPL");
            SetText(page, kFont, "");
            ChooseItem(page, kFormFeed, index);
            ASSERT_TRUE(page.OnLeavePage());
            const CConnectionSettings& settings = sheet.GetSettings();
            EXPECT_EQ(settings.m_strFormFeed, formFeeds[index]);
            EXPECT_EQ(settings.m_strDeviceName, " DEV1 ");
            EXPECT_EQ(settings.m_strMessageQueue, "QPRINT ");
            EXPECT_EQ(settings.m_strLibrary, " QGPL");
            EXPECT_EQ(settings.m_strFont, "");
        });
    }
}

TEST_F(HostSettingsPageTest, EchoIsStoredForAsciiSessionsOnly) {
    for (const int type : {0, 1, 2}) {
        OnHostPage([&](CWizardSheet& sheet, CHostSettingsPage& page) {
            Activate(sheet, page, {false, type, false});
            // For types 0 and 1 the box is hidden, yet the click is sent all the same. The flag
            // must stay FALSE there whatever state the box is in.
            Click(page, kEcho);
            SetText(page, kHost, "host1");
            ASSERT_TRUE(page.OnLeavePage());
            EXPECT_EQ(sheet.GetSettings().m_bEcho != FALSE, type == 2) << "session type " << type;
        });
    }
}

// The record is read straight after each click, without leaving the page, so the click handler
// itself must store the flag. The second click shows that it also clears it.
TEST_F(HostSettingsPageTest, ClickingHostPrintTransformStoresTheFlagAtOnce) {
    OnHostPage([](CWizardSheet& sheet, CHostSettingsPage& page) {
        Activate(sheet, page, {true, 0, false});
        Click(page, kHostPrintTransformBox);
        EXPECT_TRUE(sheet.GetSettings().m_bHostPrintTransform);
        Click(page, kHostPrintTransformBox);
        EXPECT_FALSE(sheet.GetSettings().m_bHostPrintTransform);
    });
}

TEST_F(HostSettingsPageTest, LoadFillsTheControls) {
    // The stored form may lack its quotes or differ in letter case and still find its item, as
    // 02,AUTOCUT and 00,"cont" do.
    const struct {
        const char* formFeed;
        const char* selected;
    } formFeeds[] = {
        {"01,\"CUT\"", "CUT"},
        {"02,AUTOCUT", "AUTOCUT"},
        {"00,\"cont\"", "CONT"},
        {"07,\"SHEET\"", "CUT"}, // no such item: the selection stays
        {"", "CUT"},             // nothing stored: the selection stays
    };
    for (const auto& c : formFeeds) {
        OnHostPage([&](CWizardSheet& sheet, CHostSettingsPage& page) {
            CConnectionSettings& settings = sheet.GetSettings();
            settings.m_strHostAddress = "as400";
            settings.m_strPortNumber = "992";
            settings.m_strDeviceName = "DSP01";
            settings.m_strLibrary = "QGPL";
            settings.m_strMessageQueue = "QPRINT";
            settings.m_strFont = "222";
            settings.m_strFormFeed = c.formFeed;
            settings.m_bHostPrintTransform = TRUE;
            // CUT is chosen beforehand, not the initial CONT, so that a load which leaves the
            // selection alone can be told from one that resets it to the first item.
            ChooseItem(page, kFormFeed, 1);
            page.LoadFromSettings(settings);
            EXPECT_EQ(TextOf(page, kHost), "as400");
            EXPECT_EQ(TextOf(page, kPort), "992");
            EXPECT_EQ(TextOf(page, kDeviceName), "DSP01");
            EXPECT_EQ(TextOf(page, kLibrary), "QGPL");
            EXPECT_EQ(TextOf(page, kMessageQueue), "QPRINT");
            EXPECT_EQ(TextOf(page, kFont), "222");
            EXPECT_EQ(SelectedText(page, kFormFeed), c.selected) << c.formFeed;
            EXPECT_TRUE(IsChecked(page, kHostPrintTransformBox));
        });
    }
}

TEST_F(HostSettingsPageTest, LoadSetsEchoForAsciiSessionsOnly) {
    for (const int type : {0, 2}) {
        OnHostPage([&](CWizardSheet& sheet, CHostSettingsPage& page) {
            CConnectionSettings& settings = sheet.GetSettings();
            settings.m_nSessionType = type;
            // The flag is TRUE in both passes; only the session type decides whether the box gets
            // checked.
            settings.m_bEcho = TRUE;
            page.LoadFromSettings(settings);
            EXPECT_EQ(IsChecked(page, kEcho), type == 2) << "session type " << type;
        });
    }
}

// The Default button is hidden on this page, but a click sent to it still runs its handler. All
// values are first moved away from their initial state, so each expectation needs a real reset.
TEST_F(HostSettingsPageTest, DefaultRestoresInitialTexts) {
    OnHostPage([](CWizardSheet& sheet, CHostSettingsPage& page) {
        SetText(page, kHost, "host1");
        SetText(page, kPort, "992");
        SetText(page, kDeviceName, "DEV1");
        SetText(page, kMessageQueue, "QPRINT");
        SetText(page, kLibrary, "QGPL");
        SetText(page, kFont, "222");
        ChooseItem(page, kFormFeed, 2);
        Click(page, kEcho);
        Click(page, kHostPrintTransformBox);
        Click(page, kDefault);
        EXPECT_EQ(TextOf(page, kHost), "");
        EXPECT_EQ(TextOf(page, kPort), "23");
        EXPECT_EQ(TextOf(page, kDeviceName), "");
        EXPECT_EQ(TextOf(page, kMessageQueue), "QSYSOPR");
        EXPECT_EQ(TextOf(page, kLibrary), "*LIBL");
        EXPECT_EQ(TextOf(page, kFont), "011");
        EXPECT_EQ(SelectedIndex(page, kFormFeed), 0);
        EXPECT_FALSE(IsChecked(page, kEcho));
        // Default leaves the echo box disabled as well as unchecked.
        EXPECT_FALSE(IsEnabled(page, kEcho));
        EXPECT_FALSE(IsChecked(page, kHostPrintTransformBox));
    });
}

// Next from the Host Settings page of a TN5250 printer session goes to the
// Host Printer Transform page only while the box is checked.
TEST_F(HostSettingsPageTest, HostPrintTransformChoosesTheNextPage) {
    // Clicks toggle the box, which starts unchecked: none or two leave it clear and lead to the
    // printer settings, while one checks it and leads to the transform page.
    const struct {
        int clicks;
        int nextPage;
    } cases[] = {{0, kPrinterSettings}, {1, PageIndex::kHostPrintTransform}, {2, kPrinterSettings}};
    for (const auto& c : cases) {
        sheet = MakeSheet();
        Run(*sheet, {Call([&] {
            CWnd& first = sheet->GetSettingsPage(kConnectionInfo);
            // Control ids are unique only within a page: 1013 is the connection name here but the
            // message queue edit on the Host Settings page.
            SetText(first, 1013, "Printer1");
            Click(first, 1018); // Printer
            sheet->OnNext();
            ASSERT_EQ(sheet->GetCurrentPage(), kHostSettings);
            CWnd& page = sheet->GetSettingsPage(kHostSettings);
            // The box being visible confirms that the Printer choice on the first page reached
            // this one through the record, without Activate.
            EXPECT_TRUE(IsShown(page, kHostPrintTransformBox));
            for (int i = 0; i < c.clicks; ++i) {
                Click(page, kHostPrintTransformBox);
            }
            // Without a host the page would refuse to be left, and Next would stay here.
            SetText(page, kHost, "host1");
            sheet->OnNext();
            EXPECT_EQ(sheet->GetCurrentPage(), c.nextPage) << c.clicks << " clicks";
        })});
    }
}

} // namespace
} // namespace pages_test
