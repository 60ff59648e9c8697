// The "ComboBox" class (drop-down list) and "ComboLBox", its dropped list.
//
// Closed, the box shows the selected item and a "v" at its right end. Dropped,
// a box of items hangs below it (above when there is no room below), drawn over
// the other controls: the list is a child of the combo box's top-level window,
// created on the first drop and kept hidden while closed. The selected item is
// marked ">" and highlighted; "^" and "v" in the frame say that more items lie
// above or below. The focus stays on the combo box the whole time.
//
// A dropped list commits only when it closes: the keys move a highlight and
// send nothing; Enter, a click on an item, F4 or Alt+Up/Down make the
// highlighted item the selection (with one CBN_SELCHANGE if it changed);
// Escape and every other way of closing keep the selection it had.

#include <algorithm>
#include <memory>

#include "platform/ControlPaint.h"
#include "platform/ControlProcs.h"
#include "platform/ControlState.h"
#include "platform/Desktop.h"
#include "platform/ScrollBarLayout.h"
#include "platform/Utf8Text.h"
#include "platform/WindowClass.h"
#include "platform/backends/Backend.h"

namespace {

// Limits the height of the dropped list, and also sets how far Page Up and Page Down go on a
// closed box.
constexpr int kMaxDroppedItems = 10;

struct Item {
    CString text;
    DWORD_PTR data = 0;
};

// What one combo box knows, kept per window. sel is the committed choice and hot the one the user
// is moving; they may differ while the list is down, and only CloseList() with accept copies hot
// into sel on the user's behalf.
struct ComboState {
    std::vector<Item> items;
    int sel = CB_ERR;
    int droppedWidth = 0; // pixels; 0 = the box's own width
    HWND list = nullptr;  // the list window, once created
    bool dropped = false;
    int hot = CB_ERR; // the highlighted item while dropped
    int top = 0;      // first item the list shows
    // Set by ListPlacement(), so it stays 0 until the list has been placed once;
    // KeepSelectionInView() does nothing until then.
    int visible = 0;  // how many items the list shows
};

// The list window's link back to its box. combo becomes null when the box is destroyed first,
// because the list window lives on in the top-level window.
struct ListState {
    HWND combo = nullptr;
    bool dragging = false; // the scroll bar's thumb is held (pixel devices)
    int grab = 0;          // how far below the thumb's top edge it was taken
};

ControlStateTable<ComboState>& Combos() {
    static ControlStateTable<ComboState> table;
    return table;
}

ControlStateTable<ListState>& Lists() {
    static ControlStateTable<ListState> table;
    return table;
}

// The list's window object deletes itself when its window is gone, as the
// framework's self-owning windows do; the window lives until the combo box's
// top-level window is destroyed.
class CComboDropList : public CWnd {
public:
    // Until this is set, the unique_ptr in OpenList() owns the object; deleting it here as well
    // after a failed creation would free it twice.
    bool m_bOwnedByWindow = false; // set once the window exists

protected:
    void PostNcDestroy() override {
        if (m_bOwnedByWindow) {
            delete this;
        }
    }
};

int Count(const ComboState& state) {
    return static_cast<int>(state.items.size());
}

bool ValidIndex(const ComboState& state, int index) {
    return index >= 0 && index < Count(state);
}

// A null text parameter counts as the empty string.
const char* TextParam(LPARAM lParam) {
    const auto* text = reinterpret_cast<const char*>(lParam);
    return text != nullptr ? text : "";
}

// The window text of a drop-down list is the selected item's text.
void SyncText(HWND hwnd, const ComboState& state) {
    // Goes straight to DefWindowProc, since the control's own WM_SETTEXT case refuses the text
    // with CB_ERR.
    const CString text =
        ValidIndex(state, state.sel) ? state.items[static_cast<size_t>(state.sel)].text : CString();
    ::DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void InvalidateAll(HWND hwnd, const ComboState& state) {
    CWnd::FromHandle(hwnd)->Invalidate(FALSE);
    if (state.list != nullptr && state.dropped) {
        CWnd::FromHandle(state.list)->Invalidate(FALSE);
    }
}

// The item the user sees as chosen: the highlight while dropped, else the selection.
int Current(const ComboState& state) {
    return state.dropped ? state.hot : state.sel;
}

// Scrolls no further than needed to show the current item. With top 0 and 10 visible, item 12
// gives top 3, so items 3 to 12 show. No current item counts as item 0, and the last clamp pulls
// top back when deletions have left fewer items below it.
void KeepSelectionInView(ComboState& state) {
    if (state.visible <= 0) {
        return;
    }
    const int sel = std::max(0, Current(state));
    if (sel < state.top) {
        state.top = sel;
    } else if (sel >= state.top + state.visible) {
        state.top = sel - state.visible + 1;
    }
    state.top = std::clamp(state.top, 0, std::max(0, Count(state) - state.visible));
}

// Selects index without notifying (CB_SETCURSEL); an index outside the list
// clears the selection.
int Select(HWND hwnd, ComboState& state, int index) {
    state.sel = ValidIndex(state, index) ? index : CB_ERR;
    // The highlight goes along, so that Enter on an open list confirms this selection and not an
    // older highlight.
    if (state.dropped) {
        state.hot = state.sel;
    }
    KeepSelectionInView(state);
    SyncText(hwnd, state);
    InvalidateAll(hwnd, state);
    return state.sel;
}

// A choice the user made: on a closed box the selection, with CBN_SELCHANGE
// when it changed; on a dropped list only the highlight, without a word.
void UserSelect(HWND hwnd, int index) {
    ComboState* state = Combos().Find(hwnd);
    // Picking the item that is already current ends here, so Up on the first item sends no
    // CBN_SELCHANGE. An empty list ends here too, because no index is valid in it.
    if (state == nullptr || !ValidIndex(*state, index) || index == Current(*state)) {
        return;
    }
    if (state->dropped) {
        state->hot = index;
        KeepSelectionInView(*state);
        InvalidateAll(hwnd, *state);
        return;
    }
    Select(hwnd, *state, index);
    // Sent last, when selection and window text already agree: the parent's handler may query the
    // box, change it or destroy it, and state is not used afterwards.
    NotifyParent(hwnd, CBN_SELCHANGE);
}

int FindString(const ComboState& state, int start, const CString& text, bool exact) {
    const int count = Count(state);
    if (count == 0) {
        return CB_ERR;
    }
    // A start outside the list, such as -1, searches from item 0. Otherwise the start item itself
    // comes last: with 4 items and start 1 the order is 2, 3, 0, 1. A start on the last item makes
    // from equal to count, which the modulo below wraps to 0.
    const int from = (start < 0 || start >= count) ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (from + k) % count;
        const CString& item = state.items[static_cast<size_t>(i)].text;
        // Equal length together with a matching beginning makes the whole text equal, still
        // ignoring case.
        const bool match = exact ? (item.size() == text.size() && StartsWithNoCase(item, text))
                                 : StartsWithNoCase(item, text);
        if (match) {
            return i;
        }
    }
    return CB_ERR;
}

int Insert(HWND hwnd, ComboState& state, int index, const CString& text, bool sorted) {
    if (sorted) {
        // Stops at the first item that sorts after text, so a new item goes behind those equal to
        // it.
        index = 0;
        while (index < Count(state) && !(text < state.items[static_cast<size_t>(index)].text)) {
            ++index;
        }
    } else if (index < 0 || index > Count(state)) {
        // A negative index means the end of the list; one beyond the end is an error. An index
        // equal to the count is allowed and appends.
        if (index >= 0) {
            return CB_ERR;
        }
        index = Count(state);
    }
    state.items.insert(state.items.begin() + index, Item{text, 0});
    // Selection and highlight stay on the same item, whose index moves up: with sel 2, an insert
    // at 1 or 2 makes it 3. CB_ERR is negative, so it is below the index and stays as it is. The
    // selected text does not change, so no SyncText() is needed.
    if (state.sel >= index) {
        ++state.sel;
    }
    if (state.hot >= index) {
        ++state.hot;
    }
    InvalidateAll(hwnd, state);
    return index;
}

// --- the dropped list -------------------------------------------------------

// A pixel back end's list: items one text line high, inside a one-pixel frame.
int PixelItemHeight(PixelDevice& pixels, HWND hwnd) {
    return std::max(1, pixels.Metrics(hwnd->font).height);
}

// Works out the list's rectangle and, as a side effect, sets state.visible and scrolls the current
// item into view. The box is first brought into the top-level window's client pixels, since the
// list is that window's child.
CRect PixelListPlacement(PixelDevice& pixels, HWND hwnd, ComboState& state, CWnd* topLevel) {
    CWnd* combo = CWnd::FromHandle(hwnd);
    CRect box;
    combo->GetWindowRect(&box);
    topLevel->ScreenToClient(&box);
    CRect area;
    topLevel->GetClientRect(&area);
    const int itemHeight = PixelItemHeight(pixels, hwnd);
    const int width = std::max(state.droppedWidth, box.Width());
    const int wanted = std::clamp(Count(state), 1, kMaxDroppedItems);
    // The 2 is the frame's upper and lower pixel. With 16-pixel items, a box from 80 to 100 and an
    // area from 0 to 200, 6 items fit below and 4 above. If 10 are wanted, the list goes down with
    // 6 of them and is 6 * 16 + 2 = 98 pixels high.
    const int below = (area.bottom - box.bottom - 2) / itemHeight;
    const int above = (box.top - area.top - 2) / itemHeight;
    const bool down = below >= wanted || below >= above;
    // At least one item is shown even where none fits.
    state.visible = std::max(1, std::min(wanted, down ? below : above));
    KeepSelectionInView(state);
    const int height = state.visible * itemHeight + 2;
    // Slides the list left until its right edge fits; if it is wider than the area, the left edge
    // wins.
    const int left = std::max(area.left, std::min(box.left, area.right - width));
    const int top = down ? box.bottom : box.top - height;
    return {left, top, left + width, top + height};
}

// Where the list goes, in the client pixels of the top-level window, and how
// many items it shows.
CRect ListPlacement(HWND hwnd, ComboState& state, CWnd* topLevel) {
    if (PixelDevice* pixels = Desktop::Get().Pixels()) {
        return PixelListPlacement(*pixels, hwnd, state, topLevel);
    }
    CWnd* combo = CWnd::FromHandle(hwnd);
    const CellBox box = CellBoxOf(combo);
    const CellBox area = CellBoxOf(topLevel);
    CRect client;
    combo->GetClientRect(&client);
    const int widthPx = std::max(state.droppedWidth, client.Width());
    // Frame, marker column, the items' text, frame.
    const int cols = state.droppedWidth > client.Width()
                         ? (widthPx + kCellWidth - 1) / kCellWidth + 3
                         : std::max(box.cols, 4);
    const int wanted = std::clamp(Count(state), 1, kMaxDroppedItems);
    const int areaBottom = area.row0 + area.rows;
    const int below = areaBottom - (box.row0 + box.rows);
    const int above = box.row0 - area.row0;
    // Two frame rows are added to the items, and the larger side sets the limit. With 5 items
    // wanted, 4 rows below and 9 above, rows is 7; that does not fit below, so the list starts 7
    // rows above the box. The least is 3 rows: the frame and one item.
    int rows = std::min(wanted + 2, std::max(below, above));
    rows = std::max(rows, 3);
    const int row = (below >= wanted + 2 || below >= above) ? box.row0 + box.rows : box.row0 - rows;
    int col = box.col0;
    col = std::min(col, area.col0 + area.cols - cols);
    col = std::max(col, area.col0);
    // Must be set before KeepSelectionInView(), which scrolls by it.
    state.visible = rows - 2;
    KeepSelectionInView(state);
    // Cell positions are turned into pixels and then made relative to the top-level window's
    // client area, as its child needs.
    const int left = col * kCellWidth - area.origin.x;
    const int topPx = row * kCellHeight - area.origin.y;
    return {left, topPx, left + cols * kCellWidth, topPx + rows * kCellHeight};
}

// Closes the list; accept makes the highlighted item the selection.
void CloseList(HWND hwnd, bool accept) {
    ComboState* state = Combos().Find(hwnd);
    if (state == nullptr || !state->dropped) {
        return;
    }
    // The highlight is saved and the state marked closed before the window is hidden and the
    // parent told. A nested call, for instance from a handler that moves the focus, then finds the
    // list closed and returns at once.
    const int chosen = state->hot;
    state->dropped = false;
    state->hot = CB_ERR;
    Desktop::Get().ClearOpenPopup(hwnd);
    if (state->list != nullptr) {
        CWnd::FromHandle(state->list)->ShowWindow(SW_HIDE);
    }
    CWnd::FromHandle(hwnd)->Invalidate(FALSE);
    // Accepting with no highlight, or with the highlight still on the selection, changes nothing:
    // CBN_SELENDOK goes out without a CBN_SELCHANGE before it.
    const bool changed = accept && ValidIndex(*state, chosen) && chosen != state->sel;
    if (changed) {
        Select(hwnd, *state, chosen);
        NotifyParent(hwnd, CBN_SELCHANGE);
    }
    // The parent hears of the change first, then how the list ended, then that it closed. Only
    // hwnd is used from here on, as a handler may already have removed the state.
    NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyParent(hwnd, CBN_CLOSEUP);
}

void OpenList(HWND hwnd) {
    ComboState* state = Combos().Find(hwnd);
    if (state == nullptr || state->dropped) {
        return;
    }
    CWnd* topLevel = CWnd::FromHandle(hwnd)->GetTopLevelParent();
    if (topLevel == nullptr) {
        return;
    }
    NotifyParent(hwnd, CBN_DROPDOWN);
    // Looked up again because the CBN_DROPDOWN handler may have destroyed the box. It may also
    // have filled the list, which is why the placement is worked out only after the notice.
    state = Combos().Find(hwnd);
    if (state == nullptr) {
        return;
    }
    // The highlight starts on the selection, so opening and accepting without a move leaves
    // everything as it was.
    state->hot = state->sel;
    const CRect place = ListPlacement(hwnd, *state, topLevel);
    // The window is created on the first drop and used again later; its position is set afresh on
    // each opening, as the box, the item count or the dropped width may have changed.
    if (state->list == nullptr) {
        auto list = std::make_unique<CComboDropList>();
        if (!list->CreateEx(0, "ComboLBox", "", WS_CHILD | WS_CLIPSIBLINGS, place, topLevel, 0)) {
            return;
        }
        // From here the window owns its object: the flag lets PostNcDestroy() delete it, and
        // release() stops the unique_ptr from doing so. If creation fails above, the unique_ptr
        // still frees it.
        list->m_bOwnedByWindow = true;
        state->list = list.release()->m_hWnd;
        Lists().Get(state->list).combo = hwnd;
    }
    CWnd* list = CWnd::FromHandle(state->list);
    // On top of every sibling, also those created after the list.
    list->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                       SWP_NOACTIVATE | SWP_NOREDRAW);
    // From here Current() means the highlight. The popup registered next stays so until
    // CloseList() clears it.
    state->dropped = true;
    Desktop::Get().SetOpenPopup(state->list, hwnd);
    list->ShowWindow(SW_SHOWNA);
    list->Invalidate(FALSE);
    CWnd::FromHandle(hwnd)->Invalidate(FALSE);
}

void PaintList(HWND listHwnd) {
    CWnd* list = CWnd::FromHandle(listHwnd);
    CPaintDC dc(list);
    const ListState* link = Lists().Find(listHwnd);
    const ComboState* state = link != nullptr ? Combos().Find(link->combo) : nullptr;
    // The box may have been destroyed before its list window; then there are no items to draw.
    if (state == nullptr) {
        return;
    }
    // A combo box hidden or disabled with its parent takes its list along.
    const CWnd* combo = CWnd::FromHandle(link->combo);
    if (!combo->IsWindowVisible() || !combo->IsWindowEnabled()) {
        CloseList(link->combo, false);
        return;
    }
    const CellBox box = CellBoxOf(list);
    const COLORREF bg = GetSysColor(COLOR_WINDOW);
    const COLORREF fg = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    FillCells(dc, box, 0, 0, box.cols, box.rows, bg);
    // The frame needs two columns and two rows; the widths below subtract them.
    if (box.cols < 2 || box.rows < 2) {
        return;
    }
    CString top = "┌";
    CString bottom = "└";
    for (int i = 0; i < box.cols - 2; ++i) {
        top += "─";
        bottom += "─";
    }
    DrawCellText(dc, box, 0, 0, box.cols, top + "┐", frame, bg);
    DrawCellText(dc, box, 0, box.rows - 1, box.cols, bottom + "┘", frame, bg);
    if (state->top > 0) {
        DrawCellText(dc, box, box.cols - 2, 0, 1, "^", frame, bg);
    }
    // More items lie below when the first hidden index is still in the list: top 3 with 10 visible
    // gives 13, so a list of 15 shows the "v" and one of 13 does not.
    if (state->top + state->visible < Count(*state)) {
        DrawCellText(dc, box, box.cols - 2, box.rows - 1, 1, "v", frame, bg);
    }
    for (int row = 1; row < box.rows - 1; ++row) {
        DrawCellText(dc, box, 0, row, 1, "│", frame, bg);
        DrawCellText(dc, box, box.cols - 1, row, 1, "│", frame, bg);
        // Row 0 is the frame, so row 1 shows item top; with top 3, row 4 shows item 6. Rows past
        // the last item keep their frame and background only.
        const int index = state->top + row - 1;
        if (!ValidIndex(*state, index)) {
            continue;
        }
        const bool selected = index == Current(*state);
        const COLORREF itemFg = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg;
        const COLORREF itemBg = selected ? GetSysColor(COLOR_HIGHLIGHT) : bg;
        // The highlight covers the marker column and the text. The text starts at column 2 and
        // gets three columns less than the box, for the two frame columns and the marker.
        FillCells(dc, box, 1, row, box.cols - 2, 1, itemBg);
        DrawCellText(dc, box, 1, row, 1, selected ? ">" : " ", itemFg, itemBg);
        DrawCellText(dc, box, 2, row, box.cols - 3, state->items[static_cast<size_t>(index)].text,
                     itemFg, itemBg);
    }
}

// On a pixel device, a list with more items than it shows wears a scroll bar
// inside its frame, on the right (client pixels of the list).
CRect PixelListBar(PixelDevice& pixels, HWND listHwnd, const ComboState& state) {
    // An empty rectangle means no bar; no point lies in it, so PixelListBarPress() then lets the
    // click through to the items.
    if (Count(state) <= state.visible) {
        return {};
    }
    const CSize size = listHwnd->ClientSize();
    // Leaves out the one-pixel frame. A client area of 102 by 162 with a 16-pixel bar gives a bar
    // from x 85 to 101 and y 1 to 161. On a narrow list the bar takes at most half the inner
    // width, so that items stay visible.
    const CRect inner(1, 1, std::max(1, size.cx - 1), std::max(1, size.cy - 1));
    const int width = std::min(pixels.ScrollBarSize(), inner.Width() / 2);
    return {inner.right - width, inner.top, inner.right, inner.bottom};
}

ScrollBarState PixelListRange(const ComboState& state) {
    ScrollBarState range;
    // The last position is the one that shows the final page: 25 items with 10 visible scroll from
    // 0 to 15.
    range.maxPos = std::max(0, Count(state) - state.visible);
    range.pos = std::clamp(state.top, 0, range.maxPos);
    return range;
}

// Clamps the target itself, so callers may pass a row or page beyond either end. The highlight
// does not move and may scroll out of view.
void ScrollListTo(HWND listHwnd, ComboState& state, int top) {
    top = std::clamp(top, 0, std::max(0, Count(state) - state.visible));
    if (top != state.top) {
        state.top = top;
        CWnd::FromHandle(listHwnd)->Invalidate(FALSE);
    }
}

// A press on the list's scroll bar: a row for an arrow, a page for the track,
// and the thumb taken for a drag. False when the point is not on the bar.
bool PixelListBarPress(HWND listHwnd, ListState& link, ComboState& state, CPoint point) {
    // Without a pixel device there is no bar to press, and ListClick() goes on to the rows.
    PixelDevice* pixels = Desktop::Get().Pixels();
    if (pixels == nullptr) {
        return false;
    }
    const CRect bar = PixelListBar(*pixels, listHwnd, state);
    if (!bar.PtInRect(point)) {
        return false;
    }
    const ScrollBarLayout layout = LayOutPixelScrollBar(bar, PixelListRange(state), true);
    const int page = std::max(1, state.visible);
    switch (ScrollBarPartAt(layout, point)) {
    case ScrollBarPart::LineUp:
        ScrollListTo(listHwnd, state, state.top - 1);
        break;
    case ScrollBarPart::LineDown:
        ScrollListTo(listHwnd, state, state.top + 1);
        break;
    case ScrollBarPart::PageUp:
        ScrollListTo(listHwnd, state, state.top - page);
        break;
    case ScrollBarPart::PageDown:
        ScrollListTo(listHwnd, state, state.top + page);
        break;
    case ScrollBarPart::Thumb:
        link.dragging = true;
        // Keeps the pointer at the same spot on the thumb during the drag: a thumb with its top at
        // 40, pressed at 46, gives 6, which ListDrag() passes back on each move.
        link.grab = point.y - layout.thumb.top;
        break;
    case ScrollBarPart::None:
        break;
    }
    // True even when no part was hit, so that a press on the bar is not taken for a click on the
    // item beside it.
    return true;
}

// The held thumb follows the pointer.
void ListDrag(HWND listHwnd, CPoint point) {
    ListState* link = Lists().Find(listHwnd);
    PixelDevice* pixels = Desktop::Get().Pixels();
    ComboState* state = link != nullptr ? Combos().Find(link->combo) : nullptr;
    if (link == nullptr || !link->dragging || pixels == nullptr || state == nullptr ||
        !state->dropped) {
        return;
    }
    const ScrollBarState range = PixelListRange(*state);
    // Rebuilt on each move from the present items and top; the press leaves behind only the
    // dragging flag and the grab distance.
    const ScrollBarLayout layout =
        LayOutPixelScrollBar(PixelListBar(*pixels, listHwnd, *state), range, true);
    ScrollListTo(listHwnd, *state, ScrollBarPositionAt(layout, range, point, link->grab));
}

void ListClick(HWND listHwnd, CPoint point) {
    ListState* link = Lists().Find(listHwnd);
    if (link == nullptr || link->combo == nullptr) {
        return;
    }
    const HWND combo = link->combo;
    ComboState* state = Combos().Find(combo);
    if (state == nullptr || !state->dropped) {
        return;
    }
    // The bar is tried first because it lies over the right end of the item rows.
    if (PixelListBarPress(listHwnd, *link, *state, point)) {
        return;
    }
    const CellBox box = CellBoxOf(CWnd::FromHandle(listHwnd));
    int row = box.RowAt(point.y);
    int rows = box.rows;
    if (PixelDevice* pixels = Desktop::Get().Pixels()) {
        // Item rows below a one-pixel frame; the frame itself scrolls.
        const int y = point.y - 1;
        // Gives the same numbering as the cell list: 0 is the upper frame, items start at 1 and
        // visible + 1 is the lower frame. With 16-pixel items, y 1 to 16 is row 1 and y 17 is row
        // 2.
        row = y < 0 ? 0 : y / PixelItemHeight(*pixels, combo) + 1;
        rows = state->visible + 2;
    }
    if (row <= 0 || row >= rows - 1) {
        // The frame rows scroll by one item.
        state->top = std::clamp(state->top + (row <= 0 ? -1 : 1), 0,
                                std::max(0, Count(*state) - state->visible));
        CWnd::FromHandle(listHwnd)->Invalidate(FALSE);
        return;
    }
    const int index = state->top + row - 1;
    // A click on a blank row below the last item does nothing. Otherwise the clicked item becomes
    // the highlight, and closing with accept commits it and sends the notices.
    if (ValidIndex(*state, index)) {
        state->hot = index;
        CloseList(combo, true);
    }
}

// --- the closed box ---------------------------------------------------------

void PaintBox(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    CPaintDC dc(wnd);
    const CellBox box = CellBoxOf(wnd);
    const ComboState& state = Combos().Get(hwnd);
    const bool enabled = wnd->IsWindowEnabled();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF bg = enabled ? GetSysColor(COLOR_WINDOW) : face;
    FillCells(dc, box, 0, 0, box.cols, box.rows, bg);
    const int row = box.MiddleRow();
    // The last column holds the arrow and the one before it stays blank, so a long text does not
    // touch the arrow.
    const int textCols = std::max(0, box.cols - 2);
    const bool focus = HasFocus(hwnd);
    const COLORREF fg = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const COLORREF textFg = focus && enabled ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg;
    const COLORREF textBg = focus ? GetSysColor(COLOR_HIGHLIGHT) : bg;
    // Shows the selection and not the highlight, so the box keeps its old text until the list
    // closes with accept.
    const CString text =
        ValidIndex(state, state.sel) ? state.items[static_cast<size_t>(state.sel)].text : "";
    DrawCellText(dc, box, 0, row, textCols, text, textFg, textBg);
    if (box.cols >= 1) {
        DrawCellText(dc, box, box.cols - 1, row, 1, state.dropped ? "^" : "v", LabelColor(wnd),
                     face);
    }
}

// True means the key is used up; on false the window procedure passes it on to DefWindowProc.
bool OnKey(HWND hwnd, UINT message, UINT vk, LPARAM lParam) {
    ComboState& state = Combos().Get(hwnd);
    const bool alt = IsAltKey(message, lParam);
    // One less than a full page, so one item stays in view as a landmark: 10 visible items move by
    // 9.
    const int page = std::max(1, (state.dropped ? state.visible : kMaxDroppedItems) - 1);
    // This is -1 for an empty list, which UserSelect() refuses. The clamps below run only with sel
    // at 0 or more, and then there is at least one item, so their upper bound is not below 0.
    const int last = Count(state) - 1;
    const int sel = Current(state);
    switch (vk) {
    case VK_F4:
        state.dropped ? CloseList(hwnd, true) : OpenList(hwnd);
        return true;
    case VK_UP:
    case VK_DOWN:
        if (alt) {
            state.dropped ? CloseList(hwnd, true) : OpenList(hwnd);
            return true;
        }
        // With nothing chosen, both arrows pick the first item.
        if (sel < 0) {
            UserSelect(hwnd, 0);
        } else {
            UserSelect(hwnd, std::clamp(sel + (vk == VK_DOWN ? 1 : -1), 0, last));
        }
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        UserSelect(hwnd, sel < 0 ? 0 : std::clamp(sel + (vk == VK_RIGHT ? 1 : -1), 0, last));
        return true;
    case VK_HOME:
        UserSelect(hwnd, 0);
        return true;
    case VK_END:
        UserSelect(hwnd, last);
        return true;
    case VK_PRIOR:
        UserSelect(hwnd, std::max(0, sel - page));
        return true;
    case VK_NEXT:
        // With nothing chosen, the page counts from item 0. With 15 items, sel 8 and a page of 9,
        // the result 17 is cut to 14.
        UserSelect(hwnd, std::min(last, std::max(0, sel) + page));
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_TAB:
        if (state.dropped) {
            CloseList(hwnd, vk == VK_RETURN);
            // Enter and Escape are used up by closing the list. Tab closes it without accepting
            // and is still passed on, so it can do its usual work. On a closed box all three are
            // left to others.
            return vk != VK_TAB;
        }
        return false;
    default:
        return false;
    }
}

void OnChar(HWND hwnd, char32_t ch) {
    // Control characters are no search text; Enter, Escape and Tab are dealt with as keys in
    // OnKey().
    if (ch < 0x20 || ch == 0x7F) {
        return;
    }
    ComboState& state = Combos().Get(hwnd);
    // Searching from behind the current item makes a repeated letter step through its matches:
    // with Ape, Bat, Ant and Ape current, "a" goes to Ant and a second "a" wraps back to Ape.
    const int index = FindString(state, Current(state), EncodeUtf8(ch), false);
    if (index != CB_ERR) {
        UserSelect(hwnd, index);
    }
}

UINT DialogCode(HWND hwnd, LPARAM lParam) {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    const ComboState* state = Combos().Find(hwnd);
    if (state != nullptr && state->dropped) {
        // While the list is down, Enter and Escape close it.
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        // Claims all keys only for a query without a message or for these two keys. Tab stays with
        // the dialog, and with the list closed Enter and Escape do too, so they can reach its
        // default and cancel buttons.
        if (msg == nullptr || (msg->message == WM_KEYDOWN &&
                               (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))) {
            code |= DLGC_WANTALLKEYS;
        }
    }
    return code;
}

// The list window belongs to the top-level window and can outlive the box, so its link is cut
// here; ListClick() and PaintList() then find no box to work on. The box's state goes last, as the
// list's handle is read from it.
void DestroyCombo(HWND hwnd) {
    if (ComboState* state = Combos().Find(hwnd)) {
        if (state->list != nullptr) {
            if (ListState* link = Lists().Find(state->list)) {
                link->combo = nullptr;
            }
            if (state->dropped) {
                CWnd::FromHandle(state->list)->ShowWindow(SW_HIDE);
            }
        }
    }
    Combos().Erase(hwnd);
}

} // namespace

// Cases that return have dealt with the message in full; those that break let DefWindowProc act on
// it as well, as creation, destruction, enabling and showing need.
LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        Combos().Reset(hwnd);
        break;
    case WM_NCDESTROY:
        DestroyCombo(hwnd);
        break;
    case WM_PAINT:
        PaintBox(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, because PaintBox() fills the whole box itself.
        return 1;
    case WM_GETDLGCODE:
        return DialogCode(hwnd, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKey(hwnd, message, static_cast<UINT>(wParam), lParam)) {
            return 0;
        }
        break;
    case WM_CHAR:
        OnChar(hwnd, static_cast<char32_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        CWnd* wnd = CWnd::FromHandle(hwnd);
        if (!wnd->IsWindowEnabled()) {
            return 0;
        }
        // Taking the focus sends CBN_SETFOCUS, whose handler can run arbitrary code in the parent,
        // so the state is looked up only afterwards.
        if (!HasFocus(hwnd)) {
            wnd->SetFocus();
        }
        const ComboState* state = Combos().Find(hwnd);
        if (state != nullptr) {
            // A click on the box closes an open list without accepting the highlight, unlike F4.
            state->dropped ? CloseList(hwnd, false) : OpenList(hwnd);
        }
        return 0;
    }
    case WM_CANCELMODE:
        CloseList(hwnd, false);
        return 0;
    case WM_SETFOCUS:
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Closed first, so the parent gets CBN_CLOSEUP before CBN_KILLFOCUS.
        CloseList(hwnd, false);
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
    case WM_SHOWWINDOW:
        // A wParam of 0 means the box is being disabled or hidden. Its list is a child of the
        // top-level window and would otherwise stay on the screen.
        if (wParam == 0) {
            CloseList(hwnd, false);
        }
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        break;
    case WM_SETTEXT:
        // The text follows the selection; a drop-down list takes no other text.
        return CB_ERR;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        ComboState& state = Combos().Get(hwnd);
        // CBS_SORT applies to added strings only; CB_INSERTSTRING puts its item where it is told
        // even in a sorted box.
        const bool sorted =
            message == CB_ADDSTRING && (CWnd::FromHandle(hwnd)->GetStyle() & CBS_SORT) != 0;
        const int index = message == CB_ADDSTRING ? -1 : static_cast<int>(wParam);
        return Insert(hwnd, state, index, TextParam(lParam), sorted);
    }
    case CB_DELETESTRING: {
        ComboState& state = Combos().Get(hwnd);
        const int index = static_cast<int>(wParam);
        if (!ValidIndex(state, index)) {
            return CB_ERR;
        }
        state.items.erase(state.items.begin() + index);
        // Deleting the selected item leaves nothing selected; deleting one before it moves the
        // index down, so sel 3 becomes 2 when item 1 goes.
        if (state.sel == index) {
            state.sel = CB_ERR;
        } else if (state.sel > index) {
            --state.sel;
        }
        // Comes after sel is put right, because a deleted highlight falls back to it: with sel 4
        // and hot 1, deleting item 1 makes both 3.
        if (state.hot == index) {
            state.hot = state.sel;
        } else if (state.hot > index) {
            --state.hot;
        }
        KeepSelectionInView(state);
        SyncText(hwnd, state);
        InvalidateAll(hwnd, state);
        return Count(state);
    }
    // Empties the list but leaves the dropped width, the list window and its open state alone.
    case CB_RESETCONTENT: {
        ComboState& state = Combos().Get(hwnd);
        state.items.clear();
        state.sel = CB_ERR;
        state.hot = CB_ERR;
        state.top = 0;
        SyncText(hwnd, state);
        InvalidateAll(hwnd, state);
        return CB_OKAY;
    }
    case CB_GETCOUNT:
        return Count(Combos().Get(hwnd));
    case CB_GETCURSEL:
        return Combos().Get(hwnd).sel;
    case CB_SETCURSEL: {
        ComboState& state = Combos().Get(hwnd);
        const int index = static_cast<int>(static_cast<LPARAM>(wParam));
        Select(hwnd, state, index);
        // Clearing with -1 also answers CB_ERR, so that answer alone does not tell a caller that
        // something failed.
        return ValidIndex(state, index) ? index : CB_ERR;
    }
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
        const ComboState& state = Combos().Get(hwnd);
        const int index = static_cast<int>(wParam);
        if (!ValidIndex(state, index)) {
            return CB_ERR;
        }
        const CString& text = state.items[static_cast<size_t>(index)].text;
        // The caller's buffer must hold the text's bytes plus one for the '\0'; its size is not
        // known here. CB_GETLBTEXTLEN gives the length without that extra byte.
        if (message == CB_GETLBTEXT && lParam != 0) {
            char* buffer = reinterpret_cast<char*>(lParam);
            std::copy(text.begin(), text.end(), buffer);
            buffer[text.size()] = '\0';
        }
        return static_cast<LRESULT>(text.size());
    }
    case CB_GETITEMDATA: {
        const ComboState& state = Combos().Get(hwnd);
        const int index = static_cast<int>(wParam);
        // An item whose stored data is -1 gives the same answer as an index outside the list.
        return ValidIndex(state, index)
                   ? static_cast<LRESULT>(state.items[static_cast<size_t>(index)].data)
                   : CB_ERR;
    }
    case CB_SETITEMDATA: {
        ComboState& state = Combos().Get(hwnd);
        const int index = static_cast<int>(wParam);
        if (!ValidIndex(state, index)) {
            return CB_ERR;
        }
        state.items[static_cast<size_t>(index)].data = static_cast<DWORD_PTR>(lParam);
        return CB_OKAY;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return FindString(Combos().Get(hwnd), static_cast<int>(static_cast<LPARAM>(wParam)),
                          TextParam(lParam), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        ComboState& state = Combos().Get(hwnd);
        const int index = FindString(state, static_cast<int>(static_cast<LPARAM>(wParam)),
                                     TextParam(lParam), false);
        if (index == CB_ERR) {
            return CB_ERR;
        }
        // Selects without CBN_SELCHANGE, as the program and not the user made the choice.
        return Select(hwnd, state, index);
    }
    case CB_SHOWDROPDOWN:
        wParam != 0 ? OpenList(hwnd) : CloseList(hwnd, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return Combos().Get(hwnd).dropped ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH: {
        ComboState& state = Combos().Get(hwnd);
        // Limited while still unsigned, so that a huge value cannot turn negative as an int. The
        // case then falls through to answer with the width now in force.
        state.droppedWidth = static_cast<int>(std::min<WPARAM>(wParam, 1 << 20));
        [[fallthrough]];
    }
    case CB_GETDROPPEDWIDTH: {
        CRect client;
        CWnd::FromHandle(hwnd)->GetClientRect(&client);
        // A dropped width smaller than the box has no effect: 0 or 50 on a box 80 pixels wide both
        // answer 80.
        return std::max(Combos().Get(hwnd).droppedWidth, client.Width());
    }
    case CB_GETDROPPEDCONTROLRECT: {
        if (lParam == 0) {
            return CB_ERR;
        }
        ComboState& state = Combos().Get(hwnd);
        CWnd* topLevel = CWnd::FromHandle(hwnd)->GetTopLevelParent();
        CRect rect;
        if (topLevel != nullptr) {
            // Answers for a closed list as well, with the place it would open at. The call also
            // updates visible and top, just as opening does.
            rect = ListPlacement(hwnd, state, topLevel);
            topLevel->ClientToScreen(&rect);
        }
        *reinterpret_cast<CRect*>(lParam) = rect;
        return CB_OKAY;
    }
    default:
        break;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ComboListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCDESTROY:
        // The other half of DestroyCombo(): when the list window goes first, the box forgets its
        // handle, so it does not use a dead window and a later drop would create a new list.
        if (const ListState* link = Lists().Find(hwnd)) {
            if (ComboState* combo = Combos().Find(link->combo)) {
                combo->list = nullptr;
                combo->dropped = false;
            }
        }
        Lists().Erase(hwnd);
        break;
    case WM_PAINT:
        PaintList(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        ListClick(hwnd, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        // A move counts as a drag only with the left button held; ListDrag() further requires that
        // the press began on the thumb.
        if ((wParam & MK_LBUTTON) != 0) {
            ListDrag(hwnd, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        }
        return 0;
    case WM_LBUTTONUP:
        if (ListState* link = Lists().Find(hwnd)) {
            link->dragging = false;
        }
        return 0;
    default:
        break;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

// Copies the list's content and scroll state into view. On false, for a window without a living
// combo box, view is left untouched.
bool DescribeComboList(HWND list, ComboListView& view) {
    const ListState* link = Lists().Find(list);
    const ComboState* state = link != nullptr ? Combos().Find(link->combo) : nullptr;
    if (state == nullptr) {
        return false;
    }
    view.combo = link->combo;
    view.items.clear();
    for (const Item& item : state->items) {
        view.items.push_back(item.text);
    }
    view.sel = state->sel;
    view.top = state->top;
    view.visible = state->visible;
    PixelDevice* pixels = Desktop::Get().Pixels();
    // Empty on a device without pixels and when all items fit.
    view.bar = pixels != nullptr ? PixelListBar(*pixels, list, *state) : CRect();
    return true;
}
