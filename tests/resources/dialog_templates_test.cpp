// Every dialog template of the wizard by the rules that keep a dialog usable
// on a terminal of 80 x 24 and with the keyboard alone, table-driven over all
// templates rather than restating each control: IDs of their own, controls on
// whole character cells with room for their texts, no two controls on one
// cell (a group box frames what it holds; controls shown in place of each
// other share one spot), the resource editor's tab stops and radio groups,
// each label just before the field it names, one control a mnemonic in each
// dialog, and, once the wizard made the dialog, every control inside it and
// every control a person can use bound by the dialog's class. The order of
// each dialog's controls is checked where the dialog is tested.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "printer/ComPortDlg.h"
#include "resources/DialogTemplates.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "support/UiTestHarness.h"
#include "support/WizardPageTest.h"
#include "xlate/TranslationTableDlg.h"

namespace {

// Dialog units of one character cell.
constexpr int kCellX = 4;
constexpr int kCellY = 8;

bool IsStatic(const DialogControlTemplate& c) {
    return std::string(c.className) == "Static";
}

DWORD ButtonType(const DialogControlTemplate& c) {
    return std::string(c.className) == "Button" ? (c.style & BS_TYPEMASK) : ~DWORD{0};
}

bool IsGroupBox(const DialogControlTemplate& c) {
    return ButtonType(c) == BS_GROUPBOX;
}

bool IsRadioButton(const DialogControlTemplate& c) {
    return ButtonType(c) == BS_AUTORADIOBUTTON;
}

bool IsPicture(const DialogControlTemplate& c) {
    return IsStatic(c) && (c.style & SS_TYPEMASK) == SS_BITMAP;
}

// What a person can focus and use: everything but texts, pictures and frames.
bool TakesInput(const DialogControlTemplate& c) {
    return !IsStatic(c) && !IsGroupBox(c);
}

// One line high: the fields and buttons (a list's drop-down opens below it).
bool IsOneLine(const DialogControlTemplate& c) {
    const std::string cls = c.className;
    return cls == "Edit" || cls == "ComboBox" || (cls == "Button" && !IsGroupBox(c));
}

// The cells a control's own marks take besides its text: "[x] ", "( ) ",
// "[ ... ]", "<[ ... ]>" for the default button, a group box's corners.
int MarkCells(const DialogControlTemplate& c) {
    switch (ButtonType(c)) {
    case BS_DEFPUSHBUTTON:
        return 6;
    case BS_PUSHBUTTON:
    case BS_GROUPBOX:
    case BS_AUTOCHECKBOX:
    case BS_AUTORADIOBUTTON:
        return 4;
    default:
        return 0;
    }
}

// Characters on the screen: "&" marks the mnemonic, "&&" is a plain "&".
int ShownLength(const std::string& text) {
    int length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++length;
        }
    }
    return length;
}

std::optional<char> Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
            }
            ++i;
        }
    }
    return std::nullopt;
}

bool SameSpot(const DialogControlTemplate& a, const DialogControlTemplate& b) {
    return a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy;
}

bool Apart(const DialogControlTemplate& a, const DialogControlTemplate& b) {
    return a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + a.cy <= b.y || b.y + b.cy <= a.y;
}

bool Frames(const DialogControlTemplate& group, const DialogControlTemplate& inner) {
    return IsGroupBox(group) && inner.x >= group.x && inner.y >= group.y &&
           inner.x + inner.cx <= group.x + group.cx && inner.y + inner.cy <= group.y + group.cy;
}

std::string Describe(const DialogControlTemplate& c) {
    return "control " + std::to_string(c.id) + " \"" + c.text + "\"";
}

bool IsPage(const DialogTemplate& t) {
    return (t.style & WS_CHILD) != 0;
}

TEST(DialogTemplates, EachIsRegisteredWithACaptionAndControlIdsOfItsOwn) {
    std::set<UINT> templateIds;
    for (const DialogTemplate* t : DialogTemplates()) {
        SCOPED_TRACE("dialog " + std::to_string(t->id));
        EXPECT_TRUE(templateIds.insert(t->id).second) << "a second template with this ID";
        EXPECT_EQ(FindDialogTemplate(t->id), t);
        EXPECT_NE(std::string(t->caption), "");
        std::set<int> ids;
        for (const DialogControlTemplate& c : t->controls) {
            if (c.id != IDC_STATIC) {
                EXPECT_TRUE(ids.insert(c.id).second) << Describe(c) << ": its ID twice";
            }
        }
    }
}

// The wizard frame keeps the button height and picture of its own layout;
// the pages it holds and every other dialog are laid out in cells.
TEST(DialogTemplates, ControlsStandOnWholeCellsWithRoomForTheirTexts) {
    for (const DialogTemplate* t : DialogTemplates()) {
        SCOPED_TRACE("dialog " + std::to_string(t->id));
        for (const DialogControlTemplate& c : t->controls) {
            SCOPED_TRACE(Describe(c));
            if (t->id != IDD_WIZARD_FRAME) {
                EXPECT_EQ(c.x % kCellX, 0);
                EXPECT_EQ(c.y % kCellY, 0);
                EXPECT_EQ(c.cx % kCellX, 0);
                if (IsOneLine(c)) {
                    EXPECT_EQ(c.cy, kCellY);
                } else {
                    EXPECT_EQ(c.cy % kCellY, 0);
                }
            }
            // A hidden text without an ID of its own is never shown.
            const bool neverShown = (c.style & WS_VISIBLE) == 0 && c.id == IDC_STATIC;
            if (IsPicture(c) || neverShown) {
                continue;
            }
            // A text of several lines (a static as high as several cells)
            // wraps; everything else shows its text on one line.
            const int lines = IsStatic(c) ? std::max(1, c.cy / kCellY) : 1;
            EXPECT_LE(ShownLength(c.text) + MarkCells(c), lines * (c.cx / kCellX))
                << "the text is cut off";
        }
    }
}

TEST(DialogTemplates, NoTwoControlsCoverOneCell) {
    for (const DialogTemplate* t : DialogTemplates()) {
        SCOPED_TRACE("dialog " + std::to_string(t->id));
        for (std::size_t i = 0; i < t->controls.size(); ++i) {
            for (std::size_t j = i + 1; j < t->controls.size(); ++j) {
                const DialogControlTemplate& a = t->controls[i];
                const DialogControlTemplate& b = t->controls[j];
                const bool allowed = Apart(a, b) || Frames(a, b) || Frames(b, a) ||
                                     (SameSpot(a, b) && std::string(a.className) == b.className);
                EXPECT_TRUE(allowed) << Describe(a) << " and " << Describe(b) << " overlap";
            }
        }
    }
}

// Fields and buttons are tab stops, texts and frames are not; the first
// radio button of a group starts the group and is its tab stop, the others
// are neither, and the control after the group starts the next one.
TEST(DialogTemplates, TabStopsAndGroupsAreTheResourceEditors) {
    for (const DialogTemplate* t : DialogTemplates()) {
        SCOPED_TRACE("dialog " + std::to_string(t->id));
        const DialogControlTemplate* previous = nullptr;
        for (const DialogControlTemplate& c : t->controls) {
            SCOPED_TRACE(Describe(c));
            const bool tabStop = (c.style & WS_TABSTOP) != 0;
            const bool group = (c.style & WS_GROUP) != 0;
            const bool afterRadio = previous != nullptr && IsRadioButton(*previous);
            if (IsRadioButton(c)) {
                EXPECT_EQ(tabStop, !afterRadio);
                EXPECT_EQ(group, !afterRadio);
            } else {
                EXPECT_EQ(tabStop, TakesInput(c));
                if (afterRadio) {
                    EXPECT_TRUE(group) << "the control after a radio group starts a group";
                }
            }
            previous = &c;
        }
    }
}

// A label's mnemonic focuses the next tab stop after it, and Tab reaches a
// field right after its label: so the field a label names comes next (other
// labels shown in its place between them), right of it on its row or on the
// row just below it. A text that no field follows is a heading.
TEST(DialogTemplates, EachLabelComesJustBeforeTheFieldItNames) {
    for (const DialogTemplate* t : DialogTemplates()) {
        SCOPED_TRACE("dialog " + std::to_string(t->id));
        const auto& controls = t->controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const DialogControlTemplate& label = controls[i];
            if (!IsStatic(label) || IsPicture(label) || std::string(label.text).empty()) {
                continue;
            }
            std::size_t next = i + 1;
            while (next < controls.size() && IsStatic(controls[next]) &&
                   SameSpot(controls[next], label)) {
                ++next;
            }
            if (next == controls.size() || !TakesInput(controls[next])) {
                EXPECT_FALSE(Mnemonic(label.text).has_value())
                    << Describe(label) << ": its mnemonic names no field";
                continue;
            }
            const DialogControlTemplate& field = controls[next];
            const bool rightOfIt = field.y == label.y && field.x >= label.x + label.cx;
            const bool belowIt = field.y == label.y + label.cy;
            EXPECT_TRUE(rightOfIt || belowIt)
                << Describe(label) << " is not beside or above " << Describe(field);
        }
    }
}

// Within one dialog a mnemonic names one control (controls shown in place of
// each other aside); a page shares the keyboard with the frame around it.
// The one letter the wizard's own texts share, F on Connection Information
// ("Numeric Lock in Numeric &Field", "&Full Screen"), only moves the focus
// between its two check boxes, as the dialog manager does for a shared letter.
TEST(DialogTemplates, MnemonicsAreUniqueWithinADialog) {
    const std::pair<UINT, char> shared[] = {{IDD_CONNECTION_INFO, 'f'}};
    const DialogTemplate* frame = FindDialogTemplate(IDD_WIZARD_FRAME);
    ASSERT_NE(frame, nullptr);
    for (const DialogTemplate* t : DialogTemplates()) {
        SCOPED_TRACE("dialog " + std::to_string(t->id));
        std::vector<const DialogControlTemplate*> controls;
        for (const DialogControlTemplate& c : t->controls) {
            controls.push_back(&c);
        }
        if (IsPage(*t)) {
            for (const DialogControlTemplate& c : frame->controls) {
                controls.push_back(&c);
            }
        }
        std::map<char, const DialogControlTemplate*> owners;
        for (const DialogControlTemplate* c : controls) {
            const std::optional<char> letter = Mnemonic(c->text);
            if (!letter) {
                continue;
            }
            const auto [it, fresh] = owners.emplace(*letter, c);
            const bool known = std::find(std::begin(shared), std::end(shared),
                                         std::pair(t->id, *letter)) != std::end(shared);
            EXPECT_TRUE(fresh || known || SameSpot(*it->second, *c))
                << "&" << *letter << " of " << Describe(*c) << " and " << Describe(*it->second);
        }
    }
}

// Each message the wizard shows has its text, under an ID of its own.
TEST(DialogTemplates, TheMessagesOfTheStringTableArePresent) {
    std::set<UINT> ids;
    for (const StringTableEntry& entry : StringTable()) {
        EXPECT_TRUE(ids.insert(entry.id).second) << "string " << entry.id << " twice";
        EXPECT_NE(std::string(entry.text), "") << "string " << entry.id;
    }
    for (const UINT id :
         {IDS_NAME_REQUIRED, IDS_NAME_DUPLICATE, IDS_HOST_REQUIRED, IDS_IP_ADDRESS_INVALID,
          IDS_PORT_REQUIRED, IDS_PORT_INVALID, IDS_NAME_INVALID}) {
        EXPECT_NE(LoadStringResource(id), "") << "string " << id;
    }
}

} // namespace

namespace pages_test {
namespace {

// The controls of a dialog the wizard made: each inside the dialog's client
// area (also those the dialog moves when it starts), and each one a person
// can use, other than OK and Cancel (which the dialog manager answers),
// bound by the dialog's class, so that no control is left dead.
void ExpectMadeWell(CWnd& dialog, UINT templateId, std::set<UINT>& seen) {
    SCOPED_TRACE("dialog " + std::to_string(templateId));
    seen.insert(templateId);
    const DialogTemplate* t = FindDialogTemplate(templateId);
    ASSERT_NE(t, nullptr);
    CRect area;
    dialog.GetClientRect(&area);
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child != nullptr;
         child = child->GetWindow(GW_HWNDNEXT)) {
        CRect rect;
        child->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        EXPECT_TRUE(rect.left >= area.left && rect.top >= area.top && rect.right <= area.right &&
                    rect.bottom <= area.bottom)
            << "control " << child->GetDlgCtrlID() << " outside the dialog";
    }
    for (const DialogControlTemplate& c : t->controls) {
        if (!TakesInput(c) || c.id == IDOK || c.id == IDCANCEL) {
            continue;
        }
        CWnd* item = dialog.GetDlgItem(c.id);
        ASSERT_NE(item, nullptr) << Describe(c);
        EXPECT_NE(CWnd::FromHandlePermanent(item->m_hWnd), nullptr)
            << Describe(c) << " is bound by no control object";
    }
}

class MadeDialogsTest : public WizardPageTest {};

TEST_F(MadeDialogsTest, EveryControlInsideItsDialogAndEveryUsableOneBound) {
    std::set<UINT> seen;
    auto sheet = MakeSheet();
    Run(*sheet, {Call([&] {
        ExpectMadeWell(*sheet, IDD_WIZARD_FRAME, seen);
        for (int i = 0; i < kWizardPageCount; ++i) {
            CSettingsPage& page = sheet->GetSettingsPage(i);
            ExpectMadeWell(page, page.GetTemplateId(), seen);
        }
    })});
    for (const BOOL codesOnly : {FALSE, TRUE}) {
        UiTestHarness ui;
        CTranslationTableDlg dialog(codesOnly);
        ui.QueueCall([&] { ExpectMadeWell(dialog, IDD_TRANSLATION_TABLE, seen); });
        dialog.DoModal();
    }
    {
        UiTestHarness ui;
        CComPortDlg dialog;
        ui.QueueCall([&] { ExpectMadeWell(dialog, IDD_COM_PORT, seen); });
        dialog.DoModal();
    }
    {
        // No class of the wizard opens it; the plain dialog shows it.
        UiTestHarness ui;
        CDialog dialog(IDD_PRINTER_COMMAND_MODIFIED);
        ui.QueueCall([&] { ExpectMadeWell(dialog, IDD_PRINTER_COMMAND_MODIFIED, seen); });
        dialog.DoModal();
    }
    std::set<UINT> all;
    for (const DialogTemplate* t : DialogTemplates()) {
        all.insert(t->id);
    }
    EXPECT_EQ(seen, all) << "a template that this test does not make";
}

} // namespace
} // namespace pages_test
