// The Printer Settings page in the running wizard: what a new connection
// shows, the Port Setting button that follows the port list, which controls
// each session shows, what leaving stores (with the printer tables it
// refreshes), the load of a stored connection, the final-page rule, Default,
// and the two dialogs that change the record only on OK.

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "printer/PrinterSettingsPage.h"
#include "store/ConnectionSettings.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

enum : int {
    kPortLabel = 1031,
    kPort = 1010,
    kTypeLabel = 1060,
    kType = 1011,
    kCodePageLabel = 1061,
    kCodePage = 1012,
    kCodesGroup = 1072,
    kLead1Label = 1071,
    kLead1 = 1013,
    kLead2Label = 1073,
    kLead2 = 1078,
    kEnd1Label = 1074,
    kEnd1 = 1076,
    kEnd2Label = 1075,
    kEnd2 = 1077,
    kFormFeedAfterCopy = 1009,
    kDefault = 1092,
    kAdvanced = 1099,
    kPortSetting = 1104,
};

constexpr int kTransparentControls[] = {kCodesGroup, kLead1Label, kLead1,     kLead2Label, kLead2,
                                        kEnd1Label,  kEnd1,       kEnd2Label, kEnd2};

constexpr const char* kHpLaser = "81,\"HP Laser Jet II/III Series\"";
constexpr const char* kHpFirstCommand = "05,1B,26,6B,30,53,00,00,00,00,00,00,00,00,00,00;10 cpi";

// The four codes as the page shows them: lead 1, lead 2, end 1, end 2.
std::vector<CString> Codes(CWnd& page) {
    // The page order differs from the stored order: the record keeps lead 1, end 1, lead 2, end 2.
    // The stored 6A,5B,79,00 is therefore shown, and returned here, as 6A, 79, 5B, 00.
    return {TextOf(page, kLead1), TextOf(page, kLead2), TextOf(page, kEnd1), TextOf(page, kEnd2)};
}

void SetCheck(CWnd& page, int id, bool checked) {
    static_cast<CButton&>(Item(page, id)).SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
}

struct Session {
    bool printer;
    int type;
    bool associatedPrinter;
};

// Each OnPrinterPage call builds a new wizard and runs it to its end, so the rows of a
// table-driven test do not see each other's record or controls. The checks sit in the body, since
// the record and page references come from the running sheet.
class PrinterSettingsPageTest : public WizardPageTest {
protected:
    // Runs the body on the current Printer Settings page; the events after it
    // go to whatever the body opens, then the wizard closes.
    void OnPrinterPage(const std::function<void(CConnectionSettings&, CPrinterSettingsPage&)>& body,
                       std::vector<InputEvent> after = {}, WizardMode mode = WizardMode::New,
                       const CString& name = "") {
        sheet = MakeSheet(mode, name);
        // The body is one queued event. A failed ASSERT_TRUE returns only from this lambda, so the
        // body is skipped but the later events stay queued.
        std::vector<InputEvent> events = {Call([&] {
            ASSERT_TRUE(GoToPage(*sheet, kPrinterSettings));
            body(sheet->GetSettings(), PageOf<CPrinterSettingsPage>(*sheet, kPrinterSettings));
        })};
        // The later events are queued before the wizard starts, because a click in the body that
        // opens a modal dialog does not return until that dialog closes; these events must already
        // be waiting to drive and close it.
        for (InputEvent& e : after) {
            events.push_back(std::move(e));
        }
        Run(*sheet, std::move(events));
    }

    // Writes the session into the record and then activates the page, in that order, since the
    // page takes what it shows from the record at activation. The m_bDbcs flag is left as it was.
    static void Activate(CConnectionSettings& settings, CPrinterSettingsPage& page,
                         const Session& session) {
        settings.m_bPrinter = session.printer;
        settings.m_nSessionType = session.type;
        settings.m_bAssociatedPrinter = session.associatedPrinter;
        page.OnActivatePage();
    }

    std::unique_ptr<CWizardSheet> sheet;
};

TEST_F(PrinterSettingsPageTest, NewConnectionShowsTheInitialChoices) {
    OnPrinterPage([](CConnectionSettings&, CPrinterSettingsPage& page) {
        EXPECT_EQ(ListItems(page, kPort), (std::vector<CString>{"LPT1:", "COM1:"}));
        EXPECT_EQ(SelectedText(page, kPort), "LPT1:");
        const std::vector<CString> types = ListItems(page, kType);
        // The single-byte printer types of the catalog, in its order.
        ASSERT_EQ(types.size(), 10U);
        EXPECT_EQ(types.front(), "HP Laser Jet II/III Series");
        EXPECT_EQ(types.back(), "Null Command");
        EXPECT_EQ(SelectedIndex(page, kType), 0);
        // This empty list is why leaving the page unchanged stores an empty code page.
        EXPECT_TRUE(ListItems(page, kCodePage).empty());
        EXPECT_EQ(Codes(page), (std::vector<CString>{"6A", "79", "5B", "00"}));
        EXPECT_TRUE(IsShown(page, kFormFeedAfterCopy));
        EXPECT_TRUE(IsChecked(page, kFormFeedAfterCopy));
        EXPECT_TRUE(IsShown(page, kAdvanced));
        for (const int id : {kPortSetting, kDefault, kCodePage, kCodePageLabel}) {
            EXPECT_FALSE(IsShown(page, id)) << id;
        }
        EXPECT_EQ(TextOf(page, kPortLabel), "Printer Port:");
        EXPECT_EQ(TextOf(page, kTypeLabel), "Printer Type:");
        EXPECT_EQ(TextOf(page, kCodesGroup), "Transparent Mode Sequences");
    });
}

TEST_F(PrinterSettingsPageTest, PortSettingButtonFollowsThePort) {
    OnPrinterPage([](CConnectionSettings&, CPrinterSettingsPage& page) {
        ChooseItem(page, kPort, 1);
        EXPECT_TRUE(IsShown(page, kPortSetting));
        ChooseItem(page, kPort, 0);
        EXPECT_FALSE(IsShown(page, kPortSetting));
    });
}

TEST_F(PrinterSettingsPageTest, EachSessionShowsItsControls) {
    // The transparent-code controls appear for both printer sessions and, among the displays, only
    // for TN3270 with an associated printer; the form-feed box appears for the displays only.
    const struct {
        const char* what;
        Session session;
        bool codes;
        bool formFeed;
    } cases[] = {
        {"TN5250 display", {false, kSessionTn5250, false}, false, true},
        {"TN5250 display, associated printer set", {false, kSessionTn5250, true}, false, true},
        {"TN3270 display", {false, kSessionTn3270, false}, false, true},
        {"TN3270 display with printer", {false, kSessionTn3270, true}, true, true},
        {"ASCII display", {false, kSessionAscii, true}, false, true},
        {"TN5250 printer", {true, kSessionTn5250, false}, true, false},
        {"TN3270 printer", {true, kSessionTn3270, false}, true, false},
    };
    for (const auto& c : cases) {
        OnPrinterPage([&](CConnectionSettings& settings, CPrinterSettingsPage& page) {
            // From the opposite state, so that both showing and hiding are seen.
            Activate(settings, page, {!c.session.printer, kSessionTn3270, !c.codes});
            Activate(settings, page, c.session);
            for (const int id : kTransparentControls) {
                EXPECT_EQ(IsShown(page, id), c.codes) << c.what << ": " << id;
            }
            EXPECT_EQ(IsShown(page, kFormFeedAfterCopy), c.formFeed) << c.what;
            EXPECT_FALSE(IsShown(page, kCodePage)) << c.what;
            EXPECT_FALSE(IsShown(page, kCodePageLabel)) << c.what;
        });
    }
}

TEST_F(PrinterSettingsPageTest, FinalExceptForSingleByteTn3270Display) {
    const struct {
        bool printer;
        int type;
        bool dbcs;
        bool final;
    } cases[] = {
        {false, kSessionTn5250, false, true}, {false, kSessionTn3270, false, false},
        {false, kSessionTn3270, true, true},  {false, kSessionAscii, false, true},
        {true, kSessionTn5250, false, true},  {true, kSessionTn3270, false, true},
    };
    for (const auto& c : cases) {
        OnPrinterPage([&](CConnectionSettings& settings, CPrinterSettingsPage& page) {
            settings.m_bPrinter = c.printer;
            settings.m_nSessionType = c.type;
            settings.m_bDbcs = c.dbcs;
            // The answer follows the record at the time of the call, so no activation is needed
            // after the fields change.
            EXPECT_EQ(page.IsFinalPage() != FALSE, c.final)
                << c.printer << " " << c.type << " " << c.dbcs;
        });
    }
}

TEST_F(PrinterSettingsPageTest, LeavingUnchangedStoresTheInitialChoicesAndTheTables) {
    OnPrinterPage([](CConnectionSettings& settings, CPrinterSettingsPage& page) {
        // The record starts opposite to the checked box, so the TRUE expected below can only come
        // from leaving the page.
        settings.m_bFormFeedAfterCopy = FALSE;
        EXPECT_TRUE(page.OnLeavePage());
        EXPECT_EQ(settings.m_strPrinterPort, "00,\"LPT1:\"");
        EXPECT_EQ(settings.m_strPrinterType, kHpLaser);
        EXPECT_EQ(settings.m_strPrinterCodePage, ""); // the empty list has no selection
        EXPECT_EQ(settings.m_strTransparentCode, "6A,5B,79,00");
        EXPECT_TRUE(settings.m_bFormFeedAfterCopy); // the box as it stands
        EXPECT_EQ(settings.m_strPortSetting, "");
        ASSERT_EQ(settings.m_arrCommands.size(), 34U);
        EXPECT_EQ(settings.m_arrCommands.front(), kHpFirstCommand);
        ASSERT_EQ(settings.m_arrPrinterCodes.size(), 12U);
        // Sixteen bytes for the EBCDIC codes 0x40 to 0x4F. Code 0x4A is the eleventh and gives 9B,
        // where the plain catalog row has 5B, so the language's overrides are already applied.
        EXPECT_EQ(settings.m_arrPrinterCodes[0],
                  "20,20,83,84,85,A0,A6,86,87,A4,9B,2E,3C,28,2B,B3,");
    });
}

TEST_F(PrinterSettingsPageTest, LeavingStoresTheCodesAsTypedAndTheChoices) {
    OnPrinterPage([](CConnectionSettings& settings, CPrinterSettingsPage& page) {
        settings.m_bPrinter = TRUE;
        settings.m_bFormFeedAfterCopy = TRUE;
        SetCheck(page, kFormFeedAfterCopy, false);
        SetText(page, kLead1, "zz");
        SetText(page, kEnd2, " 1b ");
        SetText(page, kLead2, "");
        ChooseItem(page, kPort, 1);
        ChooseItem(page, kType, 4);
        EXPECT_TRUE(page.OnLeavePage());
        // Leaving neither checks, trims nor upper-cases the edits. The emptied lead 2 still gets
        // its comma, so that end 2 keeps the fourth place; end 1 is untouched and gives 5B.
        EXPECT_EQ(settings.m_strTransparentCode, "zz,5B,, 1b ");
        EXPECT_EQ(settings.m_strPrinterPort, "00,\"COM1:\"");
        EXPECT_EQ(settings.m_strPrinterType, "85,\"EPSON FX Series\"");
        EXPECT_TRUE(settings.m_bFormFeedAfterCopy); // a printer session keeps the record's flag
    });
}

// The control codes follow the printer type each time the page is left; the
// printer translation rows are made once and kept.
TEST_F(PrinterSettingsPageTest, AnotherPrinterTypeChangesTheCodesButNotTheRows) {
    OnPrinterPage([](CConnectionSettings& settings, CPrinterSettingsPage& page) {
        // Both the type and the language change between the first two leaves, so equal rows show
        // that neither of them causes the rows to be made again.
        settings.m_strLanguage = "01,\"Italian\"";
        ASSERT_TRUE(page.OnLeavePage());
        const CStringArray rows = settings.m_arrPrinterCodes;
        const CStringArray hpCommands = settings.m_arrCommands;
        ChooseItem(page, kType, 9); // Null Command
        settings.m_strLanguage = "00,\"U.S. English\"";
        ASSERT_TRUE(page.OnLeavePage());
        EXPECT_EQ(settings.m_arrPrinterCodes, rows);
        EXPECT_NE(settings.m_arrCommands, hpCommands);
        EXPECT_FALSE(settings.m_arrCommands.empty());
        // Going back to the first type under another language must give the first codes again, so
        // the codes depend on the type and not on the language or on what was there before.
        ChooseItem(page, kType, 0);
        ASSERT_TRUE(page.OnLeavePage());
        EXPECT_EQ(settings.m_arrCommands, hpCommands);
    });
}

TEST_F(PrinterSettingsPageTest, DefaultResetsListsAndCodesOnly) {
    OnPrinterPage([](CConnectionSettings&, CPrinterSettingsPage& page) {
        // Everything is moved away from its initial value first, so that the checks tell what
        // Default resets from what it leaves alone.
        ChooseItem(page, kPort, 1);
        ChooseItem(page, kType, 3);
        SetCheck(page, kFormFeedAfterCopy, false);
        for (const int id : {kLead1, kLead2, kEnd1, kEnd2}) {
            SetText(page, id, "11");
        }
        // The button is hidden on a new connection's page, yet the click reaches its handler.
        Click(page, kDefault);
        EXPECT_EQ(SelectedIndex(page, kPort), 0);
        EXPECT_EQ(SelectedIndex(page, kType), 0);
        EXPECT_EQ(Codes(page), (std::vector<CString>{"6A", "79", "5B", "00"}));
        EXPECT_FALSE(IsChecked(page, kFormFeedAfterCopy));
        // Default changes the port selection but not this button, which stays as choosing COM1:
        // left it.
        EXPECT_TRUE(IsShown(page, kPortSetting));
    });
}

TEST_F(PrinterSettingsPageTest, LoadShowsTheStoredTransparentCodesOfAPrinterSession) {
    // Stored fields are hexadecimal, in the order lead 1, end 1, lead 2, end 2, and are shown
    // upper-cased with at least two digits. Reading stops at the first field that cannot be read,
    // and the edits after it keep their texts. In 1b,2,,4 the empty third field ends the reading,
    // so lead 1 and end 1 become 1B and 02 while lead 2 stays 79 and end 2 stays 00; the 4 is not
    // reached. In 1b ,2,3,4 the blank before the comma already ends it after lead 1.
    const struct {
        const char* stored;
        std::vector<CString> shown; // lead 1, lead 2, end 1, end 2
    } cases[] = {
        {"1b,2,ff,0", {"1B", "FF", "02", "00"}},
        {"6A,5B,79,00", {"6A", "79", "5B", "00"}},
        {"0x1b, 7,100,abc", {"1B", "100", "07", "ABC"}},
        // Fields that are not there keep their initial texts.
        {"1b,2", {"1B", "79", "02", "00"}},
        {"1b", {"1B", "79", "5B", "00"}},
        {"", {"6A", "79", "5B", "00"}},
        {"zz,5B,79,00", {"6A", "79", "5B", "00"}},
        {"1b ,2,3,4", {"1B", "79", "5B", "00"}},
        {"1b,2,,4", {"1B", "79", "02", "00"}},
    };
    for (const auto& c : cases) {
        OnPrinterPage([&](CConnectionSettings& settings, CPrinterSettingsPage& page) {
            for (const int id : {kLead1, kLead2, kEnd1, kEnd2}) {
                SetText(page, id, "??");
            }
            // Only the fields that the stored code has replace what the edits show.
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kDefault, BN_CLICKED),
                             reinterpret_cast<LPARAM>(Item(page, kDefault).GetSafeHwnd()));
            settings.m_bPrinter = TRUE;
            settings.m_strTransparentCode = c.stored;
            // Box and record disagree on purpose: for a printer session the load must leave the
            // box as it stands.
            SetCheck(page, kFormFeedAfterCopy, false);
            settings.m_bFormFeedAfterCopy = TRUE;
            page.LoadFromSettings(settings);
            EXPECT_EQ(Codes(page), c.shown) << c.stored;
            EXPECT_FALSE(IsChecked(page, kFormFeedAfterCopy)) << c.stored;
        });
    }
}

TEST_F(PrinterSettingsPageTest, LoadSelectsTheStoredChoices) {
    OnPrinterPage([](CConnectionSettings& settings, CPrinterSettingsPage& page) {
        SetText(page, kLead1, "77");
        settings.m_bPrinter = FALSE;
        settings.m_strPrinterPort = "00,\"COM1:\"";
        settings.m_strPrinterType = "88,\"OKI Microline 19X/29x/39x IBM Mode\"";
        settings.m_strTransparentCode = "1b,2,ff,0";
        // The box starts checked on a new connection, so the cleared box below comes from the
        // record; unlike a printer session, a display session loads this flag.
        settings.m_bFormFeedAfterCopy = FALSE;
        page.LoadFromSettings(settings);
        EXPECT_EQ(SelectedText(page, kPort), "COM1:");
        EXPECT_TRUE(IsShown(page, kPortSetting));
        EXPECT_EQ(SelectedText(page, kType), "OKI Microline 19X/29x/39x IBM Mode");
        EXPECT_FALSE(IsChecked(page, kFormFeedAfterCopy));
        // A display session's edits keep their texts.
        EXPECT_EQ(TextOf(page, kLead1), "77");

        settings.m_strPrinterPort = "00,\"LPT1:\"";
        page.LoadFromSettings(settings);
        EXPECT_FALSE(IsShown(page, kPortSetting));
    });
}

// An edited connection keeps its stored printer rows; its control codes are
// read from the printer file again.
TEST_F(PrinterSettingsPageTest, StoredPrinterRowsAreKept) {
    OnPrinterPage([](CConnectionSettings& settings, CPrinterSettingsPage& page) {
        const CStringArray stored = {"41,42", "43,44"};
        settings.m_arrPrinterCodes = stored;
        settings.m_arrCommands = {"stale"};
        ASSERT_TRUE(page.OnLeavePage());
        EXPECT_EQ(settings.m_arrPrinterCodes, stored);
        ASSERT_EQ(settings.m_arrCommands.size(), 34U);
        EXPECT_EQ(settings.m_arrCommands.front(), kHpFirstCommand);
    });
}

// Advanced edits the printer rows in the codes-only dialog.
TEST_F(PrinterSettingsPageTest, AdvancedTakesTheTableOnlyOnOk) {
    const struct {
        UINT key;
        bool taken;
    } cases[] = {{VK_ESCAPE, false}, {VK_RETURN, true}};
    for (const auto& c : cases) {
        // One row of sixteen bytes instead of twelve rows. On OK the dialog gives a full table in
        // which this row stands last, at index 11, which by the table's layout covers 0xF0 to 0xFF
        // (0x40 + 11 x 16 = 0xF0). The eleven rows before it are zero, and the trailing comma is
        // gone.
        const CStringArray stored = {"41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F,50,"};
        OnPrinterPage(
            [&](CConnectionSettings& settings, CPrinterSettingsPage& page) {
                settings.m_arrPrinterCodes = stored;
                Click(page, kAdvanced);
                if (!c.taken) {
                    EXPECT_EQ(settings.m_arrPrinterCodes, stored);
                    return;
                }
                ASSERT_EQ(settings.m_arrPrinterCodes.size(), 12U);
                for (std::size_t i = 0; i < 11; ++i) {
                    EXPECT_EQ(settings.m_arrPrinterCodes[i],
                              "00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00")
                        << i;
                }
                EXPECT_EQ(settings.m_arrPrinterCodes[11],
                          "41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F,50");
            },
            {Call([] {
                 // The focus lies on a control of the open dialog, so its parent is the dialog.
                 // The null checks stop the step before it would dereference a missing window.
                 CWnd* focus = CWnd::GetFocus();
                 ASSERT_NE(focus, nullptr);
                 CWnd* dialog = focus->GetParent();
                 ASSERT_NE(dialog, nullptr);
                 EXPECT_EQ(dialog->GetWindowText(), "EBCDIC to ASCII Translation Table");
                 EXPECT_FALSE(IsShown(*dialog, 1095)); // Symbol
                 EXPECT_FALSE(IsShown(*dialog, 1096)); // Code
             }),
             Key(c.key)});
    }
}

// Advanced on a record without printer rows prepares them first.
TEST_F(PrinterSettingsPageTest, AdvancedPreparesTheRows) {
    OnPrinterPage(
        [](CConnectionSettings& settings, CPrinterSettingsPage& page) {
            // The rows are prepared in the record itself and stay there after Escape, because the
            // cancel drops only the dialog's own table.
            Click(page, kAdvanced);
            ASSERT_EQ(settings.m_arrPrinterCodes.size(), 12U);
            // Each entry takes three characters, so 30 = 3 x 10 is the byte for code 0x4A; 9B is
            // the language's override.
            EXPECT_EQ(settings.m_arrPrinterCodes[0].substr(30, 2), "9B");
            // Control codes are read when the page is left, not by Advanced.
            EXPECT_TRUE(settings.m_arrCommands.empty());
        },
        {Key(VK_ESCAPE)});
}

TEST_F(PrinterSettingsPageTest, PortSettingTakesTheDialogsStringOnlyOnOk) {
    const struct {
        UINT key;
        const char* result;
    } cases[] = {{VK_ESCAPE, "19200,E,7,2,H"}, {VK_RETURN, "19200,E,7,2,N"}};
    for (const auto& c : cases) {
        OnPrinterPage(
            [&](CConnectionSettings& settings, CPrinterSettingsPage& page) {
                settings.m_strPortSetting = "19200,E,7,2,H";
                ChooseItem(page, kPort, 1);
                Click(page, kPortSetting);
                // Enter gives the stored string with only its flow field changed from H to N;
                // Escape keeps H although the dialog's list was changed too.
                EXPECT_EQ(settings.m_strPortSetting, c.result);
            },
            {Call([] {
                 CWnd* focus = CWnd::GetFocus();
                 ASSERT_NE(focus, nullptr);
                 CWnd* dialog = focus->GetParent();
                 ASSERT_NE(dialog, nullptr);
                 ASSERT_EQ(dialog->GetWindowText(), "Com Port Setting");
                 // 1057 is the baud list and 1059 below the flow control list; the 19200 shows
                 // that the dialog was opened on the record's string.
                 EXPECT_EQ(SelectedText(*dialog, 1057), "19200");
                 ChooseItem(*dialog, 1059, 0); // flow control None
             }),
             Key(c.key)});
    }
}

} // namespace
} // namespace pages_test
