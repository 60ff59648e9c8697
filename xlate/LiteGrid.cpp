/*
 * Implements a window that shows a grid of texts with fixed header cells, one current cell and
 * scrolling by whole cells. The texts lie row after row in one array, and the top left visible
 * cell is the origin from which painting and hit testing compute positions. Keys and clicks are
 * limited to data cells before they reach SetCurrentCell, which repaints the two cells concerned
 * and may scroll. Position changes go through ScrollTo, which relies on the limits that
 * UpdateScrollBars works out on each WM_SIZE.
 */
#include "xlate/LiteGrid.h"

#include <algorithm>

#include "platform/DC.h"
#include "platform/Module.h"
#include "platform/WindowClass.h"

namespace {
constexpr const char* kGridClassName = "LiteGrid";
constexpr UINT kGridClassStyle = 0x000B; // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS
} // namespace

// The array is sized from m_nRows and m_nCols, so the class has to declare both, with their
// initial values, ahead of m_cells.
CLiteGrid::CLiteGrid() : m_cells(static_cast<size_t>(m_nRows * m_nCols)) {
    RegisterGridClass();
    m_font.CreatePointFont(100, "Courier New");
}

CLiteGrid::~CLiteGrid() {
    m_font.DeleteObject();
}

void CLiteGrid::RegisterGridClass() {
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASS wc;
    // The constructor of every grid comes here, but a window class can be registered once per
    // module, so later grids find it and return.
    if (GetClassInfo(instance, kGridClassName, &wc)) {
        return;
    }
    wc = WNDCLASS{};
    wc.style = kGridClassStyle;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = instance;
    wc.hCursor = IDC_ARROW;
    // WNDCLASS takes a system colour as its index plus one, so that index 0 is not read as a null
    // brush.
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = kGridClassName;
    if (!RegisterClass(&wc)) {
        throw CResourceException();
    }
}

BOOL CLiteGrid::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CWnd::PreCreateWindow(cs)) {
        return FALSE;
    }
    cs.lpszClass = kGridClassName;
    return TRUE;
}

void CLiteGrid::SetColumnCount(int n) {
    if (n <= 0) {
        return;
    }
    m_nCols = n;
    // A text is found at row * m_nCols + col, so a new column count changes which cell an existing
    // text belongs to: going from 3 to 4 columns, index 3 moves from (0, 1) to (3, 0). Set the
    // counts before filling the cells.
    m_cells.resize(static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nCols));
    Invalidate(TRUE);
}

void CLiteGrid::SetRowCount(int n) {
    if (n <= 0) {
        return;
    }
    m_nRows = n;
    m_cells.resize(static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nCols));
    Invalidate(TRUE);
}

void CLiteGrid::SetColumnWidth(int w) {
    if (w <= 0 || w == m_nColWidth) {
        return;
    }
    m_nColWidth = w;
    Invalidate(TRUE);
}

void CLiteGrid::SetRowHeight(int h) {
    if (h <= 0 || h == m_nRowHeight) {
        return;
    }
    m_nRowHeight = h;
    Invalidate(TRUE);
}

void CLiteGrid::SetFixedColumnCount(int n) {
    if (n < 0 || n == m_nFixedCols) {
        return;
    }
    m_nFixedCols = n;
    Invalidate(TRUE);
}

void CLiteGrid::SetFixedRowCount(int n) {
    if (n < 0 || n == m_nFixedRows) {
        return;
    }
    m_nFixedRows = n;
    Invalidate(TRUE);
}

// A cell outside the grid has no text: setting it does nothing and reading it
// gives an empty text, instead of indexing past the texts.
void CLiteGrid::SetCellText(int col, int row, const CString& text) {
    if (col < 0 || row < 0 || col >= m_nCols || row >= m_nRows) {
        return;
    }
    m_cells[static_cast<size_t>(row * m_nCols + col)] = text;
}

CString CLiteGrid::GetCellText(int col, int row) const {
    if (col < 0 || row < 0 || col >= m_nCols || row >= m_nRows) {
        return {};
    }
    return m_cells[static_cast<size_t>(row * m_nCols + col)];
}

// Gives client coordinates relative to the scroll origin, so a cell scrolled off to the left or
// top has negative ones. The rectangle leaves out the grid line: at width 20 and pitch 21, column
// 2 of an unscrolled grid spans 42 to 62.
CRect CLiteGrid::GetCellRect(int col, int row) const {
    const int left = (col - m_nLeftCol) * ColumnPitch();
    const int top = (row - m_nTopRow) * RowPitch();
    return {left, top, left + m_nColWidth, top + m_nRowHeight};
}

// The inverse of GetCellRect, with a grid line counted as part of the cell before it. A point past
// the last cell gives a column or row outside the grid, so the result needs clamping before use.
CPoint CLiteGrid::HitTest(CPoint pt) const {
    return {pt.x / ColumnPitch() + m_nLeftCol, pt.y / RowPitch() + m_nTopRow};
}

CPoint CLiteGrid::ClampToDataCell(int col, int row) const {
    if (col < m_nFixedCols) {
        col = m_nFixedCols;
    } else if (col >= m_nCols) {
        col = m_nCols - 1;
    }
    if (row < m_nFixedRows) {
        row = m_nFixedRows;
    } else if (row >= m_nRows) {
        row = m_nRows - 1;
    }
    return {col, row};
}

// Takes the cell as given, without a range check; the key and mouse handlers call ClampToDataCell
// first. Code that calls this directly can therefore make a header the current cell.
void CLiteGrid::SetCurrentCell(int col, int row, BOOL bEnsureVisible) {
    if (col == m_nCurCol && row == m_nCurRow) {
        return;
    }
    const int oldCol = m_nCurCol;
    const int oldRow = m_nCurRow;
    m_nCurCol = col;
    m_nCurRow = row;
    InvalidateCell(oldCol, oldRow);
    InvalidateCell(col, row);
    if (!bEnsureVisible) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The division drops a partly visible column or row, so such a cell counts as out of view and
    // is scrolled in fully.
    const int visibleCols = client.Width() / ColumnPitch();
    const int visibleRows = client.Height() / RowPitch();
    if (col < m_nLeftCol) {
        ScrollTo(col, m_nTopRow);
    } else if (col - m_nLeftCol + 1 > visibleCols) {
        // Makes col the last whole column in view: with 5 visible columns and the origin at 0,
        // column 7 scrolls the origin to 7 - 5 + 1 = 3, which shows columns 3 to 7.
        ScrollTo(col - visibleCols + 1, m_nTopRow);
    }
    if (row < m_nTopRow) {
        ScrollTo(m_nLeftCol, row);
    } else if (row - m_nTopRow + 1 > visibleRows) {
        ScrollTo(m_nLeftCol, row - visibleRows + 1);
    }
}

void CLiteGrid::InvalidateCell(int col, int row) {
    const CRect rect = GetCellRect(col, row);
    InvalidateRect(&rect, FALSE);
}

void CLiteGrid::ScrollTo(int col, int row) {
    // Callers may pass positions past either end, such as one page above the top. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    col = std::clamp(col, 0, std::max(0, m_nMaxLeftCol));
    row = std::clamp(row, 0, std::max(0, m_nMaxTopRow));
    if (col == m_nLeftCol && row == m_nTopRow) {
        return;
    }
    const bool rowChanged = row != m_nTopRow;
    const bool colChanged = col != m_nLeftCol;
    m_nLeftCol = col;
    m_nTopRow = row;
    // The new origin is already stored at this point; without a window there is just nothing to
    // update on the screen.
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    if (rowChanged) {
        SetScrollPos(SB_VERT, row, TRUE);
    }
    if (colChanged) {
        SetScrollPos(SB_HORZ, col, TRUE);
    }
    Invalidate(TRUE);
}

// Hiding or showing a bar changes the client size and sends WM_SIZE, which
// enters here again: the nested call computes the ranges for the size as it
// now is, so the last one sets them for the final size. The flag is set before
// the bars are removed, so that the WM_SIZE of their removal is a nested call
// too: were it an outermost one, it would show the bars again, and the removal
// that follows would hide them again, without end. Only the outermost call
// clears the flag and clamps the position, once.
void CLiteGrid::UpdateScrollBars() {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    const bool outermost = !m_bInScrollUpdate;
    if (outermost) {
        m_bInScrollUpdate = TRUE;
        m_bScrollClamped = FALSE;
        // An empty range hides a standard scroll bar, so the client area is measured below as if
        // neither bar took up room.
        SetScrollRange(SB_HORZ, 0, 0, TRUE);
        SetScrollRange(SB_VERT, 0, 0, TRUE);
    }
    CRect client;
    GetClientRect(&client);
    const int visibleCols = client.right / ColumnPitch();
    const int visibleRows = client.bottom / RowPitch();
    // The furthest origin that still fills the view: 13 columns with 10 visible give 3. When
    // everything fits the result is 0, and the bar stays hidden.
    m_nMaxLeftCol = std::max(0, m_nCols - visibleCols);
    m_nMaxTopRow = std::max(0, m_nRows - visibleRows);
    SetScrollRange(SB_HORZ, 0, m_nMaxLeftCol, FALSE);
    SetScrollPos(SB_HORZ, m_nLeftCol, TRUE);
    SetScrollRange(SB_VERT, 0, m_nMaxTopRow, FALSE);
    SetScrollPos(SB_VERT, m_nTopRow, TRUE);
    if (!outermost) {
        return;
    }
    m_bInScrollUpdate = FALSE;
    if (!m_bScrollClamped) {
        // A larger window lowers the limits, and an origin beyond them would leave empty space
        // after the last cell.
        ScrollTo(std::min(m_nLeftCol, m_nMaxLeftCol), std::min(m_nTopRow, m_nMaxTopRow));
        m_bScrollClamped = TRUE;
    }
}

void CLiteGrid::OnScroll(int bar, UINT code, int thumbPos) {
    CRect client;
    GetClientRect(&client);
    const bool horizontal = bar == SB_HORZ;
    const int page = horizontal ? client.right / ColumnPitch() : client.bottom / RowPitch();
    const int max = horizontal ? m_nMaxLeftCol : m_nMaxTopRow;
    const int cur = horizontal ? m_nLeftCol : m_nTopRow;
    int pos = cur;
    // The left and right scroll codes have the same values as the up and down ones, so one switch
    // serves both bars.
    switch (code) {
    case SB_LINEUP:
        pos = cur - 1;
        break;
    case SB_LINEDOWN:
        pos = cur + 1;
        break;
    case SB_PAGEUP:
        pos = cur - page;
        break;
    case SB_PAGEDOWN:
        pos = cur + page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = thumbPos;
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        pos = max;
        break;
    default:
        // An unhandled code such as SB_ENDSCROLL leaves pos at the current position, for which
        // ScrollTo returns without repainting.
        break;
    }
    if (horizontal) {
        ScrollTo(pos, m_nTopRow);
    } else {
        ScrollTo(m_nLeftCol, pos);
    }
}

void CLiteGrid::OnHScroll(UINT code, UINT pos, CScrollBar* /*bar*/) {
    OnScroll(SB_HORZ, code, static_cast<int>(pos));
}

void CLiteGrid::OnVScroll(UINT code, UINT pos, CScrollBar* /*bar*/) {
    OnScroll(SB_VERT, code, static_cast<int>(pos));
}

void CLiteGrid::OnPaint() {
    CPaintDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_font);
    // The handles are compared because GetFocus need not return this same C++ object for the
    // window.
    const bool focus = GetFocus() != nullptr && GetFocus()->GetSafeHwnd() == GetSafeHwnd();
    for (int row = m_nTopRow; row < m_nRows; ++row) {
        for (int col = m_nLeftCol; col < m_nCols; ++col) {
            UINT state = 0;
            if (col == m_nCurCol && row == m_nCurRow) {
                state |= GCS_CURRENT;
                if (focus) {
                    state |= GCS_FOCUS;
                }
            }
            // The first rows and columns of the visible area are the fixed ones.
            if (row - m_nTopRow < m_nFixedRows || col - m_nLeftCol < m_nFixedCols) {
                state |= GCS_FIXED;
            }
            DrawCell(col, row, GetCellRect(col, row), state, &dc);
        }
    }

    CPen pen(PS_SOLID, m_nGridLine, GetSysColor(COLOR_BTNFACE));
    CPen* oldPen = dc.SelectObject(&pen);
    CRect client;
    GetClientRect(&client);
    const int right = std::min(client.Width(), (m_nCols - m_nLeftCol) * ColumnPitch());
    const int bottom = std::min(client.Height(), (m_nRows - m_nTopRow) * RowPitch());
    for (int k = 1; k <= m_nRows - m_nTopRow; ++k) {
        // Each line takes the last pixels of its pitch: with pitch 14 and a one-pixel line, the
        // first is at y = 13, just below a cell that covers 0 to 12.
        const int y = k * RowPitch() - m_nGridLine;
        dc.MoveTo(0, y);
        dc.LineTo(right, y);
    }
    for (int k = 1; k <= m_nCols - m_nLeftCol; ++k) {
        const int x = k * ColumnPitch() - m_nGridLine;
        dc.MoveTo(x, 0);
        dc.LineTo(x, bottom);
    }
    // The pen must be out of the device context before it is deleted, because GDI does not delete
    // a selected object.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
    pen.DeleteObject();
}

void CLiteGrid::DrawCell(int col, int row, CRect rect, UINT state, CDC* pDC) {
    if ((state & GCS_FOCUS) != 0) {
        pDC->DrawFocusRect(rect);
        // rect is a copy, so shrinking it affects this cell's drawing alone. Without it, the
        // opaque text background below would paint over the focus rectangle.
        rect.DeflateRect(1, 1);
    }
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF back = GetSysColor(COLOR_WINDOW);
    // Fixed is tested before current, so a header keeps its face colour even when it is the
    // current cell.
    if ((state & GCS_FIXED) != 0) {
        back = GetSysColor(COLOR_BTNFACE);
    } else if ((state & GCS_CURRENT) != 0) {
        back = GetSysColor(COLOR_HIGHLIGHT);
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    pDC->SetBkColor(back);
    pDC->SetTextColor(text);

    const CString cellText = GetCellText(col, row);
    CSize extent;
    pDC->GetTextExtentPoint32(cellText.c_str(), static_cast<int>(cellText.size()), &extent);
    // Centres the text: 14 pixels in a cell of 20 start 3 pixels in. Text wider than the cell
    // starts at the left edge and is clipped on the right.
    const int x = rect.left + std::max(0, rect.Width() - extent.cx) / 2;
    const int y = rect.top + std::max(0, rect.Height() - extent.cy) / 2;
    // The opaque option fills the whole rectangle, which is why InvalidateCell can ask for a
    // repaint without erasing.
    pDC->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &rect, cellText);

    if ((state & GCS_FIXED) != 0) {
        pDC->DrawEdge(&rect, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
        pDC->DrawEdge(&rect, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM);
    }
}

BOOL CLiteGrid::OnEraseBkgnd(CDC* dc) {
    CRect clip;
    dc->GetClipBox(&clip);
    dc->FillSolidRect(clip, GetSysColor(COLOR_WINDOW));
    return TRUE;
}

void CLiteGrid::OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {
    Default();
    UpdateScrollBars();
}

void CLiteGrid::OnKeyDown(UINT vk, UINT /*repeat*/, UINT /*flags*/) {
    int col = m_nCurCol;
    int row = m_nCurRow;
    switch (vk) {
    case VK_LEFT:
        --col;
        break;
    case VK_RIGHT:
        ++col;
        break;
    case VK_UP:
        --row;
        break;
    case VK_DOWN:
        ++row;
        break;
    // These keys leave col and row alone but still pass through the clamp, which takes a current
    // cell that code had put on a header back to a data cell.
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
        break;
    default:
        return;
    }
    const CPoint cell = ClampToDataCell(col, row);
    SetCurrentCell(cell.x, cell.y, TRUE);
}

void CLiteGrid::OnSetFocus(CWnd* /*oldWnd*/) {
    Default();
    // The current cell is drawn differently with the focus, so gaining or losing it needs a
    // repaint; the cells fill their own background, so nothing is erased first.
    Invalidate(FALSE);
}

void CLiteGrid::OnKillFocus(CWnd* /*newWnd*/) {
    Default();
    Invalidate(FALSE);
}

UINT CLiteGrid::OnGetDlgCode() {
    // Without the arrows flag the dialog would use those keys to move between controls. Enter is
    // not claimed, so it still reaches the default button.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void CLiteGrid::OnLButtonDown(UINT flags, CPoint point) {
    if ((flags & MK_LBUTTON) == 0) {
        return;
    }
    SetFocus();
    const CPoint hit = HitTest(point);
    const CPoint cell = ClampToDataCell(hit.x, hit.y);
    // Passing FALSE keeps the grid from scrolling under the mouse when a partly visible cell at
    // the edge is clicked.
    SetCurrentCell(cell.x, cell.y, FALSE);
}
