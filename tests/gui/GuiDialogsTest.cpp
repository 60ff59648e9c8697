// Every dialog of the wizard drawn off screen by the graphical back end, each
// written to a PNG picture in the build folder (gui-pictures/), and checked as
// a person would read it at the dialog font: every shown control lies inside
// its dialog, no two shown controls cover each other (a group box holds the
// controls inside its frame), and every text fits its control, measured with
// the font that draws it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/GuiSession.h"
#include "host/manager/ManagerDialog.h"
#include "host/manager/ManagerTemplate.h"
#include "platform/Desktop.h"
#include "platform/DialogTemplate.h"
#include "platform/GdiObjects.h"
#include "platform/ListViewPixels.h"
#include "platform/MessageBox.h"
#include "platform/ResourceSet.h"
#include "platform/Resources.h"
#include "platform/ScreenComposer.h"
#include "platform/UiSession.h"
#include "platform/backends/GuiBackend.h"
#include "platform/backends/GuiControls.h"
#include "printer/ComPortDlg.h"
#include "shell/WizardSheet.h"
#include "support/MemoryRegistryHost.h"
#include "xlate/TranslationTableDlg.h"

namespace {

// A button's type is a number in the low bits of its style, not a set of flags, so the bits are
// masked and compared whole. BS_PUSHBUTTON is 0, which no test for a set bit could find.
bool IsButtonOfType(HWND w, DWORD type) {
    return w->className == "Button" && (w->style & BS_TYPEMASK) == type;
}

bool IsGroupBox(HWND w) {
    return IsButtonOfType(w, BS_GROUPBOX);
}

// Edges may coincide: a control flush with the border counts as inside, and a rectangle contains
// itself.
bool Contains(const CRect& outer, const CRect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

std::vector<std::string> ComboItems(HWND w) {
    std::vector<std::string> items;
    const auto count = static_cast<int>(wintree::Send(w, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXTLEN leaves out the terminating zero and gives a negative number on error.
        // The buffer gets one byte more than the length, and an error still yields a buffer of one
        // zero byte, hence an empty item.
        const auto length = static_cast<int>(wintree::Send(w, CB_GETLBTEXTLEN, i, 0));
        std::vector<char> buffer(static_cast<size_t>(std::max(0, length)) + 1, '\0');
        wintree::Send(w, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
        // The string is built up to the first zero byte, so the terminator does not become part of
        // the text that is measured later.
        items.emplace_back(buffer.data());
    }
    return items;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char ch : text) {
        // Only spaces and line ends part words; a tab stays inside its word. Runs of separators
        // give no empty words: "a  b\r\n" becomes "a" and "b".
        if (ch == ' ' || ch == '\n' || ch == '\r') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word.push_back(ch);
        }
    }
    // The last word has no separator after it to push it, so it is added here.
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// The texts of one control that do not fit it, each with the reason.
std::vector<std::string> TextsThatDoNotFit(GuiDevice& device, HWND w) {
    GuiFonts& fonts = device.Fonts();
    // A control with no font of its own is measured with the default GUI font.
    const CFont* font = w->font != nullptr ? w->font : GetDefaultGuiFont();
    const gui::ControlMetrics m = gui::MetricsFor(fonts, font, device.Scale());
    const PixelFontMetrics fm = fonts.Metrics(font);
    // Only the width and height matter below, so the control's rectangle is moved to the origin.
    const CRect r(CPoint(0, 0), w->rect.Size());
    std::vector<std::string> problems;
    // Adds a problem only when the text is wider than its room; an exact fit passes. Nothing stops
    // at the first problem, so one control can report several texts.
    const auto need = [&](const std::string& text, int width, int room) {
        if (width > room) {
            std::ostringstream out;
            out << "\"" << text << "\" needs " << width << " pixels across, has " << room;
            problems.push_back(out.str());
        }
    };
    // An empty static control may be lower than a line of text, since it has none to show. Other
    // classes are held to the line height even when empty, as an edit box has to show what is
    // typed later.
    if (fm.height > r.Height() && (w->className != "Static" || !w->text.empty())) {
        std::ostringstream out;
        out << "a line of text is " << fm.height << " pixels high, the control " << r.Height();
        problems.push_back(out.str());
    }
    // The class decides how the width is measured. A class with no branch below, such as Edit or
    // LiteGrid, gets only the line height test above.
    if (w->className == "Button") {
        const gui::LabelLine label = gui::StripLabel(w->text, true);
        const int width = fonts.Extent(font, label.text).cx;
        if (IsGroupBox(w)) {
            // A group box's label has ten pixels less than the box: one 100 pixels wide leaves 90
            // for the text.
            need(label.text, width, r.Width() - 8 - 2);
        } else if (IsButtonOfType(w, BS_PUSHBUTTON) || IsButtonOfType(w, BS_DEFPUSHBUTTON)) {
            // The default frame, the edge and a pixel of air on each side.
            need(label.text, width, r.Width() - 2 * 4);
        } else {
            // Check boxes, radio buttons and the remaining button types lose the width of the box
            // and the gap after it. Both come from the control metrics for this font and scale, so
            // the room follows the density.
            need(label.text, width, r.Width() - m.checkBox - m.textGap - 1);
        }
    } else if (w->className == "Static" && (w->style & SS_TYPEMASK) != SS_BITMAP) {
        // Without SS_NOPREFIX an ampersand marks the access key and is not itself shown, so it
        // must not be counted in the width.
        const bool prefix = (w->style & SS_NOPREFIX) == 0;
        const DWORD type = w->style & SS_TYPEMASK;
        // Left, centred and right aligned statics break their text between words; the other types
        // are measured without word wrapping.
        const bool wrap = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
        if (wrap) {
            // Wrapping cannot help a single word that is wider than the control, so each word is
            // also measured alone, apart from the lines that WrapLabel makes.
            for (const std::string& word : Words(w->text)) {
                const std::string shown = gui::StripLabel(word, prefix).text;
                need(shown, fonts.Extent(font, shown).cx, r.Width());
            }
        }
        const std::vector<gui::LabelLine> lines =
            gui::WrapLabel(fonts, font, w->text, r.Width(), prefix, wrap);
        for (const gui::LabelLine& line : lines) {
            need(line.text, fonts.Extent(font, line.text).cx, r.Width());
        }
        // The external leading lies between lines and not after the last one. Three lines of
        // height 13 with a leading of 2 take 3 * 15 - 2 = 43 pixels.
        const int height =
            static_cast<int>(lines.size()) * (fm.height + fm.externalLeading) - fm.externalLeading;
        if (!w->text.empty() && height > r.Height()) {
            std::ostringstream out;
            out << "\"" << w->text << "\" takes " << lines.size() << " lines, " << height
                << " pixels down, has " << r.Height();
            problems.push_back(out.str());
        }
    } else if (w->className == "ListView") {
        // Every heading and every item's text within its column, between the pads.
        const ListViewState& state = ListViewStateOf(w);
        // The rows are laid out first because the column layout takes them as input.
        const ListViewRows rows = LayOutListViewRows(w, device, state);
        const std::vector<ListViewColumnSpan> spans = LayOutListViewColumns(w, device, state, rows);
        const int pad = ListViewTextPad(device, font);
        if (rows.rowHeight < fm.height || rows.header < fm.height) {
            problems.push_back("a row is lower than a line of text");
        }
        for (size_t c = 0; c < spans.size(); ++c) {
            // The pad is taken off on both sides: a column 100 pixels wide with a pad of 6 leaves
            // 88 for the text.
            const int room = spans[c].right - spans[c].left - 2 * pad;
            need(state.columns[c].heading, fonts.Extent(font, state.columns[c].heading).cx, room);
            for (const ListViewItem& item : state.items) {
                // An item may hold fewer texts than there are columns; the cells it lacks have
                // nothing to measure.
                if (c < item.texts.size()) {
                    need(item.texts[c], fonts.Extent(font, item.texts[c]).cx, room);
                }
            }
        }
    } else if (w->className == "ComboBox") {
        // The closed box shows the chosen item beside the arrow button; the
        // dropped list is as wide as the box unless it was made wider.
        const int dropped = static_cast<int>(wintree::Send(w, CB_GETDROPPEDWIDTH, 0, 0));
        // The room is the larger of the two places an item can appear in. With a box and list 100
        // pixels wide and an arrow of 17, the closed box leaves 75 and the list 94, so items are
        // held to 94.
        const int room = std::max(r.Width() - 4 - m.arrowWidth - 4, dropped - 2 - 4);
        for (const std::string& item : ComboItems(w)) {
            need(item, fonts.Extent(font, item).cx, room);
        }
    }
    return problems;
}

// The checks of one dialog or page: each shown child inside the client area,
// no two overlapping, every text fitting.
void ExpectReadable(GuiDevice& device, HWND container, const std::string& name) {
    SCOPED_TRACE(name);
    // Child rectangles are relative to the container's client area, so the area to compare them
    // with starts at 0, 0.
    const CRect area(CPoint(0, 0), container->ClientSize());
    std::vector<HWND> shown;
    // Only direct children are looked at. The controls of a wizard page therefore need a call with
    // the page as container, besides the one for the frame.
    for (HWND child : container->children) {
        // ComboLBox is the drop-down list of a combo box. It is left out because it lies over
        // other controls by design when it opens.
        if ((child->style & WS_VISIBLE) != 0 && child->className != "ComboLBox") {
            shown.push_back(child);
        }
    }
    for (HWND w : shown) {
        const std::string id = "control " + std::to_string(static_cast<int>(w->id)) + " (" +
                               w->className + " \"" + w->text + "\")";
        EXPECT_TRUE(Contains(area, w->rect)) << id << " leaves the dialog";
        for (const std::string& problem : TextsThatDoNotFit(device, w)) {
            ADD_FAILURE() << id << ": " << problem;
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 takes each pair once and never sets a control against itself.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            HWND a = shown[i];
            HWND b = shown[j];
            CRect both;
            // Rectangles that merely touch have an empty intersection and do not count as
            // overlapping: one ending at x = 10 and one starting there pass.
            if (!both.IntersectRect(a->rect, b->rect)) {
                continue;
            }
            // A group box excuses an overlap only when it holds the other control entirely. A
            // control that crosses the frame is still reported, as are two overlapping controls of
            // which neither is a group box.
            const bool framed = (IsGroupBox(a) && Contains(a->rect, b->rect)) ||
                                (IsGroupBox(b) && Contains(b->rect, a->rect));
            EXPECT_TRUE(framed) << "controls " << static_cast<int>(a->id) << " and "
                                << static_cast<int>(b->id) << " overlap";
        }
    }
}

// Whether the control's rectangle shows anything but its background colour.
bool HasInk(GuiDevice& device, HWND w) {
    // The canvas belongs to the top level window, so the control's screen position is made
    // relative to that window's origin. A control at 130, 90 on the screen in a window at 100, 50
    // is read from 30, 40. This reads the canvas as it stands, so the tests call gui.Save before
    // it.
    HWND top = w->TopLevel();
    GuiCanvas* canvas = device.Find(top);
    if (canvas == nullptr) {
        return false;
    }
    CRect r = w->WindowScreenRect();
    const CPoint origin = top->WindowScreenOrigin();
    r.OffsetRect(-origin.x, -origin.y);
    // The middle of the top edge serves as the background sample. One pixel of another colour
    // anywhere in the rectangle is enough to count as ink, and a rectangle of a single colour has
    // none.
    const COLORREF background = canvas->PixelAt(r.left + r.Width() / 2, r.top);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (canvas->PixelAt(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

void ExpectDrawn(GuiDevice& device, HWND container, const std::string& name) {
    SCOPED_TRACE(name);
    for (HWND child : container->children) {
        // Edit boxes, combo boxes and the grid must draw something even without text. Any other
        // control with an empty text may rightly be blank and is passed over.
        const bool labelled = !child->text.empty() || child->className == "Edit" ||
                              child->className == "ComboBox" || child->className == "LiteGrid";
        if ((child->style & WS_VISIBLE) != 0 && labelled) {
            EXPECT_TRUE(HasInk(device, child))
                << "control " << static_cast<int>(child->id) << " draws nothing";
        }
    }
}

TEST(GuiDialogs, TheFrameAndEveryPageAreReadableAtTheDialogFont) {
    MemoryRegistryHost host;
    // Declared before the session and the sheet, and so destroyed after both: the registry host
    // stays in place for the sheet's whole life.
    const ScopedRegistryHost scoped(host);
    GuiSession gui;
    CWizardSheet sheet(0, WizardMode::New, "", nullptr);
    // DoModal does not return until the dialog ends, so the checks are queued beforehand and run
    // while it is open. The call must finish with EndDialog to let DoModal return. The same
    // pattern serves the other dialog tests below.
    gui.Backend().QueueCall([&] {
        HWND frame = sheet.m_hWnd;
        // The frame's client area is its template's size through the font's base units.
        const CSize base = gui.Device().BaseUnits();
        const DialogTemplate* t = FindDialogTemplate(148);
        ASSERT_NE(t, nullptr);
        const CSize client = frame->ClientSize();
        // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
        // base height, here rounded to the nearest pixel. 25 units at a base of 7 are 43.75, and
        // (350 + 4) / 8 gives 44; 15 units at a base of 13 are 24.375, and (390 + 8) / 16 gives
        // 24.
        EXPECT_EQ(client.cx, (t->cx * base.cx * 2 + 4) / 8);
        EXPECT_EQ(client.cy, (t->cy * base.cy * 2 + 8) / 16);
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            // Exactly one page is shown at a time, so the picture and the pixel checks see page i
            // without another page over it.
            for (int j = 0; j < sheet.GetPageCount(); ++j) {
                sheet.GetPage(j)->ShowWindow(i == j ? SW_SHOW : SW_HIDE);
            }
            CWizardPage* page = sheet.GetPage(i);
            // The template number in the name gives each page its own picture and names the page
            // in failure messages.
            const std::string name = "wizard-page-" + std::to_string(page->GetTemplateId());
            gui.Save(frame, name);
            ExpectReadable(gui.Device(), frame, name + " frame");
            ExpectReadable(gui.Device(), page->m_hWnd, name);
            ExpectDrawn(gui.Device(), page->m_hWnd, name);
            ExpectDrawn(gui.Device(), frame, name + " frame");
        }
        sheet.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
}

TEST(GuiDialogs, TheTranslationTableComPortAndOtherDialogsAreReadable) {
    struct Case {
        std::string name;
        // A function instead of a finished dialog, so that each dialog is made after its own
        // GuiSession exists and is destroyed before it.
        std::function<std::unique_ptr<CDialog>()> make;
    };
    const Case cases[] = {
        {"translation-table", [] { return std::make_unique<CTranslationTableDlg>(FALSE); }},
        {"translation-table-codes-only",
         [] { return std::make_unique<CTranslationTableDlg>(TRUE); }},
        {"com-port", [] { return std::make_unique<CComPortDlg>(); }},
        {"dialog-147", [] { return std::make_unique<CDialog>(147); }},
    };
    for (const Case& c : cases) {
        GuiSession gui;
        std::unique_ptr<CDialog> dialog = c.make();
        gui.Backend().QueueCall([&] {
            gui.Save(dialog->m_hWnd, c.name);
            ExpectReadable(gui.Device(), dialog->m_hWnd, c.name);
            ExpectDrawn(gui.Device(), dialog->m_hWnd, c.name);
            dialog->EndDialog(IDCANCEL);
        });
        // IDCANCEL is what the queued call hands to EndDialog; another result means that the
        // dialog ended in some other way.
        EXPECT_EQ(dialog->DoModal(), IDCANCEL) << c.name;
    }
}

TEST(GuiDialogs, TheConnectionManagerIsReadable) {
    // The manager's resources are registered before the dialog is built, and by the order of
    // declaration they are released only after it is gone.
    const CResourceRegistration resources(qorvel::host::ManagerResources());
    qorvel::host::CManagerDialog::Services services;
    // Fixed connections take the place of stored ones. Their texts matter, because the list view
    // check measures every cell against its column.
    services.load = [] {
        std::vector<qorvel::host::ManagedConnection> list(2);
        list[0].summary = {"Main", false, "192.168.10.20", "23", "TN5250 display", true};
        list[1].summary = {"Printer 1", true, "as400.example.com", "23", "TN5250 printer", true};
        return list;
    };
    // Returns an empty optional and starts nothing.
    services.run = [](const std::string&, bool) { return std::optional<std::string>(); };
    GuiSession gui;
    qorvel::host::CManagerDialog dialog(services);
    gui.Backend().QueueCall([&] {
        gui.Save(dialog.m_hWnd, "manager");
        ExpectReadable(gui.Device(), dialog.m_hWnd, "manager");
        ExpectDrawn(gui.Device(), dialog.m_hWnd, "manager");
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

TEST(GuiDialogs, MessageBoxesAreReadable) {
    // The presenter is emptied first because the checks need a box that exists as a window on the
    // desktop.
    SetMessageBoxPresenter({});
    const std::string texts[] = {
        LoadStringResource(8),
        LoadStringResource(13),
        "Connection name required!",
    };
    int n = 0;
    for (const std::string& text : texts) {
        GuiSession gui;
        const std::string name = "message-box-" + std::to_string(++n);
        gui.Backend().QueueCall([&] {
            // MessageBox gives its caller no window to look at, so the open box is found as the
            // innermost modal window.
            HWND box = Desktop::Get().InnermostModal();
            ASSERT_NE(box, nullptr);
            gui.Save(box, name);
            ExpectReadable(gui.Device(), box, name);
            ExpectDrawn(gui.Device(), box, name);
        });
        MessageBox(nullptr, text, "Qorvel", MB_OK | MB_ICONEXCLAMATION);
    }
}

// A click in an edit box puts the caret in the gap between characters nearest
// to it, as the font lays the text out (not at a fixed width a character).
TEST(GuiDialogs, AClickInAnEditPutsTheCaretInTheNearestGap) {
    GuiSession gui;
    CDialog dialog(130);
    gui.Backend().QueueCall([&] {
        CWnd* edit = dialog.GetDlgItem(1013);
        ASSERT_NE(edit, nullptr);
        // The text mixes a wide W with narrow letters, so a caret placed by an average character
        // width would miss some of the expected gaps.
        edit->SetWindowText("Wim ll");
        GuiFonts& fonts = gui.Device().Fonts();
        const CFont* font = edit->m_hWnd->font;
        const gui::ControlMetrics m = gui::MetricsFor(fonts, font, 1.0);
        const int left = 2 + m.editMargin; // the sunken border, then the margin
        // The x of the gap that follows the given text, counted from the control's left edge:
        // at("W") is gap 1, between W and i.
        const auto at = [&](const char* before) { return left + fonts.Extent(font, before).cx; };
        const struct {
            int x;
            // The number of characters before the caret, from 0 before the W to 6 after the last
            // l. A click one pixel past the gap after "Wi" must give 2, not 3.
            int caret;
        } cases[] = {
            {0, 0},
            {at("W") - 2, 1},       // just before the gap after the wide W
            {at("W") + 1, 1},       // just after it
            {at("Wi") + 1, 2},      // after the narrow i
            {at("Wim l") - 1, 5},   // before the last l
            {at("Wim ll") + 40, 6}, // beyond the text
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.x);
            edit->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 4));
            DWORD from = 0;
            DWORD to = 0;
            // EM_GETSEL writes both ends of the selection through the pointers. Equal ends mean a
            // bare caret, so the checks below also show that the click selected nothing.
            edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                              reinterpret_cast<LPARAM>(&to));
            EXPECT_EQ(from, static_cast<DWORD>(c.caret));
            EXPECT_EQ(to, static_cast<DWORD>(c.caret));
        }
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

// The look that tells states apart, read from the pixels: the default button's
// dark frame, a checked box's mark, the focus, and grey for disabled labels.
TEST(GuiDialogs, StatesShowInThePixels) {
    GuiSession gui;
    CComPortDlg dialog;
    gui.Backend().QueueCall([&] {
        HWND ok = dialog.GetDlgItem(IDOK)->m_hWnd;
        gui.Save(dialog.m_hWnd, "com-port-states");
        GuiCanvas* canvas = gui.Device().Find(dialog.m_hWnd);
        ASSERT_NE(canvas, nullptr);
        const CPoint at = ok->WindowScreenOrigin();
        const CPoint top = dialog.m_hWnd->WindowScreenOrigin();
        // The button's place on the canvas, which starts at the dialog's own top left corner and
        // not at the screen's.
        const CPoint origin(at.x - top.x, at.y - top.y);
        EXPECT_EQ(canvas->PixelAt(origin.x, origin.y), GetSysColor(COLOR_WINDOWFRAME))
            << "the default button wears a dark frame";
        dialog.GetDlgItem(IDOK)->EnableWindow(FALSE);
        // Saved again after the button is disabled and before the pixels are read, since the
        // search below is about the new state.
        gui.Save(dialog.m_hWnd, "com-port-ok-disabled");
        bool grey = false;
        // The size comes from the button's rectangle but the position from origin: the rectangle
        // is in client coordinates, the canvas in those of the whole window.
        const CRect r(origin, ok->rect.Size());
        for (int y = r.top; y < r.bottom && !grey; ++y) {
            for (int x = r.left; x < r.right && !grey; ++x) {
                // Only an exact match with the system colour counts, and one such pixel ends both
                // loops.
                grey = canvas->PixelAt(x, y) == GetSysColor(COLOR_GRAYTEXT);
            }
        }
        EXPECT_TRUE(grey) << "a disabled button's label is grey";
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

} // namespace

namespace {

// The screen changes size while a dialog is open: the dialog keeps its size
// and stays centred on the new screen, or at its top left corner when the
// screen is smaller than the dialog.
TEST(GuiDialogs, ADialogStaysCentredWhenTheScreenChangesSize) {
    GuiSession gui;
    CComPortDlg dialog;
    struct Case {
        int width;
        int height;
    };
    // The sizes go up, down and finally below the dialog's own size, which reaches the corner
    // case.
    const Case cases[] = {{800, 600}, {1920, 1080}, {1024, 768}, {200, 140}};
    CSize size;
    for (const Case& c : cases) {
        // Each size takes two queued calls: this one changes the desktop and queues the resize
        // event, the next one checks the outcome once the dialog has handled it. All of them are
        // queued before DoModal starts, so each keeps its own copy of c, while size is shared to
        // carry the old size across.
        gui.Backend().QueueCall([&gui, &dialog, &size, c] {
            size = dialog.m_hWnd->rect.Size();
            gui.Backend().SetDesktopSize(c.width, c.height);
            InputEvent resize;
            resize.kind = InputEvent::Kind::Resize;
            gui.Backend().QueueEvent(resize);
        });
        gui.Backend().QueueCall([&gui, &dialog, &size, c] {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
            const CRect desk = Desktop::Get().DesktopWindow()->rect;
            const CRect r = dialog.m_hWnd->rect;
            EXPECT_EQ(r.Size(), size) << "the dialog keeps its size";
            if (size.cx <= desk.Width() && size.cy <= desk.Height()) {
                // The sums of the edges are twice the centres, which avoids halving odd numbers; a
                // difference of 2 is one pixel of centre. A dialog 201 pixels wide on a screen of
                // 800 may sit at 299 to 500: 799 against 800.
                EXPECT_LE(std::abs((r.left + r.right) - (desk.left + desk.right)), 2);
                EXPECT_LE(std::abs((r.top + r.bottom) - (desk.top + desk.bottom)), 2);
            } else {
                // Being too large in one direction alone is enough to put the dialog at the corner
                // in both.
                EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
            }
            gui.Save(dialog.m_hWnd, "com-port-on-" + std::to_string(c.width));
            GuiCanvas* canvas = gui.Device().Find(dialog.m_hWnd);
            ASSERT_NE(canvas, nullptr);
            // The canvas must keep matching the dialog, not the new screen.
            EXPECT_EQ(CSize(canvas->Width(), canvas->Height()), size);
        });
    }
    // Queued last, so the dialog closes only after the checks for every size.
    gui.Backend().QueueCall([&dialog] { dialog.EndDialog(IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The rectangles of a dialog's controls, in its client area.
std::vector<CRect> ControlRects(HWND dialog) {
    // The rectangles come in child order and include hidden controls, so the same index means the
    // same control in two instances of one dialog.
    std::vector<CRect> rects;
    for (HWND child : dialog->children) {
        rects.push_back(child->rect);
    }
    return rects;
}

// On a display of twice the density every dialog is twice as large, each
// control in its place at twice its size, and every text still fits.
TEST(GuiDialogs, AtTwiceTheDensityDialogsAreTwiceAsLargeAndStillReadable) {
    const CResourceRegistration resources(qorvel::host::ManagerResources());
    struct Case {
        std::string name;
        std::function<std::unique_ptr<CDialog>()> make;
    };
    const Case cases[] = {
        {"translation-table", [] { return std::make_unique<CTranslationTableDlg>(FALSE); }},
        {"com-port", [] { return std::make_unique<CComPortDlg>(); }},
        {"manager",
         [] {
             qorvel::host::CManagerDialog::Services services;
             services.load = [] {
                 std::vector<qorvel::host::ManagedConnection> list(1);
                 list[0].summary = {"Main",           false, "as400.example.com", "23",
                                    "TN5250 display", true};
                 return list;
             };
             services.run = [](const std::string&, bool) { return std::optional<std::string>(); };
             return std::make_unique<qorvel::host::CManagerDialog>(services);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept outside the loop over the scales: the pass at 1.0 fills both, the pass at 2.0
        // compares with them. The scales must stay in that order.
        CSize single;
        std::vector<CRect> singleRects;
        for (const double scale : {1.0, 2.0}) {
            GuiSession gui(scale);
            std::unique_ptr<CDialog> dialog = c.make();
            gui.Backend().QueueCall([&] {
                HWND hwnd = dialog->m_hWnd;
                if (scale == 1.0) {
                    single = hwnd->ClientSize();
                    singleRects = ControlRects(hwnd);
                    dialog->EndDialog(IDCANCEL);
                    return;
                }
                gui.Save(hwnd, c.name + "-x2");
                // Dialog units round to whole pixels at each density: a pixel or two apart.
                const CSize client = hwnd->ClientSize();
                // Rounding happens separately at each density. 26 units at a base of 7 give 46
                // pixels and at a base of 14 give 91, one short of twice 46.
                EXPECT_NEAR(client.cx, 2 * single.cx, 2);
                EXPECT_NEAR(client.cy, 2 * single.cy, 2);
                const std::vector<CRect> rects = ControlRects(hwnd);
                // The counts must agree before the loop uses one index for both lists.
                ASSERT_EQ(rects.size(), singleRects.size());
                for (size_t i = 0; i < rects.size(); ++i) {
                    SCOPED_TRACE("control " + std::to_string(hwnd->children[i]->id));
                    EXPECT_NEAR(rects[i].left, 2 * singleRects[i].left, 2);
                    EXPECT_NEAR(rects[i].top, 2 * singleRects[i].top, 2);
                    // The grid sizes itself to its cells, whose air is whole pixels.
                    if (hwnd->children[i]->className == "LiteGrid") {
                        // Only the grid's size is exempt; its position has been checked above.
                        continue;
                    }
                    EXPECT_NEAR(rects[i].Width(), 2 * singleRects[i].Width(), 2);
                    EXPECT_NEAR(rects[i].Height(), 2 * singleRects[i].Height(), 2);
                }
                ExpectReadable(gui.Device(), hwnd, c.name + " at twice the density");
                ExpectDrawn(gui.Device(), hwnd, c.name + " at twice the density");
                dialog->EndDialog(IDCANCEL);
            });
            dialog->DoModal();
        }
    }
}

} // namespace

namespace {

// Two sets of fonts at once (a session's and one of a test): the one that
// goes first leaves the other measuring, and the other goes without harm.
TEST(GuiDialogs, OneSetOfFontsGoingLeavesTheOthersWorking) {
    CFont small;
    // CreatePointFont takes tenths of a point, so this is 10 point and the large font below 14
    // point.
    small.CreatePointFont(100, "Tahoma");
    CFont large;
    large.CreatePointFont(140, "Tahoma");
    GuiFonts outer(1.0);
    const CSize before = outer.Extent(&small, "Main");
    // A failed font could measure 0 each time and make the later comparisons of equal sizes pass
    // without meaning, so a real width is required first.
    ASSERT_GT(before.cx, 0) << outer.Error();
    {
        // The inner set lives only in this block. Its end is the event under test: the outer set
        // must measure the same afterwards.
        GuiFonts inner(1.0);
        EXPECT_EQ(inner.Extent(&small, "Main"), before);
    }
    EXPECT_EQ(outer.Extent(&small, "Main"), before);
    // The large font is first measured after the inner set is gone, so this shows that the outer
    // set can still take on a new font and not just reuse one it already has.
    EXPECT_GT(outer.Extent(&large, "Main").cx, before.cx) << "a font opened afterwards";
}

} // namespace
