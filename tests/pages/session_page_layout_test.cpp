// The session pages as a person sees them, in every state that changes what
// they show: each shown control lies inside the page, its text fits its cells
// with the marks drawn around it, and no two shown controls cover each other
// (a group box holds the controls inside its frame).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ConnectionSettings.h"
#include "support/WizardPageTest.h"

namespace pages_test {
namespace {

// Cell counts become pixels through this width, so ten cells need a control 70 pixels wide.
constexpr int kCellWidth = 7; // pixels

// The cells a control's own marks take besides its text: "[x] ", "( ) ",
// "[ ... ]", a group box's corner and blank before and after its caption.
int MarkCells(CWnd& control) {
    // Classes other than Button add nothing, so a static control is measured by its text alone.
    if (control.GetClassName() != "Button") {
        return 0;
    }
    // The button type is one number held in the low style bits, not a set of flags, so it has to
    // be masked out before it is compared.
    switch (control.GetStyle() & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_GROUPBOX:
    case BS_AUTOCHECKBOX:
    case BS_AUTORADIOBUTTON:
        return 4;
    default:
        return 0;
    }
}

// Characters on the screen: "&" marks the mnemonic, "&&" is a plain "&".
int ShownLength(const CString& text) {
    int length = 0;
    // A "&" that has a byte after it is skipped and that byte is looked at instead: "&Next" gives
    // 4 and "A&&B" gives 3. A lone "&" at the end has nothing to mark and counts as itself.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so a character counts
        // once however many bytes it takes: C3 A9 adds 1, not 2.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++length;
        }
    }
    return length;
}

bool IsGroupBox(CWnd& control) {
    return control.GetClassName() == "Button" && (control.GetStyle() & BS_TYPEMASK) == BS_GROUPBOX;
}

// Shared edges count as inside, so a control may fill its container exactly.
bool Contains(const CRect& outer, const CRect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Works in two passes: the first checks each shown child by itself and collects it, the second
// compares the collected controls in pairs. The EXPECT macros let it go on after a failure, so one
// run reports every fault of a page.
void ExpectReadableLayout(CWnd& page) {
    struct Shown {
        CWnd* control;
        CRect rect;
    };
    CRect area;
    page.GetClientRect(&area);
    std::vector<Shown> shown;
    for (CWnd* child = page.GetWindow(GW_CHILD); child != nullptr;
         child = child->GetWindow(GW_HWNDNEXT)) {
        // Reads the child's own style bit, which does not depend on whether the page itself is on
        // the screen. Hidden controls may share a place with shown ones, so they are left out of
        // both passes.
        if ((child->GetStyle() & WS_VISIBLE) == 0) {
            continue;
        }
        CRect rect;
        child->GetWindowRect(&rect);
        // GetWindowRect answers in screen coordinates. Without this step the rectangle could not
        // be compared with the page's client area.
        page.ScreenToClient(&rect);
        const int id = child->GetDlgCtrlID();
        EXPECT_TRUE(Contains(area, rect)) << "control " << id << " outside the page";
        if (child->GetClassName() == "Static" || child->GetClassName() == "Button") {
            const CString text = child->GetWindowText();
            // A push button "&Next" needs (4 + 4) * 7 = 56 pixels.
            EXPECT_LE((ShownLength(text) + MarkCells(*child)) * kCellWidth, rect.Width())
                << "\"" << text << "\" cut off";
        }
        shown.push_back({child, rect});
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Starting after i visits each pair once and never compares a control with itself.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            CRect overlap;
            // IntersectRect is false for an empty intersection, so controls that merely touch, one
            // ending at 70 and the next starting there, do not overlap.
            if (!overlap.IntersectRect(a.rect, b.rect)) {
                continue;
            }
            // Either control of the pair may be the group box, as their order in the child list is
            // not fixed. A control that crosses the frame is not contained and fails.
            const bool framed = (IsGroupBox(*a.control) && Contains(a.rect, b.rect)) ||
                                (IsGroupBox(*b.control) && Contains(b.rect, a.rect));
            EXPECT_TRUE(framed) << "controls " << a.control->GetDlgCtrlID() << " \""
                                << a.control->GetWindowText() << "\" and "
                                << b.control->GetDlgCtrlID() << " \"" << b.control->GetWindowText()
                                << "\" overlap";
        }
    }
}

class SessionPageLayoutTest : public WizardPageTest {};

TEST_F(SessionPageLayoutTest, EveryStateReadsCleanly) {
    // Two names share 1018 because control IDs need to be unique only within a page: kPrinter is
    // looked up on the first page, kSerial on Connection Type.
    enum : int { kSessionType = 1021, kPrinter = 1018, kSerial = 1018 };
    // The session chosen on the first page, which the later pages follow.
    const struct {
        const char* state;
        int page;
        int sessionType;
        bool printer;
        bool dbcs;
        bool serial;
    } cases[] = {
        {"TN5250 display", kConnectionInfo, 0, false, false, false},
        {"TN5250 printer", kConnectionInfo, 0, true, false, false},
        {"TN3270 display", kConnectionInfo, 1, false, false, false},
        {"TN3270 printer", kConnectionInfo, 1, true, false, false},
        {"ASCII", kConnectionInfo, 2, false, false, false},
        {"TCP/IP", kConnectionType, 2, false, false, false},
        {"serial", kConnectionType, 2, false, false, true},
        {"TN5250 display", kHostSettings, 0, false, false, false},
        {"TN5250 printer", kHostSettings, 0, true, false, false},
        {"double-byte TN5250 printer", kHostSettings, 0, true, true, false},
        {"TN3270 display", kHostSettings, 1, false, false, false},
        {"TN3270 printer", kHostSettings, 1, true, false, false},
        {"ASCII", kHostSettings, 2, false, false, false},
        {"TN5250 printer", kHostPrintTransform, 0, true, false, false},
        {"serial line", kSerialSettings, 2, false, false, true},
        {"TN5250 display", kKeyboardSettings, 0, false, false, false},
        {"TN3270 display", kLpdSettings, 1, false, false, false},
    };
    for (const auto& c : cases) {
        // Each case gets a new sheet, so no choice carries over from the case before.
        auto sheet = MakeSheet();
        Run(*sheet, {Call([&] {
            CWnd& page = sheet->GetSettingsPage(c.page);
            SCOPED_TRACE(page.GetWindowText() + ", " + c.state);
            CWnd& first = sheet->GetSettingsPage(kConnectionInfo);
            ChooseItem(first, kSessionType, c.sessionType);
            if (c.printer) {
                Click(first, kPrinter);
            }
            // This flag is written straight into the settings, before the page under test is
            // entered.
            sheet->GetSettings().m_bDbcs = c.dbcs;
            if (c.serial) {
                CWnd& type = sheet->GetSettingsPage(kConnectionType);
                // A disabled window takes no mouse input, so the button is enabled ahead of the
                // click.
                Item(type, kSerial).EnableWindow(TRUE);
                Click(type, kSerial);
            }
            // The page is entered only after all choices are made, and measured after that. A
            // failed ASSERT leaves just this lambda, so the remaining cases still run.
            ASSERT_TRUE(GoToPage(*sheet, c.page));
            ExpectReadableLayout(page);
        })});
    }
}

} // namespace
} // namespace pages_test
