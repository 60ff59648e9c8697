/*
 * Paints the visible windows into the screen's cells and finds the window at a cell or a pixel.
 * Present calls Compose, which runs PaintAll while the desktop is dirty; PaintAll sends each
 * visible top-level window through PaintWindow and ends by mending split wide characters. PutCell
 * and the edge marks ask CellOwner before writing, so a covered window does not draw over the one
 * above it. The owner map behind CellOwner is shared static state, rebuilt by FreshOwners when the
 * layout generation or screen size differs. WindowFromPoint walks the windows by pixel under the
 * same Z-order and group-box rules, so both walks must change together.
 */
#include "platform/ScreenComposer.h"

#include <strings.h>

#include <algorithm>

#include "platform/Caret.h"
#include "platform/CellWidth.h"
#include "platform/Cursor.h"
#include "platform/Desktop.h"
#include "platform/Dialog.h"
#include "platform/GdiObjects.h"
#include "platform/Utf8Text.h"

namespace composer {
namespace {
// The cells whose centre pixels a screen rectangle covers: [col0, col1) x [row0, row1).
struct CellSpan {
    int col0, col1, row0, row1;
};

// Rounds towards minus infinity, where plain division rounds towards zero: -1 / 7 is 0, but
// FloorDiv(-1, 7) is -((1 + 6) / 7) = -1. Windows that reach past the left or top edge have
// negative coordinates and need this. b must be positive.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The result is not clipped to the screen, and a rectangle that misses every cell centre gives an
// empty span, with col1 <= col0 or row1 <= row0.
CellSpan SpanOf(const CRect& r) {
    // Cell c is covered when 7c + 3 lies in [left, right).
    const auto first = [](int lo, int size) { return FloorDiv(lo - size / 2 + size - 1, size); };
    // With a size of 7, a left edge of 3 gives 6 / 7 = 0, so cell 0 is in, and 4 gives 7 / 7 = 1,
    // so it is out. A right edge of 3 gives -1 + 1 = 0 and leaves cell 0 out, while 4 gives 0 + 1
    // = 1 and takes it in. Both round alike, so rectangles that meet at an edge share no cell.
    const auto end = [](int hi, int size) { return FloorDiv(hi - size / 2 - 1, size) + 1; };
    return {first(r.left, kCellWidth), end(r.right, kCellWidth), first(r.top, kCellHeight),
            end(r.bottom, kCellHeight)};
}

// A cache of one window handle a cell, stored row by row (index row * cols + col), with the layout
// generation and screen size it was built for.
struct OwnerMap {
    unsigned generation = 0;
    int cols = 0;
    int rows = 0;
    std::vector<HWND> owners;
};

OwnerMap& Owners() {
    static OwnerMap map;
    return map;
}

// A group box frames the controls below it in the Z order and lets points through to them.
bool IsGroupBox(HWND w) {
    // The button type is a number in the masked bits, not a flag of its own, so it is compared
    // whole after masking.
    return strcasecmp(w->className.c_str(), "Button") == 0 &&
           (w->style & BS_TYPEMASK) == BS_GROUPBOX;
}

CellSpan Intersect(const CellSpan& a, const CellSpan& b) {
    return {std::max(a.col0, b.col0), std::min(a.col1, b.col1), std::max(a.row0, b.row0),
            std::min(a.row1, b.row1)};
}

// Does no bounds check: the span must lie within the map. The callers ensure this by intersecting
// with a clip that starts out as the whole screen. An empty span writes nothing.
void Fill(OwnerMap& map, const CellSpan& span, HWND w) {
    for (int r = span.row0; r < span.row1; ++r) {
        for (int c = span.col0; c < span.col1; ++c) {
            map.owners[static_cast<size_t>(r * map.cols + c)] = w;
        }
    }
}

// The cells a window owns, as WindowFromPoint would find them at their centres:
// the window's own cells, then, inside its client area, the group boxes, then
// its other children, later ones above earlier ones.
void MarkOwner(OwnerMap& map, HWND w, const CellSpan& clip) {
    const CellSpan own = Intersect(SpanOf(w->WindowScreenRect()), clip);
    if (own.col1 <= own.col0 || own.row1 <= own.row0) {
        return;
    }
    // The window claims all its cells first and the children then overwrite theirs, so what stays
    // with w is its border, caption, scroll bars and bare client area.
    Fill(map, own, w);
    const CellSpan inside = Intersect(SpanOf(w->ClientScreenRect()), own);
    if (inside.col1 <= inside.col0 || inside.row1 <= inside.row0) {
        return;
    }
    // Group boxes go first so that every other child wins over them wherever they stand in the Z
    // order. They are filled without a walk into children of their own, just as Descend returns a
    // group box without entering it.
    for (HWND c : w->children) {
        if ((c->style & WS_VISIBLE) != 0 && IsGroupBox(c)) {
            Fill(map, Intersect(SpanOf(c->WindowScreenRect()), inside), c);
        }
    }
    for (HWND c : w->children) {
        if ((c->style & WS_VISIBLE) != 0 && !IsGroupBox(c)) {
            MarkOwner(map, c, inside);
        }
    }
}

// Finds the window at p within w, which must already contain p. A point outside the client area
// belongs to w itself.
HWND Descend(HWND w, CPoint p, bool enabledOnly) {
    if (!w->ClientScreenRect().PtInRect(p)) {
        return w;
    }
    HWND frame = nullptr;
    // Children are stored bottom to top, so the reverse walk meets the topmost first and the first
    // ordinary child that is hit decides the answer.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        HWND c = *it;
        if ((c->style & WS_VISIBLE) == 0 || !c->WindowScreenRect().PtInRect(p)) {
            continue;
        }
        if (IsGroupBox(c)) {
            // Keeps the first group box met, which is the topmost one, but goes on looking, as an
            // ordinary child below it takes precedence.
            frame = frame != nullptr ? frame : c;
            continue;
        }
        // A disabled child still covers what lies beneath it: the point goes to the parent, not to
        // a sibling further down.
        if (enabledOnly && (c->style & WS_DISABLED) != 0) {
            return w;
        }
        return Descend(c, p, enabledOnly);
    }
    if (frame != nullptr) {
        return enabledOnly && (frame->style & WS_DISABLED) != 0 ? w : frame;
    }
    return w;
}

// Writes one cell if it is on the screen and shows the owner; otherwise it does nothing, so
// callers may pass spans that run off the screen.
void PutCell(Screen& screen, int col, int row, HWND owner, char32_t ch, COLORREF fg, COLORREF bg,
             bool bold = false) {
    if (col < 0 || row < 0 || col >= screen.Cols() || row >= screen.Rows() ||
        CellOwner(col, row) != owner) {
        return;
    }
    Cell& cell = screen.At(col, row);
    // Starts from a fresh cell so that no attribute of an earlier drawing stays behind.
    cell = Cell{};
    cell.ch = ch;
    cell.fg = fg;
    cell.bg = bg;
    cell.bold = bold;
}

bool IsActive(HWND w) {
    Desktop& desktop = Desktop::Get();
    // While a modal window is open it alone counts as active, even if another window stands higher
    // in the Z order; otherwise the topmost top-level window does.
    if (HWND modal = desktop.InnermostModal()) {
        return w == modal;
    }
    return !desktop.TopLevels().empty() && desktop.TopLevels().back() == w;
}

void DrawCaptionAndBorder(Screen& screen, HWND w) {
    const CellSpan span = SpanOf(w->WindowScreenRect());
    if (span.col1 <= span.col0 || span.row1 <= span.row0) {
        return;
    }
    const bool active = IsActive(w);
    const COLORREF capBg = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF capFg = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    const std::u32string title = DecodeUtf8(" " + w->text);
    size_t i = 0;
    for (int col = span.col0; col < span.col1; ++col) {
        // One character is taken a step, and blanks follow when the title runs out. The leading
        // space in the title keeps the text off the window's edge.
        const char32_t ch = i < title.size() ? title[i++] : U' ';
        // The caption's last cell stays blank; a wide character that does not fit whole is left
        // out.
        if (CharCells(ch) == 2 && col + 1 < span.col1 - 1) {
            PutCell(screen, col, span.row0, w, ch, capFg, capBg, true);
            // The increment steps past the second cell, so the loop does not put the next
            // character on top of the tail. For a span of 0 to 10, a wide character at column 7
            // fills 7 and 8; at column 8 it would need the last cell, 9, and is replaced by a
            // blank.
            PutCell(screen, ++col, span.row0, w, kWideCharTail, capFg, capBg, true);
        } else {
            const bool shown = col < span.col1 - 1 && CharCells(ch) == 1;
            PutCell(screen, col, span.row0, w, shown ? ch : U' ', capFg, capBg, true);
        }
    }
    const COLORREF frameFg = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF frameBg = GetSysColor(COLOR_BTNFACE);
    for (int row = span.row0 + 1; row < span.row1 - 1; ++row) {
        PutCell(screen, span.col0, row, w, U'│', frameFg, frameBg);
        PutCell(screen, span.col1 - 1, row, w, U'│', frameFg, frameBg);
    }
    // In a window one row high the bottom border would land on the caption, so it is left out.
    if (span.row1 - 1 > span.row0) {
        for (int col = span.col0; col < span.col1; ++col) {
            const char32_t ch = col == span.col0 ? U'└' : col == span.col1 - 1 ? U'┘' : U'─';
            PutCell(screen, col, span.row1 - 1, w, ch, frameFg, frameBg);
        }
    }
}

// The thumb's cell among n track cells.
int ThumbIndex(const ScrollBarState& bar, int n) {
    // A bar too short for a track passes a negative n and gets 0, and so does a bar with no range,
    // which would otherwise divide by zero.
    if (n <= 0 || bar.maxPos <= bar.minPos) {
        return 0;
    }
    // The first position maps to cell 0 and the last to cell n - 1: position 50 of 0 to 100 on 11
    // cells gives 50 * 10 / 100 = 5. The product is taken in 64 bits so that a large range cannot
    // overflow it.
    return static_cast<int>(static_cast<long long>(bar.pos - bar.minPos) * (n - 1) /
                            (bar.maxPos - bar.minPos));
}

void DrawScrollBars(Screen& screen, HWND w) {
    const CRect client = w->ClientScreenRect();
    const COLORREF fg = GetSysColor(COLOR_BTNTEXT);
    const COLORREF bg = GetSysColor(COLOR_SCROLLBAR);
    if (w->vscroll.Shown()) {
        // The bar lies just outside the client area, one cell wide along its right edge.
        const CellSpan span =
            SpanOf(CRect(client.right, client.top, client.right + kCellWidth, client.bottom));
        const int n = span.row1 - span.row0;
        const int thumb = ThumbIndex(w->vscroll, n - 2);
        for (int row = span.row0; row < span.row1; ++row) {
            const int i = row - span.row0;
            // The first arrow is tested before the last, so a bar of one cell shows just that
            // arrow. The track starts at i = 1, hence i - 1 against the thumb's index.
            const char32_t ch = i == 0 ? U'▲' : i == n - 1 ? U'▼' : (i - 1 == thumb ? U'█' : U'░');
            PutCell(screen, span.col0, row, w, ch, fg, bg);
        }
    }
    if (w->hscroll.Shown()) {
        const CellSpan span =
            SpanOf(CRect(client.left, client.bottom, client.right, client.bottom + kCellHeight));
        const int n = span.col1 - span.col0;
        const int thumb = ThumbIndex(w->hscroll, n - 2);
        for (int col = span.col0; col < span.col1; ++col) {
            const int i = col - span.col0;
            const char32_t ch = i == 0 ? U'◄' : i == n - 1 ? U'►' : (i - 1 == thumb ? U'█' : U'░');
            PutCell(screen, col, span.row0, w, ch, fg, bg);
        }
    }
}

// Paints a window and then its visible children in their stored order, so later siblings come out
// on top.
void PaintWindow(Screen& screen, HWND w) {
    Desktop& desktop = Desktop::Get();
    PixelDevice* pixels = desktop.Pixels();
    if (pixels != nullptr) {
        pixels->PaintScrollBars(w);
    } else {
        if (w->HasCaption()) {
            DrawCaptionAndBorder(screen, w);
        }
        DrawScrollBars(screen, w);
    }
    const CSize size = w->ClientSize();
    // The whole client area is marked for painting with erasing on, because PaintAll has wiped the
    // screen and nothing of the old picture is left to keep.
    w->update = CRect(0, 0, size.cx, size.cy);
    w->erase = true;
    // A pixel device draws the standard controls in its own look.
    if (pixels == nullptr || !pixels->PaintControl(w)) {
        wintree::Send(w, WM_PAINT, 0, 0);
    }
    // The paint handler can destroy the window, so w must not be touched again before this check.
    if (!desktop.IsLive(w)) {
        return;
    }
    w->update = CRect();
    w->erase = false;
    // A copy, because painting a child can change the parent's list during the loop; each child is
    // checked for being live before its style is read.
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (desktop.IsLive(child) && (child->style & WS_VISIBLE) != 0) {
            PaintWindow(screen, child);
        }
    }
}

// A window larger than the screen keeps its caption and top left in view
// (CenterWindow places it so); the cut edges say that there is more: the last
// row shows "▼ more below ▼" and ▼ on the frame's sides, the last column a
// row of ►. Only cells that show the window (or its children) are marked.
void MarkCutEdges(Screen& screen, HWND w) {
    const CellSpan span = SpanOf(w->WindowScreenRect());
    const int rows = screen.Rows();
    const int cols = screen.Cols();
    const COLORREF fg = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF bg = GetSysColor(COLOR_BTNFACE);
    // Checks the owner itself instead of using PutCell, since a mark may also replace a cell that
    // belongs to a descendant of w.
    const auto mark = [&screen, w, fg, bg, rows, cols](int col, int row, char32_t ch) {
        if (col < 0 || row < 0 || col >= cols || row >= rows) {
            return;
        }
        HWND owner = CellOwner(col, row);
        if (owner != w && (owner == nullptr || !owner->IsDescendantOf(w))) {
            return;
        }
        Cell& cell = screen.At(col, row);
        cell = Cell{};
        cell.ch = ch;
        cell.fg = fg;
        cell.bg = bg;
    };
    // The caption row itself is never covered.
    if (span.row1 > rows && span.row0 < rows - 1) {
        const int row = rows - 1;
        mark(span.col0, row, U'▼');
        mark(span.col1 - 1, row, U'▼');
        const std::u32string notice = U"▼ more below ▼";
        const int left = std::max(span.col0, 0);
        const int width = std::min(span.col1, cols) - left;
        const int length = static_cast<int>(notice.size());
        // The notice is 14 characters long and needs a width of 18, which keeps at least two cells
        // free on each side. At a width of 40 it starts 13 cells in.
        if (width >= length + 4) {
            const int start = left + (width - length) / 2;
            for (int i = 0; i < length; ++i) {
                mark(start + i, row, notice[static_cast<size_t>(i)]);
            }
        }
    }
    // Runs after the bottom row, so where both edges are cut the corner cell shows ►.
    if (span.col1 > cols && span.col0 < cols - 1) {
        for (int row = std::max(span.row0, 0); row < std::min(span.row1, rows); ++row) {
            mark(cols - 1, row, U'►');
        }
    }
}

// A wide character shows whole or not at all: a half that a later drawing
// left alone (the other half painted over, or under another window) becomes
// a blank.
void MendWideCharacters(Screen& screen) {
    for (int row = 0; row < screen.Rows(); ++row) {
        for (int col = 0; col < screen.Cols(); ++col) {
            Cell& cell = screen.At(col, row);
            const bool tail = cell.ch == kWideCharTail;
            if (!tail && CharCells(cell.ch) == 1) {
                continue;
            }
            const bool whole =
                tail ? col > 0 && screen.At(col - 1, row).ch != kWideCharTail &&
                           CharCells(screen.At(col - 1, row).ch) == 2
                     : col + 1 < screen.Cols() && screen.At(col + 1, row).ch == kWideCharTail;
            if (!whole) {
                // Just the character is replaced; the cell keeps its colours, so the background
                // has no hole.
                cell.ch = U' ';
            } else if (!tail) {
                // The tail has been checked along with its first half and is skipped.
                ++col;
            }
        }
    }
}

// Repaints from a blank desktop, bottom window first. The list is copied because paint handlers
// may open or close windows.
void PaintAll() {
    Desktop& desktop = Desktop::Get();
    Screen& screen = desktop.GetScreen();
    Cell blank;
    blank.bg = GetSysColor(COLOR_BACKGROUND);
    for (int row = 0; row < screen.Rows(); ++row) {
        for (int col = 0; col < screen.Cols(); ++col) {
            screen.At(col, row) = blank;
        }
    }
    const std::vector<HWND> topLevels = desktop.TopLevels();
    for (HWND w : topLevels) {
        if (desktop.IsLive(w) && (w->style & WS_VISIBLE) != 0) {
            PaintWindow(screen, w);
            if (desktop.IsLive(w) && desktop.Pixels() == nullptr) {
                MarkCutEdges(screen, w);
            }
        }
    }
    // Must come last: later windows and the edge marks can overwrite one half of a wide character
    // drawn earlier.
    MendWideCharacters(screen);
}
} // namespace

namespace {
// The owner map, worked out again when the layout or the screen size has changed since.
const OwnerMap& FreshOwners() {
    Desktop& desktop = Desktop::Get();
    const Screen& screen = desktop.GetScreen();
    OwnerMap& map = Owners();
    // A cheap comparison on each lookup spares the walk over all windows. The map holds plain
    // handles, so it relies on the generation changing whenever windows are moved, shown,
    // reordered or destroyed.
    if (map.generation != desktop.LayoutGeneration() || map.cols != screen.Cols() ||
        map.rows != screen.Rows()) {
        map.generation = desktop.LayoutGeneration();
        map.cols = screen.Cols();
        map.rows = screen.Rows();
        map.owners.assign(static_cast<size_t>(map.cols * map.rows), nullptr);
        const CellSpan screenSpan{0, map.cols, 0, map.rows};
        // Goes bottom to top, so that higher windows overwrite the cells of lower ones; cells left
        // null are bare desktop.
        for (HWND w : desktop.TopLevels()) {
            if ((w->style & WS_VISIBLE) != 0) {
                MarkOwner(map, w, screenSpan);
            }
        }
    }
    return map;
}
} // namespace

HWND CellOwner(int col, int row) {
    const OwnerMap& map = FreshOwners();
    if (col < 0 || row < 0 || col >= map.cols || row >= map.rows) {
        return nullptr;
    }
    return map.owners[static_cast<size_t>(row * map.cols + col)];
}

std::span<const HWND> CellOwnerRow(int row) {
    const OwnerMap& map = FreshOwners();
    if (row < 0 || row >= map.rows) {
        return {};
    }
    return std::span<const HWND>(map.owners)
        .subspan(static_cast<size_t>(row * map.cols), static_cast<size_t>(map.cols));
}

HWND WindowFromPoint(CPoint screen, bool enabledOnly) {
    const std::vector<HWND>& topLevels = Desktop::Get().TopLevels();
    for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
        HWND w = *it;
        if ((w->style & WS_VISIBLE) == 0 || !w->WindowScreenRect().PtInRect(screen)) {
            continue;
        }
        // The topmost window hit ends the search even when it is disabled, so a point does not
        // fall through to a window behind it.
        if (enabledOnly && (w->style & WS_DISABLED) != 0) {
            return nullptr;
        }
        return Descend(w, screen, enabledOnly);
    }
    return nullptr;
}

void Compose() {
    Desktop& desktop = Desktop::Get();
    // A paint handler may invalidate again; a few passes settle it.
    for (int pass = 0; pass < 3 && desktop.IsScreenDirty(); ++pass) {
        // The flag is cleared before painting, so that an invalidation made during the paint is
        // seen by the loop test and causes another pass.
        desktop.ScreenClean();
        PaintAll();
    }
    // After three passes the screen counts as clean even if a handler keeps invalidating, which
    // stops such a handler from forcing a repaint on every call.
    desktop.ScreenClean();
}

CDialog* FocusDialog() {
    Desktop& desktop = Desktop::Get();
    HWND w = desktop.Focus();
    while (desktop.IsLive(w) && w->parent != nullptr) {
        w = w->parent;
    }
    if (!desktop.IsLive(w)) {
        w = desktop.InnermostModal();
    }
    // A top-level window that is live but no CDialog gives null here; the modal window is tried
    // just when the focus leads to no live window.
    return desktop.IsLive(w) ? dynamic_cast<CDialog*>(w->attached) : nullptr;
}

void Present() {
    Desktop& desktop = Desktop::Get();
    // Composing comes before the test for a back end, so the screen's cells are brought up to date
    // even when nothing can show them.
    Compose();
    Backend* backend = desktop.GetBackend();
    if (backend == nullptr) {
        return;
    }
    const CDialog* dialog = FocusDialog();
    backend->ShowKeyHelp(dialog != nullptr ? dialog->KeyHelp() : CString());
    // A pixel device draws the caret with its edit control.
    std::optional<CPoint> caret =
        desktop.Pixels() == nullptr ? CaretScreenCell() : std::optional<CPoint>();
    // A caret under another window is not shown.
    if (caret && CellOwner(caret->x, caret->y) != GetCaretOwner()) {
        caret.reset();
    }
    backend->Present(desktop.GetScreen(), caret, GetCursor());
}
} // namespace composer
