// The "ListView" class: a list box with columns.
//
// On a pixel device it is laid out and drawn in pixels (ListViewPixels.h).
// On character cells it is drawn in whole cells: the first row holds the column headings, each row
// below one item. The first cell of a row marks the selected item with ">"
// (highlighted while the list has the focus), so that the selection reads from
// the characters alone. Columns start where the widths before them end and
// keep one blank before the next. When the items do not fit, the last column
// of the box is a scroll bar: "▲" and "▼" at its ends, "█" for the part of
// the list in view on a "░" track.

#include <algorithm>

#include "platform/ControlPaint.h"
#include "platform/ControlProcs.h"
#include "platform/ControlState.h"
#include "platform/Desktop.h"
#include "platform/ListView.h"
#include "platform/ListViewPixels.h"
#include "platform/Utf8Text.h"
#include "platform/WindowClass.h"
#include "platform/backends/Backend.h"

namespace {

using Column = ListViewColumnState;
using Item = ListViewItem;

// One state per window, in a table built on first use. WM_CREATE resets a window's entry and
// WM_NCDESTROY erases it. Code that may run without an entry uses Find and tests for null.
ControlStateTable<ListViewState>& States() {
    static ControlStateTable<ListViewState> table;
    return table;
}

int Count(const ListViewState& state) {
    return static_cast<int>(state.items.size());
}

// LV_ERR is -1 and fails this test, so callers can pass the selection without asking first whether
// there is one.
bool ValidIndex(const ListViewState& state, int index) {
    return index >= 0 && index < Count(state);
}

// How many item rows the box shows (all rows but the header).
int VisibleRows(HWND hwnd) {
    if (PixelDevice* pixels = Desktop::Get().Pixels()) {
        return LayOutListViewRows(hwnd, *pixels, States().Get(hwnd)).visible;
    }
    // Row 0 is the header. A box without rows gives 0, not -1.
    return std::max(0, CellBoxOf(CWnd::FromHandle(hwnd)).rows - 1);
}

// A list that fits exactly has no bar: 10 items in 10 rows need none, 11 do.
bool HasScrollBar(HWND hwnd, const ListViewState& state) {
    return Count(state) > VisibleRows(hwnd);
}

// The highest first item that still fills the box: 25 items in 10 rows give 15. A list that fits
// gives 0, so it cannot scroll.
int MaxTop(HWND hwnd, const ListViewState& state) {
    return std::max(0, Count(state) - VisibleRows(hwnd));
}

// Scrolls no further than needed. With 10 rows, top 0 and item 12 selected, top becomes 3 and the
// item stands on the last row.
void KeepSelectionInView(HWND hwnd, ListViewState& state) {
    const int visible = VisibleRows(hwnd);
    if (ValidIndex(state, state.sel) && visible > 0) {
        if (state.sel < state.top) {
            state.top = state.sel;
        } else if (state.sel >= state.top + visible) {
            state.top = state.sel - visible + 1;
        }
    }
    // Runs without a selection too, so that a list that became shorter does not keep a top past
    // its end.
    state.top = std::clamp(state.top, 0, MaxTop(hwnd, state));
}

// The box may have changed size since the list last scrolled.
void ClampTop(HWND hwnd, ListViewState& state) {
    state.top = std::clamp(state.top, 0, MaxTop(hwnd, state));
}

void Redraw(HWND hwnd) {
    CWnd::FromHandle(hwnd)->Invalidate(FALSE);
}

// An index outside the list clears the selection. It sends no notification, which is what lets
// LVM_SETCURSEL share it with the user's own selections.
int Select(HWND hwnd, ListViewState& state, int index) {
    state.sel = ValidIndex(state, index) ? index : LV_ERR;
    KeepSelectionInView(hwnd, state);
    Redraw(hwnd);
    return state.sel;
}

// A selection the user made: notifies LVN_SELCHANGE when it changed.
void UserSelect(HWND hwnd, int index) {
    ListViewState* state = States().Find(hwnd);
    if (state == nullptr || !ValidIndex(*state, index)) {
        return;
    }
    // Choosing the selected item again notifies nobody, but brings it back into view if it was
    // scrolled away.
    if (index == state->sel) {
        KeepSelectionInView(hwnd, *state);
        Redraw(hwnd);
        return;
    }
    // The new selection is stored before the parent hears of it, so a parent that asks with
    // LVM_GETCURSEL while handling the notification gets the new item.
    Select(hwnd, *state, index);
    NotifyParent(hwnd, LVN_SELCHANGE);
}

// Looks up the state and the selection afresh: on a double click LVN_SELCHANGE may have gone out
// just before, and the parent may have changed the list in answer.
void Activate(HWND hwnd) {
    const ListViewState* state = States().Find(hwnd);
    if (state != nullptr && ValidIndex(*state, state->sel)) {
        NotifyParent(hwnd, LVN_ITEMACTIVATE);
    }
}

// Moves only the view, by a negative count for up; the selection stays where it is and may leave
// the box.
void Scroll(HWND hwnd, int rows) {
    ListViewState& state = States().Get(hwnd);
    state.top = std::clamp(state.top + rows, 0, MaxTop(hwnd, state));
    Redraw(hwnd);
}

// The cells each column starts at, after the marker cell, and where the
// columns end (before the scroll bar).
std::vector<int> ColumnStarts(const ListViewState& state, int end) {
    std::vector<int> starts;
    int col = 1;
    for (const Column& column : state.columns) {
        // A column past the end starts at the end itself, which leaves it no width, and DrawRow
        // skips it.
        starts.push_back(std::min(col, end));
        // Pixels are rounded up to whole cells, at least one. With cells 7 pixels wide, 50 pixels
        // take 8 cells, so the column after the first starts at cell 9.
        col += std::max(1, (column.width + kCellWidth - 1) / kCellWidth);
    }
    return starts;
}

// Draws one text per column and stops at the shorter of the two lists, so an item with fewer texts
// than columns leaves the rest blank.
void DrawRow(CDC& dc, const CellBox& box, int row, const std::vector<CString>& texts,
             const std::vector<int>& starts, int end, COLORREF fg, COLORREF bg) {
    for (size_t c = 0; c < starts.size() && c < texts.size(); ++c) {
        // One cell before the next column stays blank: starts 1 and 9 give the first text cells 1
        // to 7. The last column runs up to the end.
        const int next = c + 1 < starts.size() ? starts[c + 1] - 1 : end;
        const int width = next - starts[c];
        if (width > 0) {
            DrawCellText(dc, box, starts[c], row, width, texts[c], fg, bg);
        }
    }
}

void Paint(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    CPaintDC dc(wnd);
    ListViewState& state = States().Get(hwnd);
    // Must come before either way of drawing, since both take the first item shown from the state.
    ClampTop(hwnd, state);
    if (PixelDevice* pixels = Desktop::Get().Pixels()) {
        PaintListViewPixels(hwnd, dc, *pixels, state, HasFocus(hwnd));
        return;
    }
    const CellBox box = CellBoxOf(wnd);
    const bool enabled = wnd->IsWindowEnabled();
    const bool focus = HasFocus(hwnd);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF bg = enabled ? GetSysColor(COLOR_WINDOW) : face;
    const COLORREF fg = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    // WM_ERASEBKGND paints nothing, so the whole box has to be filled here, including the rows
    // below the last item.
    FillCells(dc, box, 0, 0, box.cols, box.rows, bg);
    // Below this size there is no room for the header, or for the marker cell and a column beside
    // it.
    if (box.rows < 1 || box.cols < 2) {
        return;
    }
    const bool bar = HasScrollBar(hwnd, state);
    // Exclusive limit for texts and for the selected row's colour, so that neither runs into the
    // scroll bar.
    const int end = bar ? box.cols - 1 : box.cols;
    const std::vector<int> starts = ColumnStarts(state, end);

    std::vector<CString> headings;
    for (const Column& column : state.columns) {
        headings.push_back(column.heading);
    }
    FillCells(dc, box, 0, 0, box.cols, 1, face);
    DrawRow(dc, box, 0, headings, starts, end, LabelColor(wnd), face);

    const int visible = box.rows - 1;
    for (int r = 0; r < visible; ++r) {
        const int index = state.top + r;
        if (!ValidIndex(state, index)) {
            break;
        }
        const bool selected = index == state.sel;
        const COLORREF itemFg = selected && focus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg;
        const COLORREF itemBg = selected && focus ? GetSysColor(COLOR_HIGHLIGHT) : bg;
        FillCells(dc, box, 0, r + 1, end, 1, itemBg);
        DrawCellText(dc, box, 0, r + 1, 1, selected ? ">" : " ", itemFg, itemBg);
        DrawRow(dc, box, r + 1, state.items[static_cast<size_t>(index)].texts, starts, end, itemFg,
                itemBg);
    }

    if (bar && visible > 0) {
        const int col = box.cols - 1;
        const COLORREF barFg = LabelColor(wnd);
        DrawCellText(dc, box, col, 1, 1, "▲", barFg, face);
        DrawCellText(dc, box, col, box.rows - 1, 1, "▼", barFg, face);
        // The rows between the two arrows; 10 item rows leave a track of 8.
        const int track = visible - 2;
        if (track > 0) {
            const int count = Count(state);
            // The thumb's share of the track is the visible share of the list, at least one cell.
            // 10 rows of 25 items on a track of 8 give 80 / 25 = 3. The count cannot be 0 here,
            // because a bar means more items than rows. OnClick repeats this sum and has to agree
            // with it.
            const int thumb = std::clamp(track * visible / count, 1, track);
            const int maxTop = MaxTop(hwnd, state);
            // Spreads the free track over the range of top: with a thumb of 3 on 8 cells and a
            // last top of 15, top 6 gives 2 and top 15 gives 5, where the thumb touches the lower
            // arrow.
            const int offset = maxTop > 0 ? (track - thumb) * state.top / maxTop : 0;
            for (int t = 0; t < track; ++t) {
                const bool inThumb = t >= offset && t < offset + thumb;
                DrawCellText(dc, box, col, 2 + t, 1, inThumb ? "█" : "░", barFg, face);
            }
        }
    }
}

// On a pixel device: the row under the point, or the part of the scroll bar
// (an arrow scrolls a row, the track a page, the thumb is taken for a drag).
void OnPixelClick(HWND hwnd, PixelDevice& pixels, ListViewState& state, CPoint point,
                  bool doubleClick) {
    const ListViewRows rows = LayOutListViewRows(hwnd, pixels, state);
    if (rows.bar.PtInRect(point)) {
        const ScrollBarLayout bar = LayOutListViewBar(rows, state);
        // A page is one row less than the box shows, so one row of the old view stays in sight;
        // never less than one row.
        const int page = std::max(1, rows.visible - 1);
        switch (ScrollBarPartAt(bar, point)) {
        case ScrollBarPart::LineUp:
            Scroll(hwnd, -1);
            break;
        case ScrollBarPart::LineDown:
            Scroll(hwnd, 1);
            break;
        case ScrollBarPart::PageUp:
            Scroll(hwnd, -page);
            break;
        case ScrollBarPart::PageDown:
            Scroll(hwnd, page);
            break;
        case ScrollBarPart::Thumb:
            state.dragging = true;
            // Remembers how far below the thumb's upper edge it was gripped; OnDrag passes this on
            // to turn the pointer into a position.
            state.grab = point.y - bar.thumb.top;
            break;
        case ScrollBarPart::None:
            break;
        }
        return;
    }
    // Has to come before the division below, which rounds towards zero and would take a point just
    // above the first row for row 0.
    if (point.y < rows.header || point.x < 0 || point.x >= hwnd->ClientSize().cx) {
        return;
    }
    const int row = (point.y - rows.header) / rows.rowHeight;
    const int index = state.top + row;
    // A point below the rows that fit selects nothing, even when the list has an item further
    // down.
    if (row >= rows.visible || !ValidIndex(state, index)) {
        return;
    }
    UserSelect(hwnd, index);
    if (doubleClick) {
        Activate(hwnd);
    }
}

// The held thumb follows the pointer.
void OnDrag(HWND hwnd, CPoint point) {
    ListViewState& state = States().Get(hwnd);
    PixelDevice* pixels = Desktop::Get().Pixels();
    // Only a press on the thumb of a pixel device starts a drag; moves with the button held after
    // any other press end here.
    if (!state.dragging || pixels == nullptr) {
        return;
    }
    const ListViewRows rows = LayOutListViewRows(hwnd, *pixels, state);
    ScrollBarState range;
    range.maxPos = MaxTop(hwnd, state);
    range.pos = state.top;
    const int top = ScrollBarPositionAt(LayOutListViewBar(rows, state), range, point, state.grab);
    // Several pixels of movement can map to the same first item; those need no redraw.
    if (top != state.top) {
        state.top = top;
        Redraw(hwnd);
    }
}

// The item under a client point, or LV_ERR; scrolls when the point is on the
// scroll bar.
void OnClick(HWND hwnd, CPoint point, bool doubleClick) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd->IsWindowEnabled()) {
        return;
    }
    // WM_SETFOCUS clears the dragging flag, so the focus has to be taken first; afterwards it
    // would drop a thumb gripped by this very click.
    if (!HasFocus(hwnd)) {
        wnd->SetFocus();
    }
    ListViewState& state = States().Get(hwnd);
    if (PixelDevice* pixels = Desktop::Get().Pixels()) {
        OnPixelClick(hwnd, *pixels, state, point, doubleClick);
        return;
    }
    const CellBox box = CellBoxOf(wnd);
    const int row = box.RowAt(point.y);
    const int col = box.ColumnAt(point.x);
    const int visible = box.rows - 1;
    if (row < 1 || row >= box.rows) {
        return; // the header
    }
    if (HasScrollBar(hwnd, state) && col == box.cols - 1) {
        // The same step as Page Up and Page Down take, with one row of overlap.
        const int page = std::max(1, visible - 1);
        if (row == 1) {
            Scroll(hwnd, -1);
        } else if (row == box.rows - 1) {
            Scroll(hwnd, 1);
        } else {
            // The track: a page towards the click.
            const int track = visible - 2;
            const int maxTop = MaxTop(hwnd, state);
            // The thumb as Paint draws it. This branch needs a row strictly between the arrows, so
            // the track has at least one cell and the limits of the clamp are in order.
            const int thumb = std::clamp(track * visible / Count(state), 1, track);
            const int offset = maxTop > 0 ? (track - thumb) * state.top / maxTop : 0;
            // Counts from the top of the track: row 0 is the header and row 1 the upper arrow.
            const int t = row - 2;
            // A click on the thumb itself falls between the two tests and does nothing.
            if (t < offset) {
                Scroll(hwnd, -page);
            } else if (t >= offset + thumb) {
                Scroll(hwnd, page);
            }
        }
        return;
    }
    // Row 1 shows the item at top, hence the 1 taken off.
    const int index = state.top + row - 1;
    if (!ValidIndex(state, index)) {
        return;
    }
    UserSelect(hwnd, index);
    if (doubleClick) {
        Activate(hwnd);
    }
}

// Returns true for a key that the list has used up; the others go on to DefWindowProc.
bool OnKey(HWND hwnd, UINT vk) {
    ListViewState& state = States().Get(hwnd);
    const int last = Count(state) - 1;
    // An empty list still uses up the keys that move the selection, though they have nothing to
    // select. Enter is not among them.
    if (last < 0) {
        return vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR ||
               vk == VK_NEXT;
    }
    const int sel = state.sel;
    const int page = std::max(1, VisibleRows(hwnd) - 1);
    switch (vk) {
    case VK_UP:
        // Without a selection, Up and Down both start at the first item.
        UserSelect(hwnd, sel < 0 ? 0 : std::max(0, sel - 1));
        return true;
    case VK_DOWN:
        UserSelect(hwnd, sel < 0 ? 0 : std::min(last, sel + 1));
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
        // No selection counts as item 0 here: a page of 9 leads to item 9, where a plain -1 would
        // lead to 8.
        UserSelect(hwnd, std::min(last, std::max(0, sel) + page));
        return true;
    case VK_RETURN:
        Activate(hwnd);
        return true;
    default:
        return false;
    }
}

// A letter selects the next item whose text starts with it, wrapping around.
void OnChar(HWND hwnd, char32_t ch) {
    // Control characters, the space and DEL do not search.
    if (ch <= 0x20 || ch == 0x7F) {
        return;
    }
    const ListViewState& state = States().Get(hwnd);
    const int count = Count(state);
    const CString prefix = EncodeUtf8(ch);
    for (int k = 1; k <= count; ++k) {
        // Starts after the selection and comes to the selected item last: with item 2 of 5
        // selected the order is 3, 4, 0, 1, 2. Without a selection it starts at 0. An empty list
        // never enters the loop, so there is no division by 0.
        const int i = (std::max(state.sel, -1) + k) % count;
        const Item& item = state.items[static_cast<size_t>(i)];
        if (!item.texts.empty() && StartsWithNoCase(item.texts.front(), prefix)) {
            UserSelect(hwnd, i);
            return;
        }
    }
}

UINT DialogCode(LPARAM lParam) {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Enter activates the selected item instead of the default button.
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // All keys are claimed only when the question is about Enter, so the dialog keeps its own use
    // of keys such as Tab.
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        code |= DLGC_WANTALLKEYS;
    }
    return code;
}

} // namespace

// A window without an entry gets a shared empty state instead of a new table entry. The reference
// must not be used after the window's WM_NCDESTROY, which erases the entry.
const ListViewState& ListViewStateOf(HWND hwnd) {
    static const ListViewState none;
    const ListViewState* state = States().Find(hwnd);
    return state != nullptr ? *state : none;
}

// Cases that return have dealt with the message completely; those that break let DefWindowProc do
// its part as well. Indexes in wParam are cast back through LPARAM so that -1 keeps its sign.
LRESULT ListViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        States().Reset(hwnd);
        break;
    case WM_NCDESTROY:
        States().Erase(hwnd);
        break;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DialogCode(lParam);
    case WM_KEYDOWN:
        if (OnKey(hwnd, static_cast<UINT>(wParam))) {
            return 0;
        }
        break;
    case WM_CHAR:
        OnChar(hwnd, static_cast<char32_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnClick(hwnd, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)),
                message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        // A move without the button held never drags, even if the release was not seen.
        if ((wParam & MK_LBUTTON) != 0) {
            OnDrag(hwnd, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        States().Get(hwnd).dragging = false;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SIZE:
        // Each of these ends a thumb drag; the redraw is needed because colours depend on focus
        // and enabling, and the layout on the size.
        States().Get(hwnd).dragging = false;
        Redraw(hwnd);
        break;
    case LVM_INSERTCOLUMN: {
        ListViewState& state = States().Get(hwnd);
        const auto* column = reinterpret_cast<const ListViewColumn*>(lParam);
        int index = static_cast<int>(static_cast<LPARAM>(wParam));
        if (column == nullptr) {
            return LV_ERR;
        }
        // Clamped, so -1 puts the column in front. This differs from LVM_INSERTITEM, where -1
        // appends.
        index = std::clamp(index, 0, static_cast<int>(state.columns.size()));
        state.columns.insert(state.columns.begin() + index,
                             Column{column->heading ? column->heading : "", column->width});
        // Keeps existing texts under their own columns: "a", "b" with a column inserted at 1
        // becomes "a", "", "b". Items with no text at that place need no shift, since a text that
        // is not there reads as "".
        for (Item& item : state.items) {
            if (static_cast<int>(item.texts.size()) > index) {
                item.texts.insert(item.texts.begin() + index, CString());
            }
        }
        Redraw(hwnd);
        return index;
    }
    case LVM_GETCOLUMNCOUNT:
        return static_cast<LRESULT>(States().Get(hwnd).columns.size());
    case LVM_INSERTITEM: {
        ListViewState& state = States().Get(hwnd);
        int index = static_cast<int>(static_cast<LPARAM>(wParam));
        if (index < 0 || index > Count(state)) {
            index = Count(state);
        }
        const auto* text = reinterpret_cast<const char*>(lParam);
        state.items.insert(state.items.begin() + index, Item{{text ? text : ""}, 0});
        // The selection stays with its item: an insertion at 2 moves a selection of 3 to 4. With
        // nothing selected, -1 is below every index and stays.
        if (state.sel >= index) {
            ++state.sel;
        }
        Redraw(hwnd);
        return index;
    }
    case LVM_SETITEMTEXT:
    case LVM_GETITEMTEXT: {
        ListViewState& state = States().Get(hwnd);
        const int index = static_cast<int>(static_cast<LPARAM>(wParam));
        auto* entry = reinterpret_cast<ListViewText*>(lParam);
        // The upper limit on the sub-item also bounds the resize below: an item holds at most 256
        // texts.
        if (!ValidIndex(state, index) || entry == nullptr || entry->subItem < 0 ||
            entry->subItem > 255) {
            return FALSE;
        }
        std::vector<CString>& texts = state.items[static_cast<size_t>(index)].texts;
        const auto sub = static_cast<size_t>(entry->subItem);
        if (message == LVM_GETITEMTEXT) {
            // A valid item without that text still succeeds, with "".
            entry->text = sub < texts.size() ? texts[sub] : CString();
            return TRUE;
        }
        // Fills any gap with empty texts. The sub-item need not have a column yet; its text is
        // drawn once there is one.
        if (texts.size() <= sub) {
            texts.resize(sub + 1);
        }
        texts[sub] = entry->text;
        Redraw(hwnd);
        return TRUE;
    }
    case LVM_DELETEITEM: {
        ListViewState& state = States().Get(hwnd);
        const int index = static_cast<int>(static_cast<LPARAM>(wParam));
        if (!ValidIndex(state, index)) {
            return FALSE;
        }
        state.items.erase(state.items.begin() + index);
        // Deleting the selected item selects no neighbour and notifies nobody. Deleting an earlier
        // one moves the index along: item 2 gone turns a selection of 5 into 4.
        if (state.sel == index) {
            state.sel = LV_ERR;
        } else if (state.sel > index) {
            --state.sel;
        }
        // The list is shorter now, so top may lie past its new limit.
        KeepSelectionInView(hwnd, state);
        Redraw(hwnd);
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        ListViewState& state = States().Get(hwnd);
        state.items.clear();
        state.sel = LV_ERR;
        state.top = 0;
        Redraw(hwnd);
        return TRUE;
    }
    case LVM_GETITEMCOUNT:
        return Count(States().Get(hwnd));
    case LVM_GETCURSEL:
        return States().Get(hwnd).sel;
    case LVM_SETCURSEL: {
        ListViewState& state = States().Get(hwnd);
        const int index = static_cast<int>(static_cast<LPARAM>(wParam));
        // An index outside the list clears the selection as well, before the LV_ERR below is
        // returned.
        Select(hwnd, state, index);
        return ValidIndex(state, index) || index == -1 ? state.sel : LV_ERR;
    }
    case LVM_SETITEMDATA:
    case LVM_GETITEMDATA: {
        ListViewState& state = States().Get(hwnd);
        const int index = static_cast<int>(static_cast<LPARAM>(wParam));
        if (!ValidIndex(state, index)) {
            // For a read, 0 may mean no such item or data that is 0; the caller has to check the
            // index to tell them apart.
            return message == LVM_SETITEMDATA ? FALSE : 0;
        }
        // The list only stores this value. It is part of the item, so it moves with it when others
        // are inserted or deleted.
        DWORD_PTR& data = state.items[static_cast<size_t>(index)].data;
        if (message == LVM_GETITEMDATA) {
            return static_cast<LRESULT>(data);
        }
        data = static_cast<DWORD_PTR>(lParam);
        return TRUE;
    }
    case LVM_GETTOPINDEX: {
        ListViewState& state = States().Get(hwnd);
        // The box may have grown since the last paint, so top is brought into range before it is
        // reported.
        ClampTop(hwnd, state);
        return state.top;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
