// The mouse on the graphical back end, off screen: presses, moves with the
// button held and releases on the scroll bars of the translation grid and of
// the connection manager's list and of a dropped list (arrows, the track on
// either side of the thumb, the thumb dragged), and drag selection in an edit
// box (a drag, Shift and a click, a double click on a word).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/GuiSession.h"
#include "host/manager/ManagerDialog.h"
#include "host/manager/ManagerTemplate.h"
#include "platform/ComboBox.h"
#include "platform/ControlProcs.h"
#include "platform/Dialog.h"
#include "platform/GdiObjects.h"
#include "platform/ListViewPixels.h"
#include "platform/ResourceSet.h"
#include "platform/WindowScrollBars.h"
#include "platform/backends/GuiControls.h"
#include "xlate/TranslationTableDlg.h"

namespace {

// The kind is Click for a press, a move and a release alike; the button value alone tells them
// apart. The pixel flag goes with col and row, which hold screen pixels here, so callers must add
// a window's origin first.
InputEvent Mouse(InputEvent::Button button, CPoint screen, bool shift = false) {
    InputEvent event;
    event.kind = InputEvent::Kind::Click;
    event.button = button;
    event.pixel = true;
    event.col = screen.x;
    event.row = screen.y;
    event.shift = shift;
    return event;
}

// Runs the steps inside the dialog's loop, one after the other; the events a
// step queues are taken before the next step runs.
void RunSteps(GuiOffscreenBackend& backend,
              std::shared_ptr<std::vector<std::function<void()>>> steps, size_t next = 0) {
    // The chain ends here; an empty list queues nothing.
    if (next >= steps->size()) {
        return;
    }
    // The next step is queued only after the current one has run, so it stands behind the events
    // that step queued. The shared pointer is copied to keep the steps alive between calls, while
    // the backend is held by reference and must outlive the loop.
    backend.QueueCall([&backend, steps, next] {
        (*steps)[next]();
        RunSteps(backend, steps, next + 1);
    });
}

// Looks at direct children only and gives the first match, or null, which the callers assert
// against.
HWND ChildOfClass(HWND parent, const std::string& className) {
    for (HWND child : parent->children) {
        if (child->className == className) {
            return child;
        }
    }
    return nullptr;
}

// Halves are rounded down: a rectangle from 10 to 27 is 17 wide and gives 10 + 8 = 18.
CPoint Centre(const CRect& r) {
    return {r.left + r.Width() / 2, r.top + r.Height() / 2};
}

// What is done on a bar, and what it does to the position.
enum class Part { LastArrow, FirstArrow, TrackAfter, TrackBefore, ThumbToEnd, ThumbToStart };
// The two MoreThanOne values tell a page step from an arrow's single step without fixing the page
// size, which depends on how many rows or columns fit.
enum class Expect { PlusOne, MinusOne, AheadMoreThanOne, BackMoreThanOne, Max, Zero };

// The text is what a failure prints, since the same checks run for each case.
struct BarCase {
    const char* what;
    Part part;
    Expect expect;
};

// The presses, moves and releases that do the part on a bar laid out in screen pixels.
std::vector<InputEvent> EventsFor(const ScrollBarLayout& l, Part part) {
    using B = InputEvent::Button;
    // Takes a screen coordinate along the bar's length, not a distance from the track's start, and
    // centres the point across its width.
    const auto along = [&l](int offset) {
        return l.vertical ? CPoint(l.track.left + l.track.Width() / 2, offset)
                          : CPoint(offset, l.track.top + l.track.Height() / 2);
    };
    const int trackStart = l.vertical ? l.track.top : l.track.left;
    const int trackEnd = l.vertical ? l.track.bottom : l.track.right;
    const int thumbStart = l.vertical ? l.thumb.top : l.thumb.left;
    const int thumbEnd = l.vertical ? l.thumb.bottom : l.thumb.right;
    switch (part) {
    case Part::LastArrow:
        return {Mouse(B::Click, Centre(l.last))};
    case Part::FirstArrow:
        return {Mouse(B::Click, Centre(l.first))};
    case Part::TrackAfter:
        // Halfway between the thumb's end and the track's end: 60 and 100 give 80. The thumb must
        // not already be at the end, or no track is left there to press.
        return {Mouse(B::Click, along((thumbEnd + trackEnd) / 2))};
    case Part::TrackBefore:
        // Needs the thumb away from the start, which the preceding press after the thumb sees to.
        return {Mouse(B::Click, along((trackStart + thumbStart) / 2))};
    case Part::ThumbToEnd:
        // Held past the end of the bar, the thumb stays at its end.
        return {Mouse(B::Press, Centre(l.thumb)),
                Mouse(B::Move, along((trackStart + trackEnd) / 2)),
                Mouse(B::Move, along(trackEnd + 40)), Mouse(B::Release, along(trackEnd + 40))};
    case Part::ThumbToStart:
        // The release repeats the point of the last move, 40 pixels before the track, so it asks
        // for no further movement.
        return {Mouse(B::Press, Centre(l.thumb)), Mouse(B::Move, along(trackStart - 40)),
                Mouse(B::Release, along(trackStart - 40))};
    }
    // Not reached for the parts listed in the enum, which each return above.
    return {};
}

// Takes max as the highest position the bar can reach, not the number of items. The checks are
// EXPECT ones, so a failed case does not stop the steps that follow.
void ExpectMoved(const BarCase& c, int before, int after, int max) {
    SCOPED_TRACE(c.what);
    switch (c.expect) {
    case Expect::PlusOne:
        EXPECT_EQ(after, before + 1);
        break;
    case Expect::MinusOne:
        EXPECT_EQ(after, before - 1);
        break;
    // From position 1 the result must be at least 3 and no more than max.
    case Expect::AheadMoreThanOne:
        EXPECT_GT(after, before + 1);
        EXPECT_LE(after, max);
        break;
    // Can pass only if the position was 2 or more, so this case has to follow one that moved the
    // bar ahead.
    case Expect::BackMoreThanOne:
        EXPECT_LT(after, before - 1);
        EXPECT_GE(after, 0);
        break;
    case Expect::Max:
        EXPECT_EQ(after, max);
        break;
    case Expect::Zero:
        EXPECT_EQ(after, 0);
        break;
    }
}

// One after the other, each starting where the one before left the bar.
const BarCase kBarCases[] = {
    {"the last arrow", Part::LastArrow, Expect::PlusOne},
    {"the last arrow again", Part::LastArrow, Expect::PlusOne},
    {"the first arrow", Part::FirstArrow, Expect::MinusOne},
    {"the track after the thumb", Part::TrackAfter, Expect::AheadMoreThanOne},
    {"the track before the thumb", Part::TrackBefore, Expect::BackMoreThanOne},
    {"the thumb dragged past the end", Part::ThumbToEnd, Expect::Max},
    {"the thumb dragged past the start", Part::ThumbToStart, Expect::Zero},
};

TEST(GuiMouse, TheGridsScrollBarsTakeArrowsTrackAndThumb) {
    // Declared before the dialog, so it is destroyed after it.
    GuiSession gui;
    CTranslationTableDlg dialog(FALSE);
    // Filled in by the first step, once the dialog's loop runs; the later steps share it by
    // reference.
    HWND grid = nullptr;
    auto steps = std::make_shared<std::vector<std::function<void()>>>();
    // A failed ASSERT leaves only this lambda, not the test. The later steps still run, which is
    // why they check for null and why the last one still closes the dialog.
    steps->push_back([&] {
        grid = ChildOfClass(dialog.m_hWnd, "LiteGrid");
        ASSERT_NE(grid, nullptr);
        // Smaller than its rows and columns, the grid wears both bars.
        const CRect r = grid->rect;
        CWnd::FromHandle(grid)->MoveWindow(r.left, r.top, r.Width() / 2, r.Height() / 2);
        ASSERT_TRUE(grid->vscroll.Shown());
        ASSERT_TRUE(grid->hscroll.Shown());
        gui.Save(dialog.m_hWnd, "translation-grid-with-scroll-bars");
    });
    for (const int bar : {SB_VERT, SB_HORZ}) {
        // From a start of 0 the cases go 1, 2, 1, then to 3 or more, back, to max and to 0, so the
        // horizontal bar gets its own full round after the vertical one.
        for (const BarCase& c : kBarCases) {
            // Shared by the two steps of a case: the first stores the position, the second
            // compares with it. A plain local would be gone by the time they run, and bar is
            // copied for the same reason; c may stay a reference because the table is static.
            auto before = std::make_shared<int>(0);
            steps->push_back([&, bar, before] {
                if (grid == nullptr) {
                    return;
                }
                // Worked out when the step runs, not when the list is built, because the thumb has
                // moved since the case before.
                const std::optional<ScrollBarLayout> layout = scrollbars::LayoutOf(grid, bar);
                ASSERT_TRUE(layout.has_value()) << c.what;
                *before = CWnd::FromHandle(grid)->GetScrollPos(bar);
                // The events are only queued here, so their effect can be read no earlier than the
                // next step.
                for (const InputEvent& e : EventsFor(*layout, c.part)) {
                    gui.Backend().QueueEvent(e);
                }
            });
            steps->push_back([&, bar, before] {
                if (grid == nullptr) {
                    return;
                }
                SCOPED_TRACE(bar == SB_VERT ? "vertical" : "horizontal");
                int min = 0;
                int max = 0;
                CWnd::FromHandle(grid)->GetScrollRange(bar, &min, &max);
                ExpectMoved(c, *before, CWnd::FromHandle(grid)->GetScrollPos(bar), max);
            });
        }
    }
    // Ends the modal loop, so it must come last.
    steps->push_back([&] { dialog.EndDialog(IDCANCEL); });
    // Queued before DoModal, which does not return until the dialog is ended.
    RunSteps(gui.Backend(), steps);
    dialog.DoModal();
}

TEST(GuiMouse, TheManagersListScrollsByItsBarAndSelectsTheRowClicked) {
    const CResourceRegistration resources(qorvel::host::ManagerResources());
    qorvel::host::CManagerDialog::Services services;
    // Forty rows, numbered 100 to 139; with three digits throughout, text order and number order
    // agree.
    services.load = [] {
        std::vector<qorvel::host::ManagedConnection> list(40);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string n = std::to_string(100 + i);
            list[i].summary = {"Connection " + n, false, "10.0.0." + n, "23",
                               "TN5250 display",  true};
        }
        return list;
    };
    services.run = [](const std::string&, bool) { return std::optional<std::string>(); };
    GuiSession gui;
    qorvel::host::CManagerDialog dialog(services);
    HWND list = nullptr;
    // The index of the first row in view serves as the bar's position. Valid only after the first
    // step has set the list.
    const auto top = [&list] {
        return static_cast<int>(wintree::Send(list, LVM_GETTOPINDEX, 0, 0));
    };
    // The layout comes in client coordinates and is moved to the screen, where the mouse events
    // are given. It is computed afresh on each call, as the thumb moves between cases.
    const auto layout = [&] {
        const ListViewState& state = ListViewStateOf(list);
        ScrollBarLayout l = LayOutListViewBar(LayOutListViewRows(list, gui.Device(), state), state);
        const CPoint origin = list->ClientScreenOrigin();
        // The five rectangles must shift together, since EventsFor mixes track and thumb edges in
        // one sum.
        for (CRect* r : {&l.bar, &l.first, &l.last, &l.track, &l.thumb}) {
            r->OffsetRect(origin.x, origin.y);
        }
        return l;
    };
    auto steps = std::make_shared<std::vector<std::function<void()>>>();
    steps->push_back([&] {
        list = ChildOfClass(dialog.m_hWnd, "ListView");
        ASSERT_NE(list, nullptr);
        gui.Save(dialog.m_hWnd, "manager-with-many-connections");
    });
    for (const BarCase& c : kBarCases) {
        auto before = std::make_shared<int>(0);
        steps->push_back([&, before] {
            ASSERT_NE(list, nullptr);
            *before = top();
            for (const InputEvent& e : EventsFor(layout(), c.part)) {
                gui.Backend().QueueEvent(e);
            }
        });
        steps->push_back([&, before] {
            ASSERT_NE(list, nullptr);
            const int count = static_cast<int>(wintree::Send(list, LVM_GETITEMCOUNT, 0, 0));
            const int visible =
                LayOutListViewRows(list, gui.Device(), ListViewStateOf(list)).visible;
            // The last possible top row leaves the view full: 40 items with 12 visible would give
            // 28.
            ExpectMoved(c, *before, top(), count - visible);
        });
    }
    // A click on the third row in view selects the item shown there.
    steps->push_back([&] {
        ASSERT_NE(list, nullptr);
        // Gives the click a known selection to start from.
        wintree::Send(list, LVM_SETCURSEL, 20, 0);
        const ListViewRows rows = LayOutListViewRows(list, gui.Device(), ListViewStateOf(list));
        const CPoint origin = list->ClientScreenOrigin();
        gui.Backend().QueueEvent(
            Mouse(InputEvent::Button::Click,
                  CPoint(origin.x + 20,
                         origin.y + rows.header + 2 * rows.rowHeight + rows.rowHeight / 2)));
    });
    steps->push_back([&] {
        ASSERT_NE(list, nullptr);
        // Rows count from zero, so the third one in view is the top index plus two.
        EXPECT_EQ(wintree::Send(list, LVM_GETCURSEL, 0, 0), top() + 2);
        dialog.EndDialog(IDCANCEL);
    });
    RunSteps(gui.Backend(), steps);
    dialog.DoModal();
}

// A dropped list of thirty items wears a scroll bar; it scrolls the list as
// the other bars do, and the list stays open meanwhile.
TEST(GuiMouse, ADroppedListScrollsByItsBar) {
    GuiSession gui;
    CDialog dialog(130);
    CComboBox combo;
    HWND list = nullptr;
    // Reads a fresh view on each call. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    const auto view = [&list] {
        ComboListView v;
        EXPECT_TRUE(DescribeComboList(list, v));
        return v;
    };
    auto steps = std::make_shared<std::vector<std::function<void()>>>();
    steps->push_back([&] {
        ASSERT_TRUE(combo.CreateEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                                   CRect(4, 4, 160, 24), &dialog, 4242));
        for (int i = 0; i < 30; ++i) {
            combo.AddString("Item " + std::to_string(i));
        }
        combo.ShowDropDown(TRUE);
        // The dropped list is a popup of the desktop, so it is not looked for among the dialog's
        // children.
        list = Desktop::Get().OpenPopup();
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(view().bar.IsRectEmpty());
        gui.Save(dialog.m_hWnd, "dropped-list-with-scroll-bar");
    });
    for (const BarCase& c : kBarCases) {
        auto before = std::make_shared<int>(0);
        steps->push_back([&, before] {
            ASSERT_NE(list, nullptr);
            const ComboListView v = view();
            *before = v.top;
            // The range is rebuilt from the view: 30 items with 8 visible would give a highest
            // position of 22.
            ScrollBarState range;
            range.maxPos = static_cast<int>(v.items.size()) - v.visible;
            range.pos = v.top;
            CRect bar = v.bar;
            const CPoint origin = list->ClientScreenOrigin();
            bar.OffsetRect(origin.x, origin.y);
            for (const InputEvent& e : EventsFor(LayOutPixelScrollBar(bar, range, true), c.part)) {
                gui.Backend().QueueEvent(e);
            }
        });
        steps->push_back([&, before] {
            ASSERT_NE(list, nullptr);
            // Checked before the view is read, so that a closed list ends the step here.
            ASSERT_TRUE(combo.GetDroppedState()) << c.what << " closed the list";
            const ComboListView v = view();
            ExpectMoved(c, *before, v.top, static_cast<int>(v.items.size()) - v.visible);
        });
    }
    steps->push_back([&] { dialog.EndDialog(IDCANCEL); });
    RunSteps(gui.Backend(), steps);
    dialog.DoModal();
}

// In an edit box holding "Wim ll": a press, a move and a release select what
// lies between; Shift with a click moves the selection's far end; a double
// click selects the word under it.
TEST(GuiMouse, DragShiftClickAndDoubleClickSelectInAnEdit) {
    using B = InputEvent::Button;
    GuiSession gui;
    CDialog dialog(130);
    HWND edit = nullptr;
    // The screen point of the gap after the text before.
    const auto gap = [&](const char* before) {
        GuiFonts& fonts = gui.Device().Fonts();
        const gui::ControlMetrics m = gui::MetricsFor(fonts, edit->font, 1.0);
        const CPoint origin = edit->ClientScreenOrigin();
        // The text starts 2 pixels plus the edit margin inside the box; with a margin of 3 and
        // text 30 wide, the gap lies 35 pixels from the left edge.
        return CPoint(origin.x + 2 + m.editMargin + fonts.Extent(edit->font, before).cx,
                      origin.y + edit->ClientSize().cy / 2);
    };
    struct Case {
        const char* what;
        // A function rather than a ready list, because gap needs the edit's handle, which is known
        // only once the steps run.
        std::function<std::vector<InputEvent>()> events;
        DWORD from;
        DWORD to;
        int caret; // the end that moved
    };
    // The cases run on one box without a reset, so order matters: the Shift click extends from the
    // anchor at 1 that the drag before it left, giving 1 to 6. The array lives until DoModal
    // returns, as the steps refer to it.
    const Case cases[] = {
        {"a drag to the right",
         [&] {
             return std::vector<InputEvent>{Mouse(B::Press, gap("W")), Mouse(B::Move, gap("Wi")),
                                            Mouse(B::Move, gap("Wim ")),
                                            Mouse(B::Release, gap("Wim "))};
         },
         1, 4, 4},
        {"Shift and a click further on",
         [&] { return std::vector<InputEvent>{Mouse(B::Click, gap("Wim ll"), true)}; }, 1, 6, 6},
        {"a click alone", [&] { return std::vector<InputEvent>{Mouse(B::Click, gap("Wi"))}; }, 2, 2,
         2},
        {"a drag to the left, past the box",
         [&] {
             // Thirty pixels left of the text's start, the caret is held at 0, while the anchor
             // stays at 5.
             CPoint beyond = gap("");
             beyond.x -= 30;
             return std::vector<InputEvent>{Mouse(B::Press, gap("Wim l")), Mouse(B::Move, beyond),
                                            Mouse(B::Release, beyond)};
         },
         0, 5, 0},
        {"a move after the release selects nothing more",
         [&] {
             // The click has already let the button go, so the move must leave the caret at 1 with
             // nothing selected.
             return std::vector<InputEvent>{Mouse(B::Click, gap("W")), Mouse(B::Move, gap("Wim"))};
         },
         1, 1, 1},
        {"a double click on the second word",
         [&] {
             // Two clicks on one point make the double click; there is no separate event for it.
             // The point lies inside the second word, which spans 4 to 6.
             return std::vector<InputEvent>{Mouse(B::Click, gap("Wim l")),
                                            Mouse(B::Click, gap("Wim l"))};
         },
         4, 6, 6},
        {"a double click on the first word",
         [&] {
             // The first word ends at 3, so the space after it is not part of the selection.
             return std::vector<InputEvent>{Mouse(B::Click, gap("W")), Mouse(B::Click, gap("W"))};
         },
         0, 3, 3},
    };
    auto steps = std::make_shared<std::vector<std::function<void()>>>();
    steps->push_back([&] {
        CWnd* wnd = dialog.GetDlgItem(1013);
        ASSERT_NE(wnd, nullptr);
        edit = wnd->m_hWnd;
        // Six characters, with the space at index 3; the offsets in the cases are counted in this
        // text.
        wnd->SetWindowText("Wim ll");
    });
    for (const Case& c : cases) {
        steps->push_back([&] {
            ASSERT_NE(edit, nullptr);
            for (const InputEvent& e : c.events()) {
                gui.Backend().QueueEvent(e);
            }
        });
        steps->push_back([&] {
            ASSERT_NE(edit, nullptr);
            DWORD from = 0;
            DWORD to = 0;
            // The message writes both ends through the pointers, the lower one first whichever way
            // the drag went, so the caret is asked for separately to tell the direction.
            wintree::Send(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                          reinterpret_cast<LPARAM>(&to));
            EXPECT_EQ(from, c.from) << c.what;
            EXPECT_EQ(to, c.to) << c.what;
            EXPECT_EQ(wintree::Send(edit, EM_GETCARETINDEX, 0, 0), c.caret) << c.what;
        });
    }
    steps->push_back([&] { dialog.EndDialog(IDCANCEL); });
    RunSteps(gui.Backend(), steps);
    dialog.DoModal();
}

} // namespace
