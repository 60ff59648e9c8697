// The COM port dialog: a port-setting string opens as five list selections,
// and OK turns the selections back into a string; the string's own reading
// and writing where the dialog cannot show it.

#include <gtest/gtest.h>

#include <functional>

#include "printer/ComPortDlg.h"
#include "printer/ComPortSettings.h"
#include "support/UiTestHarness.h"
#include "support/WizardPageTest.h"

namespace {

using pages_test::ChooseItem;
using pages_test::SelectedText;

enum : int { kBaud = 1057, kParity = 1058, kDataBits = 1056, kStopBits = 1019, kFlow = 1059 };

// The fields stand in the order of the port string, and the initializers rely on it: all five are
// CString, so a swapped pair would still compile and show up only as a failed comparison.
struct Selections {
    CString baud, parity, dataBits, stopBits, flow;
    bool operator==(const Selections&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints a mismatch as, for
// example, 9600|None|8|1|Xon/Xoff; without it the failure message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Selections& s) {
    return out << s.baud << "|" << s.parity << "|" << s.dataBits << "|" << s.stopBits << "|"
               << s.flow;
}

struct DialogRun {
    intptr_t result = 0;
    Selections opened;
    // Stays empty unless the dialog ended with IDOK, so an empty text after a cancel says nothing
    // about the dialog's own string.
    CString portSetting;
};

// Opens the dialog on the string, reads what it shows, lets the step act on
// it, then presses the key (Enter for OK, Escape for Cancel).
DialogRun RunDialog(const CString& portSetting, const std::function<void(CWnd&)>& step,
                    UINT key = VK_RETURN) {
    UiTestHarness ui;
    CComPortDlg dialog;
    dialog.SetPortSetting(portSetting);
    DialogRun run;
    // DoModal blocks until the dialog closes, so the reading and the key have to be queued first.
    // The call captures locals by reference, which holds because they outlive DoModal.
    ui.QueueCall([&] {
        // Read before the step runs, so these are the selections that the string produced and not
        // the step's choices.
        run.opened = {SelectedText(dialog, kBaud), SelectedText(dialog, kParity),
                      SelectedText(dialog, kDataBits), SelectedText(dialog, kStopBits),
                      SelectedText(dialog, kFlow)};
        // An empty std::function throws when called, and a test may pass nullptr to leave the
        // dialog untouched.
        if (step) {
            step(dialog);
        }
    });
    ui.QueueTypedKey(key);
    run.result = dialog.DoModal();
    if (run.result == IDOK) {
        run.portSetting = dialog.GetPortSetting();
    }
    return run;
}

TEST(ComPortDialog, OpensWithTheStringsFieldsAndGivesItsStringOnOk) {
    // The rate 11 begins both 110 at index 0 and 115200 at index 12; as the search starts at index
    // 1, it reaches 115200 first. The rate 777 begins no item, so the list opens without a
    // selection and OK writes 9600. The data bits value -2147483648 is the smallest 32-bit int,
    // from which the list offset of 5 cannot be subtracted without overflow.
    const struct {
        const char* stored;
        Selections opened;
        const char* onOk;
    } cases[] = {
        {"", {"9600", "None", "8", "1", "Xon/Xoff"}, "9600,N,8,1,X"},
        {"19200,E,7,2,H", {"19200", "Even", "7", "2", "Hardware"}, "19200,E,7,2,H"},
        {"110,N,8,1,N", {"110", "None", "8", "1", "None"}, "110,N,8,1,N"},
        {"256000,S,5,1.5,X", {"256000", "Space", "5", "1.5", "Xon/Xoff"}, "256000,S,5,1.5,X"},
        {"1200,O,6,1,X", {"1200", "Odd", "6", "1", "Xon/Xoff"}, "1200,O,6,1,X"},
        {"4800,M,8,2,N", {"4800", "Mark", "8", "2", "None"}, "4800,M,8,2,N"},
        // Letters must be upper case; other texts keep the defaults.
        {"1200,e,8,1,X", {"1200", "None", "8", "1", "Xon/Xoff"}, "1200,N,8,1,X"},
        {"2400,N,8,1.0,h", {"2400", "None", "8", "1", "Xon/Xoff"}, "2400,N,8,1,X"},
        {"57600", {"57600", "None", "8", "1", "Xon/Xoff"}, "57600,N,8,1,X"},
        {"38400,N,7", {"38400", "None", "7", "1", "Xon/Xoff"}, "38400,N,7,1,X"},
        {"9600,N,8,1,H,extra", {"9600", "None", "8", "1", "Hardware"}, "9600,N,8,1,H"},
        // A baud rate that begins no item selects none; OK then gives 9600.
        {"777,N,8,1,X", {"", "None", "8", "1", "Xon/Xoff"}, "9600,N,8,1,X"},
        {",N,8,1,X", {"", "None", "8", "1", "Xon/Xoff"}, "9600,N,8,1,X"},
        // Characters after the number give the default rate.
        {"x9600,E,8,1,X", {"9600", "Even", "8", "1", "Xon/Xoff"}, "9600,E,8,1,X"},
        {"96oo,N,8,1,X", {"9600", "None", "8", "1", "Xon/Xoff"}, "9600,N,8,1,X"},
        // The first item that the rate begins, searching from the second item round.
        {"128,N,8,1,X", {"128000", "None", "8", "1", "Xon/Xoff"}, "128000,N,8,1,X"},
        {"11,N,8,1,X", {"115200", "None", "8", "1", "Xon/Xoff"}, "115200,N,8,1,X"},
        // Data bits outside 5 to 8 open with 8.
        {"9600,N,9,1,X", {"9600", "None", "8", "1", "Xon/Xoff"}, "9600,N,8,1,X"},
        {"9600,N,,1,X", {"9600", "None", "8", "1", "Xon/Xoff"}, "9600,N,8,1,X"},
        {"9600,N,4,1,N", {"9600", "None", "8", "1", "None"}, "9600,N,8,1,N"},
        {"9600,N,-2147483648,1,X", {"9600", "None", "8", "1", "Xon/Xoff"}, "9600,N,8,1,X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const DialogRun run = RunDialog(c.stored, nullptr);
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(run.opened, c.opened);
        EXPECT_EQ(run.portSetting, c.onOk);
    }
}

TEST(ComPortDialog, ChoicesMakeTheString) {
    // Every row starts from the empty string, which opens as 9600,N,8,1,X, and picks one item by
    // its zero-based index, so at most one field of the result differs. Stop bits index 1, for
    // example, gives 1.5.
    const struct {
        int list;
        int index;
        const char* onOk;
    } cases[] = {
        {kFlow, 0, "9600,N,8,1,N"},     {kFlow, 1, "9600,N,8,1,X"},
        {kFlow, 2, "9600,N,8,1,H"},     {kBaud, 0, "110,N,8,1,X"},
        {kBaud, 14, "256000,N,8,1,X"},  {kParity, 4, "9600,S,8,1,X"},
        {kDataBits, 0, "9600,N,5,1,X"}, {kStopBits, 1, "9600,N,8,1.5,X"},
        {kParity, 2, "9600,E,8,1,X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onOk);
        const DialogRun run =
            RunDialog("", [&](CWnd& dialog) { ChooseItem(dialog, c.list, c.index); });
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(run.portSetting, c.onOk);
    }
}

TEST(ComPortDialog, OffersTheListsItems) {
    // The checks run as the step because the dialog is open then. The order of the items matters
    // as well as their text: parity index 2 must be Even for the string to get E.
    RunDialog("", [](CWnd& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "Com Port Setting");
        EXPECT_EQ(pages_test::ListItems(dialog, kBaud),
                  (std::vector<CString>{"110", "300", "600", "1200", "2400", "4800", "9600",
                                        "14400", "19200", "38400", "56000", "57600", "115200",
                                        "128000", "256000"}));
        EXPECT_EQ(pages_test::ListItems(dialog, kParity),
                  (std::vector<CString>{"None", "Odd", "Even", "Mark", "Space"}));
        EXPECT_EQ(pages_test::ListItems(dialog, kDataBits),
                  (std::vector<CString>{"5", "6", "7", "8"}));
        EXPECT_EQ(pages_test::ListItems(dialog, kStopBits),
                  (std::vector<CString>{"1", "1.5", "2"}));
        EXPECT_EQ(pages_test::ListItems(dialog, kFlow),
                  (std::vector<CString>{"None", "Xon/Xoff", "Hardware"}));
    });
}

TEST(ComPortDialog, EscapeCancels) {
    const DialogRun run = RunDialog(
        "19200,E,7,2,H", [](CWnd& dialog) { ChooseItem(dialog, kFlow, 0); }, VK_ESCAPE);
    EXPECT_EQ(run.result, IDCANCEL);
}

TEST(PortSettingString, ReadsEachFieldAsWritten) {
    // Parity, data bits and stop bits are list indices, and data bits are stored as the number
    // minus 5: 7 gives 2, 12 gives 7 and an empty field gives -5, with no range check at this
    // stage. A wholly empty string gives the defaults, while an empty first field before a comma
    // gives baud 0.
    const struct {
        const char* text;
        ComPortSettings settings; // baud, parity, data bits, stop bits, hardware, xon/xoff
    } cases[] = {
        {"", {9600, 0, 3, 0, 0, 1}},
        {"19200,E,7,2,H", {19200, 2, 2, 2, 2, 0}},
        {"300,O,5,1.5,N", {300, 1, 0, 1, 0, 0}},
        {",,,,", {0, 0, -5, 0, 0, 1}},
        {"9600,N,,1,X", {9600, 0, -5, 0, 0, 1}},
        {"9600,N,12,1,X", {9600, 0, 7, 0, 0, 1}},
        {" 2400,N,8,1,X", {2400, 0, 3, 0, 0, 1}},
        {"-5,N,8,1,X", {-5, 0, 3, 0, 0, 1}},
        {"9600,N,8,1,Xon", {9600, 0, 3, 0, 0, 1}},
        {"9600,N ,8,1,N", {9600, 0, 3, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePortSetting(c.text), c.settings) << c.text;
    }
}

// What no list selection can give still writes a string that reads back.
TEST(PortSettingString, NumbersOutsideTheListsWriteTheDefaults) {
    // Indices below or above a list's range fall back to N, 8 and 1. Hardware value 2 writes H
    // even when the Xon/Xoff flag is also set, and hardware value 1 without that flag writes an
    // empty flow field.
    const struct {
        ComPortSettings settings;
        const char* text;
    } cases[] = {
        {{9600, -1, -1, -1, 0, 0}, "9600,N,8,1,N"},
        {{9600, 5, 4, 3, 0, 1}, "9600,N,8,1,X"},
        {{110, 3, 0, 2, 2, 1}, "110,M,5,2,H"},
        {{9600, 0, 3, 0, 1, 0}, "9600,N,8,1,"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPortSetting(c.settings), c.text);
    }
}

} // namespace

namespace {

// Every combination the dialog's lists can make reads back as itself.
TEST(PortSettingString, EveryListCombinationReadsBack) {
    const int bauds[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                         19200, 38400, 56000, 57600, 115200, 128000, 256000};
    // Only pairs that have a letter of their own can make the round trip. The pair {2, 1} would be
    // written as H, which reads back as {2, 0}.
    const std::pair<int, int> flows[] = {{0, 0}, {0, 1}, {2, 0}}; // hardware, xon/xoff
    for (const int baud : bauds) {
        for (int parity = 0; parity < 5; ++parity) {
            for (int dataBits = 0; dataBits < 4; ++dataBits) {
                for (int stopBits = 0; stopBits < 3; ++stopBits) {
                    for (const auto& [hardware, xon] : flows) {
                        const ComPortSettings settings{baud,     parity,   dataBits,
                                                       stopBits, hardware, xon};
                        const CString text = FormatPortSetting(settings);
                        // The loops make 15 x 5 x 4 x 3 x 3 = 2700 combinations; ASSERT stops at
                        // the first mismatch instead of reporting each one.
                        ASSERT_EQ(ParsePortSetting(text), settings) << text;
                    }
                }
            }
        }
    }
}

} // namespace
