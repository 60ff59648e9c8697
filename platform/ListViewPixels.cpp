/*
 * Measures and paints a column list in pixels. The row layout comes first, because whether a
 * scroll bar is needed settles how much width the columns get; the column layout then takes those
 * rows and returns adjoining spans. Painting runs both layouts afresh from the same state, then
 * draws background, header, rows, column lines and scroll bar in that order, later steps over
 * earlier ones. No layout is kept between calls.
 */
#include "platform/ListViewPixels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/ControlPaint.h"
#include "platform/GdiObjects.h"
#include "platform/backends/Backend.h"

namespace {
// The row layout, the column layout and the painter all get their font here, so their metrics
// agree.
const CFont* FontOf(HWND hwnd) {
    return hwnd->font != nullptr ? hwnd->font : GetDefaultGuiFont();
}

// Air above and below the text of a row.
int RowAir(const PixelFontMetrics& m) {
    // A font 16 high gets 2 pixels on each side; the floor of 1 keeps a gap for fonts lower than
    // 8.
    return std::max(1, m.height / 8);
}

// The largest first item that still fills the view: 20 items with 8 visible rows give 12. It is 0
// when everything fits.
int MaxTop(const ListViewRows& rows, const ListViewState& state) {
    return std::max(0, static_cast<int>(state.items.size()) - rows.visible);
}

// The widest text of a column (its heading and its items), with its pads.
int Needed(PixelDevice& device, const CFont* font, const ListViewState& state, size_t column,
           int pad) {
    int widest = device.TextExtent(font, state.columns[column].heading).cx;
    for (const ListViewItem& item : state.items) {
        if (column < item.texts.size()) {
            widest = std::max(widest, device.TextExtent(font, item.texts[column]).cx);
        }
    }
    return widest + 2 * pad;
}
} // namespace

int ListViewTextPad(PixelDevice& device, const CFont* font) {
    return std::max(2, device.Metrics(font).aveCharWidth / 2);
}

// With a font 16 high the air is 2, the header 24 and a row 21, so a client 200 high shows (200 -
// 24) / 21 = 8 whole rows. A ninth item brings in the scroll bar.
ListViewRows LayOutListViewRows(HWND hwnd, PixelDevice& device, const ListViewState& state) {
    const PixelFontMetrics m = device.Metrics(FontOf(hwnd));
    const CSize client = hwnd->ClientSize();
    ListViewRows rows;
    const int air = RowAir(m);
    // The raised edge takes two pixels at the top and two at the bottom.
    rows.header = std::min(client.cy, m.height + 2 * air + 4);
    rows.rowHeight = std::max(1, m.height + 2 * air + 1);
    rows.visible = std::max(0, (client.cy - rows.header) / rows.rowHeight);
    if (static_cast<int>(state.items.size()) > rows.visible) {
        const int width = std::min(client.cx, device.ScrollBarSize());
        rows.bar = CRect(client.cx - width, rows.header, client.cx, client.cy);
    }
    return rows;
}

// The rows must come from LayOutListViewRows for the same state, since their bar narrows the room
// shared out here.
std::vector<ListViewColumnSpan> LayOutListViewColumns(HWND hwnd, PixelDevice& device,
                                                      const ListViewState& state,
                                                      const ListViewRows& rows) {
    std::vector<ListViewColumnSpan> spans;
    const size_t n = state.columns.size();
    if (n == 0) {
        return spans;
    }
    const CFont* font = FontOf(hwnd);
    const int room = std::max(0, hwnd->ClientSize().cx - rows.bar.Width());
    const int pad = ListViewTextPad(device, font);
    const int baseX = std::max(1, device.BaseUnits().cx);
    // The widths given for cells, in this font's units; the last column takes the rest.
    std::vector<int> widths(n, 0);
    int used = 0;
    for (size_t c = 0; c + 1 < n; ++c) {
        // Dividing by kCellWidth turns the given width into cells, and baseX turns cells into
        // pixels of this font: ten cells at a baseX of 6 give 60.
        const long long scaled =
            std::llround(static_cast<double>(state.columns[c].width) * baseX / kCellWidth);
        widths[c] = static_cast<int>(std::clamp<long long>(scaled, 1, room));
        used += widths[c];
    }
    // The last column's own given width is not used. If the others already fill the room, it
    // starts at 0 and depends on the loop below for space.
    widths[n - 1] = std::max(0, room - used);
    std::vector<int> needed(n);
    for (size_t c = 0; c < n; ++c) {
        needed[c] = Needed(device, font, state, c, pad);
    }
    // A column too narrow for its texts takes what the others have beyond their
    // own needs, from the one with the most to spare on.
    for (size_t c = 0; c < n; ++c) {
        // Each round either meets this column's need or uses up one donor's spare, so the loop
        // ends. Donors never drop below their own need, and the total stays the same. Widths 20,
        // 90, 70 with needs of 60 each become 50, 60, 70 and then 60, 60, 60.
        while (widths[c] < needed[c]) {
            size_t donor = n;
            int spare = 0;
            for (size_t d = 0; d < n; ++d) {
                if (d != c && widths[d] - needed[d] > spare) {
                    spare = widths[d] - needed[d];
                    donor = d;
                }
            }
            if (donor == n) {
                break;
            }
            const int moved = std::min(spare, needed[c] - widths[c]);
            widths[donor] -= moved;
            widths[c] += moved;
        }
    }
    int left = 0;
    for (size_t c = 0; c < n; ++c) {
        // No edge passes the room, so columns that add up to more are cut there.
        const int right = c + 1 < n ? std::min(room, left + widths[c]) : room;
        spans.push_back({left, std::max(left, right)});
        left = std::max(left, right);
    }
    return spans;
}

// The position is clamped in a local range and state.top stays as it is. PaintListViewPixels
// builds the same range, so the two must change together.
ScrollBarLayout LayOutListViewBar(const ListViewRows& rows, const ListViewState& state) {
    ScrollBarState range;
    range.maxPos = MaxTop(rows, state);
    range.pos = std::clamp(state.top, 0, range.maxPos);
    return LayOutPixelScrollBar(rows.bar, range, true);
}

void PaintListViewPixels(HWND hwnd, CDC& dc, PixelDevice& device, const ListViewState& state,
                         bool focus) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    const CSize size = hwnd->ClientSize();
    const CRect client(0, 0, size.cx, size.cy);
    const bool enabled = wnd->IsWindowEnabled();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF bg = enabled ? GetSysColor(COLOR_WINDOW) : face;
    const COLORREF fg = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const COLORREF line = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(client, bg);
    const CFont* font = FontOf(hwnd);
    const PixelFontMetrics m = device.Metrics(font);
    const ListViewRows rows = LayOutListViewRows(hwnd, device, state);
    const std::vector<ListViewColumnSpan> spans = LayOutListViewColumns(hwnd, device, state, rows);
    const int pad = ListViewTextPad(device, font);
    const int room = client.Width() - rows.bar.Width();
    // Without this, text would paint its own background box over the header face and the selection
    // colour.
    dc.SetBkMode(TRANSPARENT);

    // The header: one raised button a column, and a blank one over what is left.
    const auto headerPiece = [&](int left, int right, const CString& text) {
        CRect r(left, 0, right, rows.header);
        if (r.IsRectEmpty()) {
            return;
        }
        dc.FillSolidRect(r, face);
        CRect edge = r;
        dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        CRect textRect(r.left + pad, r.top + 2, r.right - pad, r.bottom - 2);
        dc.SetTextColor(LabelColor(wnd));
        dc.ExtTextOut(textRect.left, (rows.header - m.height) / 2, ETO_CLIPPED, &textRect, text);
    };
    for (size_t c = 0; c < spans.size(); ++c) {
        headerPiece(spans[c].left, spans[c].right, state.columns[c].heading);
    }
    // This piece sits above the scroll bar; with no columns it spans the whole header, and with
    // columns but no bar it is empty and skipped.
    headerPiece(spans.empty() ? 0 : spans.back().right, client.right, CString());

    const int count = static_cast<int>(state.items.size());
    for (int r = 0; r < rows.visible; ++r) {
        const int y = rows.header + r * rows.rowHeight;
        // The rectangle stops one pixel short of the row height to leave room for the grid line.
        // With a header of 24 and rows of 21, row 1 covers 45 to 64, its line is at 65 and row 2
        // starts at 66.
        const CRect rowRect(0, y, room, y + rows.rowHeight - 1);
        const int index = state.top + r;
        // Rows past the last item get no text or highlight, but their grid line is still drawn
        // below.
        if (index >= 0 && index < count) {
            const bool selected = index == state.sel;
            COLORREF itemFg = fg;
            if (selected) {
                // A selection without the focus stays in sight, in grey.
                dc.FillSolidRect(rowRect, focus ? GetSysColor(COLOR_HIGHLIGHT) : face);
                itemFg = focus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg;
            }
            const ListViewItem& item = state.items[static_cast<size_t>(index)];
            dc.SetTextColor(itemFg);
            // Stopping at the shorter of the two leaves cells without a text blank and ignores
            // texts beyond the last column.
            for (size_t c = 0; c < spans.size() && c < item.texts.size(); ++c) {
                CRect textRect(spans[c].left + pad, y, spans[c].right - pad, rowRect.bottom);
                dc.ExtTextOut(textRect.left, y + (rowRect.Height() - m.height) / 2, ETO_CLIPPED,
                              &textRect, item.texts[c]);
            }
            if (selected && focus) {
                dc.DrawFocusRect(rowRect);
            }
        }
        dc.FillSolidRect(CRect(0, rowRect.bottom, room, rowRect.bottom + 1), line);
    }
    // The lines between columns, down the whole list.
    for (size_t c = 0; c + 1 < spans.size(); ++c) {
        const int x = spans[c].right - 1;
        dc.FillSolidRect(CRect(x, rows.header, x + 1, client.bottom), line);
    }
    if (!rows.bar.IsRectEmpty()) {
        ScrollBarState range;
        range.maxPos = MaxTop(rows, state);
        range.pos = std::clamp(state.top, 0, range.maxPos);
        device.PaintScrollBar(hwnd, rows.bar, range, true);
    }
}
