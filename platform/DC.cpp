#include "platform/DC.h"

#include <utility>

#include "platform/CellWidth.h"
#include "platform/DCState.h"
#include "platform/Desktop.h"
#include "platform/DrawTextLines.h"
#include "platform/ScreenComposer.h"
#include "platform/Utf8Text.h"
#include "platform/Wnd.h"

namespace {
constexpr int kTextHeight = 13;
constexpr int kLineHeight = 14; // text height plus external leading

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

CPoint CellCentre(int col, int row) {
    return {col * kCellWidth + kCellWidth / 2, row * kCellHeight + kCellHeight / 2};
}

// A screen cell's place among the screen's cells, row by row.
size_t CellIndex(const Screen& screen, const Cell& cell) {
    return static_cast<size_t>(&cell - &screen.At(0, 0));
}

void MarkText(CDCState& s, const Screen& screen, const Cell& cell) {
    const size_t index = CellIndex(screen, cell);
    if (index >= s.textCells.size()) {
        s.textCells.resize(static_cast<size_t>(screen.Cols() * screen.Rows()));
    }
    s.textCells[index] = 1;
}

bool IsText(const CDCState& s, const Screen& screen, const Cell& cell) {
    const size_t index = CellIndex(screen, cell);
    return index < s.textCells.size() && s.textCells[index] != 0;
}

// Whether cells of an owner are the DC's to draw: the DC's window's own cells and,
// without WS_CLIPCHILDREN, its descendants'. Remembers the last owner asked
// about, as cells come in runs of one owner.
class OwnerTest {
public:
    explicit OwnerTest(const CDCState& s) : m_s(s) {}
    bool operator()(HWND owner) {
        if (owner != m_last) {
            m_last = owner;
            m_bOwned = owner == m_s.hwnd ||
                       (owner != nullptr && (m_s.hwnd->style & WS_CLIPCHILDREN) == 0 &&
                        owner->IsDescendantOf(m_s.hwnd));
        }
        return m_bOwned;
    }

private:
    const CDCState& m_s;
    HWND m_last = nullptr; // a bare desktop cell is nobody's
    bool m_bOwned = false;
};

// The cells whose centre pixels lie in a client rectangle and that this DC may
// draw: inside the clip, and showing this window (or, without WS_CLIPCHILDREN,
// one of its children, which repaint after it).
template <class F> void ForEachCell(const CDCState& s, const CRect& clientRect, F&& f) {
    if (!Desktop::Get().IsLive(s.hwnd)) {
        return;
    }
    CRect area = clientRect;
    area.OffsetRect(s.origin.x, s.origin.y);
    CRect target;
    if (!target.IntersectRect(area, s.clip)) {
        return;
    }
    Screen& screen = Desktop::Get().GetScreen();
    // Every cell in these bounds has its centre in the target, so inside the clip.
    const int col0 =
        std::max(0, FloorDiv(target.left - kCellWidth / 2 + kCellWidth - 1, kCellWidth));
    const int col1 =
        std::min(screen.Cols(), FloorDiv(target.right - kCellWidth / 2 - 1, kCellWidth) + 1);
    const int row0 =
        std::max(0, FloorDiv(target.top - kCellHeight / 2 + kCellHeight - 1, kCellHeight));
    const int row1 =
        std::min(screen.Rows(), FloorDiv(target.bottom - kCellHeight / 2 - 1, kCellHeight) + 1);
    OwnerTest owns(s);
    for (int row = row0; row < row1; ++row) {
        const std::span<const HWND> owners = composer::CellOwnerRow(row);
        for (int col = col0; col < col1; ++col) {
            if (owns(owners[static_cast<size_t>(col)])) {
                f(screen.At(col, row), col, row);
            }
        }
    }
}

// Finds the cells of client pixels for one drawing call, which leaves the
// screen and its owners as they are: the owners of a row are looked up once.
class CellFinder {
public:
    // Cells count when their centres lie inside the clip and, if given, inside
    // bounds (client pixels).
    CellFinder(const CDCState& s, const CRect* bounds)
        : m_s(s), m_screen(Desktop::Get().GetScreen()), m_owns(s), m_area(s.clip) {
        if (bounds != nullptr) {
            CRect b = *bounds;
            b.OffsetRect(s.origin.x, s.origin.y);
            m_area.IntersectRect(s.clip, b);
        }
    }
    // The cell that holds a client pixel, when the DC may draw it: its centre
    // inside the area, and the cell the DC's to draw.
    Cell* At(int x, int y) {
        const int col = FloorDiv(m_s.origin.x + x, kCellWidth);
        const int row = FloorDiv(m_s.origin.y + y, kCellHeight);
        if (col < 0 || row < 0 || col >= m_screen.Cols() || row >= m_screen.Rows() ||
            !m_area.PtInRect(CellCentre(col, row))) {
            return nullptr;
        }
        if (row != m_nRow) {
            m_owners = composer::CellOwnerRow(row);
            m_nRow = row;
        }
        return m_owns(m_owners[static_cast<size_t>(col)]) ? &m_screen.At(col, row) : nullptr;
    }
    // The screen the cells belong to.
    const Screen& ScreenCells() const { return m_screen; }

private:
    const CDCState& m_s;
    Screen& m_screen;
    OwnerTest m_owns;
    CRect m_area;    // screen pixels: the clip, cut to the bounds
    int m_nRow = -1; // the row whose owners m_owners holds
    std::span<const HWND> m_owners;
};

// Puts ch at client pixel (x, y) in the text colour (and the background
// colour when opaque); a wide character takes that cell and the next, and one
// that would show only half (cut by the finder's bounds, the clip or another window)
// leaves a blank instead. With markText the cells written join the DC's text
// cells, which lines drawn later leave alone.
void PutChar(CDCState& s, CellFinder& cells, int x, int y, char32_t ch, bool bold, bool underline,
             bool markText) {
    const auto put = [&s, &cells, bold, underline, markText](Cell& cell, char32_t shown) {
        cell.ch = shown;
        cell.fg = s.textColor;
        if (s.bkMode == OPAQUE) {
            cell.bg = s.bkColor;
        }
        cell.bold = bold;
        cell.underline = underline;
        cell.reverse = false;
        if (markText) {
            MarkText(s, cells.ScreenCells(), cell);
        }
    };
    Cell* head = cells.At(x, y);
    if (CharCells(ch) == 1) {
        if (head != nullptr) {
            put(*head, ch);
        }
        return;
    }
    Cell* tail = cells.At(x + kCellWidth, y);
    if (head != nullptr && tail != nullptr) {
        put(*head, ch);
        put(*tail, kWideCharTail);
    } else if (head != nullptr || tail != nullptr) {
        put(head != nullptr ? *head : *tail, U' ');
    }
}

void DrawLine(CDCState& s, CPoint from, CPoint to) {
    const CPen* pen = s.pen;
    if (pen != nullptr && pen->Style() == PS_NULL) {
        return;
    }
    const COLORREF color = pen != nullptr ? pen->Color() : RGB(0, 0, 0);
    const bool horizontal = from.y == to.y;
    const bool vertical = from.x == to.x;
    if (horizontal == vertical) {
        return; // a point, or a slanted line, which character cells cannot show
    }
    // The pixels from the start up to, not including, the end.
    const int step = horizontal ? (to.x > from.x ? 1 : -1) : (to.y > from.y ? 1 : -1);
    const int length = horizontal ? std::abs(to.x - from.x) : std::abs(to.y - from.y);
    Cell* last = nullptr;
    CellFinder cells(s, nullptr);
    for (int i = 0; i < length; ++i) {
        const int x = horizontal ? from.x + i * step : from.x;
        const int y = vertical ? from.y + i * step : from.y;
        Cell* cell = cells.At(x, y);
        if (cell == nullptr || cell == last || IsText(s, cells.ScreenCells(), *cell)) {
            continue;
        }
        last = cell;
        const char32_t other = horizontal ? U'│' : U'─';
        cell->ch = (cell->ch == other || cell->ch == U'┼') ? U'┼' : (horizontal ? U'─' : U'│');
        cell->fg = color;
        cell->underline = false;
    }
}
} // namespace

CDC::CDC() : m_pState(std::make_unique<CDCState>()) {}

CDC::~CDC() = default;

CFont* CDC::SelectObject(CFont* font) {
    CFont* previous = m_pState->font;
    m_pState->font = font;
    return previous;
}

CPen* CDC::SelectObject(CPen* pen) {
    CPen* previous = m_pState->pen;
    m_pState->pen = pen;
    return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    CBrush* previous = m_pState->brush;
    m_pState->brush = brush;
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return std::exchange(m_pState->textColor, color);
}

COLORREF CDC::GetTextColor() const {
    return m_pState->textColor;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_pState->bkColor, color);
}

COLORREF CDC::GetBkColor() const {
    return m_pState->bkColor;
}

int CDC::SetBkMode(int mode) {
    return std::exchange(m_pState->bkMode, mode);
}

CSize CDC::GetTextExtent(const CString& text) const {
    if (PixelDeviceOf(*m_pState) != nullptr) {
        return pixeldc::TextExtent(*m_pState, text);
    }
    return {TextCells(text) * kCellWidth, kTextHeight};
}

BOOL CDC::GetTextExtentPoint32(const char* text, int length, CSize* size) const {
    if (text == nullptr || size == nullptr || length < 0) {
        return FALSE;
    }
    *size = GetTextExtent(CString(text, static_cast<size_t>(length)));
    return TRUE;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (metrics == nullptr) {
        return FALSE;
    }
    if (PixelDeviceOf(*m_pState) != nullptr) {
        pixeldc::TextMetrics(*m_pState, metrics);
        return TRUE;
    }
    metrics->tmHeight = kTextHeight;
    metrics->tmAscent = 10;
    metrics->tmDescent = 3;
    metrics->tmInternalLeading = 0;
    metrics->tmExternalLeading = kLineHeight - kTextHeight;
    metrics->tmAveCharWidth = kCellWidth;
    metrics->tmMaxCharWidth = kCellWidth;
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    return ExtTextOut(x, y, 0, nullptr, text);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const CRect* rect, const CString& text,
                     const int* dx) {
    CDCState& s = *m_pState;
    if (PixelDeviceOf(s) != nullptr) {
        pixeldc::ExtTextOut(s, x, y, options, rect, text, dx);
        return TRUE;
    }
    if ((options & ETO_OPAQUE) != 0 && rect != nullptr) {
        const COLORREF bk = s.bkColor;
        const Screen& screen = Desktop::Get().GetScreen();
        ForEachCell(s, *rect, [&s, &screen, bk](Cell& cell, int, int) {
            cell = Cell{U' ', cell.fg, bk};
            MarkText(s, screen, cell);
        });
    }
    const CRect* bounds = (options & ETO_CLIPPED) != 0 ? rect : nullptr;
    const bool bold = s.font != nullptr && s.font->IsBold();
    int px = x;
    CellFinder cells(s, bounds);
    // The text is decoded as it is drawn; dx has a step for each code point.
    for (size_t pos = 0, i = 0; pos < text.size(); ++i) {
        const char32_t ch = DecodeUtf8At(text, pos);
        PutChar(s, cells, px, y, ch, bold, false, true);
        px += dx != nullptr ? dx[i] : CharCells(ch) * kCellWidth;
    }
    return TRUE;
}

int CDC::DrawText(const CString& text, CRect* rect, UINT format) {
    if (rect == nullptr) {
        return 0;
    }
    if (PixelDeviceOf(*m_pState) != nullptr) {
        return pixeldc::DrawText(*m_pState, text, *rect, format);
    }
    const auto [lines, underlined] = SplitDrawText(text, format);
    CDCState& s = *m_pState;
    const bool bold = s.font != nullptr && s.font->IsBold();
    CellFinder cells(s, rect);
    int y = rect->top;
    if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0) {
        y = rect->top + (rect->Height() - kTextHeight) / 2;
    }
    for (size_t l = 0; l < lines.size(); ++l) {
        const int width = TextCells(lines[l]) * kCellWidth;
        int x = rect->left;
        if ((format & DT_CENTER) != 0) {
            x = rect->left + (rect->Width() - width) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            x = rect->right - width;
        }
        for (size_t i = 0; i < lines[l].size(); ++i) {
            PutChar(s, cells, x, y, lines[l][i], bold, static_cast<int>(i) == underlined[l], false);
            x += CharCells(lines[l][i]) * kCellWidth;
        }
        y += kLineHeight;
    }
    return static_cast<int>(lines.size()) * kLineHeight;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
    // As the framework does it: the fill is drawn with the background colour.
    m_pState->bkColor = color;
    FillRect(rect, nullptr);
}

void CDC::FillRect(const CRect& rect, CBrush* brush) {
    const COLORREF color = brush != nullptr ? brush->Color() : m_pState->bkColor;
    if (PixelDeviceOf(*m_pState) != nullptr) {
        pixeldc::Fill(*m_pState, rect, color);
        return;
    }
    const COLORREF fg = m_pState->textColor;
    ForEachCell(*m_pState, rect, [color, fg](Cell& cell, int, int) {
        cell = Cell{U' ', fg, color};
    });
}

CPoint CDC::MoveTo(int x, int y) {
    return std::exchange(m_pState->position, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y) {
    if (PixelDeviceOf(*m_pState) != nullptr) {
        pixeldc::Line(*m_pState, m_pState->position, CPoint(x, y));
        m_pState->position = CPoint(x, y);
        return TRUE;
    }
    DrawLine(*m_pState, m_pState->position, CPoint(x, y));
    m_pState->position = CPoint(x, y);
    return TRUE;
}

// The focus rectangle shows as reversed cells; drawn twice it is gone, like the XOR it stands for.
void CDC::DrawFocusRect(const CRect& rect) {
    if (PixelDeviceOf(*m_pState) != nullptr) {
        pixeldc::FocusRect(*m_pState, rect);
        return;
    }
    ForEachCell(*m_pState, rect, [](Cell& cell, int, int) { cell.reverse = !cell.reverse; });
}

BOOL CDC::DrawEdge(CRect* rect, UINT edge, UINT flags) {
    if (rect == nullptr) {
        return FALSE;
    }
    CDCState& s = *m_pState;
    if (PixelDeviceOf(s) != nullptr) {
        pixeldc::Edge(s, *rect, edge, flags);
        return TRUE;
    }
    int col0 = INT32_MAX, col1 = -1, row0 = INT32_MAX, row1 = -1;
    ForEachCell(s, *rect, [&](Cell&, int col, int row) {
        col0 = std::min(col0, col);
        col1 = std::max(col1, col);
        row0 = std::min(row0, row);
        row1 = std::max(row1, row);
    });
    if (col1 < 0) {
        return TRUE;
    }
    const COLORREF color = GetSysColor(
        (edge & (BDR_SUNKENOUTER | BDR_SUNKENINNER)) != 0 ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME);
    const Screen& screen = Desktop::Get().GetScreen();
    ForEachCell(s, *rect, [&](Cell& cell, int col, int row) {
        const bool left = (flags & BF_LEFT) != 0 && col == col0;
        const bool right = (flags & BF_RIGHT) != 0 && col == col1;
        const bool top = (flags & BF_TOP) != 0 && row == row0;
        const bool bottom = (flags & BF_BOTTOM) != 0 && row == row1;
        char32_t ch = 0;
        if (top && left) {
            ch = U'┌';
        } else if (top && right) {
            ch = U'┐';
        } else if (bottom && left) {
            ch = U'└';
        } else if (bottom && right) {
            ch = U'┘';
        } else if (top || bottom) {
            ch = U'─';
        } else if (left || right) {
            ch = U'│';
        }
        if (ch != 0 && !IsText(s, screen, cell)) {
            cell.ch = ch;
            cell.fg = color;
            cell.underline = false;
        }
    });
    return TRUE;
}

int CDC::GetClipBox(CRect* rect) const {
    constexpr int kNullRegion = 1;
    constexpr int kSimpleRegion = 2;
    if (rect == nullptr) {
        return 0;
    }
    *rect = m_pState->clip;
    rect->OffsetRect(-m_pState->origin.x, -m_pState->origin.y);
    if (rect->IsRectEmpty()) {
        *rect = CRect();
        return kNullRegion;
    }
    return kSimpleRegion;
}

namespace {
void Aim(CDCState& s, CWnd* wnd) {
    if (wnd == nullptr || !Desktop::Get().IsLive(wnd->m_hWnd)) {
        return;
    }
    s.hwnd = wnd->m_hWnd;
    s.origin = s.hwnd->ClientScreenOrigin();
    s.clip = s.hwnd->IsVisible() ? s.hwnd->VisibleClientScreenRect() : CRect();
    s.font = s.hwnd->font != nullptr ? s.hwnd->font : GetDefaultGuiFont();
    s.textColor = GetSysColor(COLOR_WINDOWTEXT);
    s.bkColor = GetSysColor(COLOR_WINDOW);
}
} // namespace

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd) {
    Aim(*m_pState, wnd);
    HWND hwnd = m_pState->hwnd;
    if (hwnd == nullptr) {
        return;
    }
    m_rcPaint = hwnd->update;
    CRect update = hwnd->update;
    update.OffsetRect(m_pState->origin.x, m_pState->origin.y);
    CRect clip;
    clip.IntersectRect(m_pState->clip, update);
    m_pState->clip = clip;
    const bool erase = hwnd->erase;
    hwnd->update = CRect();
    hwnd->erase = false;
    if (erase && !clip.IsRectEmpty()) {
        wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this)), 0);
    }
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd) {
    Aim(*m_pState, wnd);
}

CClientDC::~CClientDC() = default;
