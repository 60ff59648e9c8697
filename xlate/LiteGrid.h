#pragma once

// CLiteGrid: a small owner-drawn grid window of equally sized cells, each with
// a short text, fixed (header) rows at the top and fixed columns at the left,
// one current cell moved by the arrow keys and the mouse, and window scroll
// bars when the cells do not fit. Dialog templates name it by its window
// class "LiteGrid"; the owning dialog subclasses the control. Subclasses
// change what a cell shows by overriding DrawCell.

#include "platform/GdiObjects.h"
#include "platform/Wnd.h"

// Cell states handed to DrawCell.
inline constexpr UINT GCS_CURRENT = 1; // the current cell
inline constexpr UINT GCS_FOCUS = 2;   // the current cell while the grid has the focus
inline constexpr UINT GCS_FIXED = 4;   // a cell of a fixed row or column

class CLiteGrid : public CWnd {
public:
    // Registers the "LiteGrid" class when it is not there yet; throws
    // CResourceException when that fails.
    CLiteGrid();
    ~CLiteGrid() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Paints one cell.
    virtual void DrawCell(int col, int row, CRect rect, UINT state, CDC* pDC);

    // Counts and sizes; values outside their rules are ignored.
    void SetColumnCount(int n);      // n > 0
    void SetRowCount(int n);         // n > 0
    void SetColumnWidth(int w);      // w > 0
    void SetRowHeight(int h);        // h > 0
    void SetFixedColumnCount(int n); // n >= 0
    void SetFixedRowCount(int n);    // n >= 0

    // Cell texts; the cell must lie inside the grid.
    void SetCellText(int col, int row, const CString& text);
    CString GetCellText(int col, int row) const;

    // The cell's client rectangle at the present scroll position.
    CRect GetCellRect(int col, int row) const;
    // Column (x) and row (y) of the cell under a client point.
    CPoint HitTest(CPoint pt) const;

    void SetCurrentCell(int col, int row, BOOL bEnsureVisible);
    void InvalidateCell(int col, int row);
    void ScrollTo(int col, int row);
    void UpdateScrollBars();

    int m_nRows = 4;
    int m_nCols = 6;
    int m_nRowHeight = 25;
    int m_nColWidth = 30;
    int m_nGridLine = 1;
    int m_nFixedRows = 1;
    int m_nFixedCols = 1;
    int m_nCurRow = 1;
    int m_nCurCol = 1;
    int m_nTopRow = 0;
    int m_nLeftCol = 0;
    int m_nMaxTopRow = 0;
    int m_nMaxLeftCol = 0;
    BOOL m_bInScrollUpdate = FALSE;
    BOOL m_bScrollClamped = FALSE;
    CStringArray m_cells;
    CFont m_font;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    UINT OnGetDlgCode() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;

    void OnScroll(int bar, UINT code, int thumbPos);

private:
    static void RegisterGridClass();
    // The cell nearest to (col, row) that is not fixed and lies inside the grid.
    CPoint ClampToDataCell(int col, int row) const;
    int ColumnPitch() const { return m_nColWidth + m_nGridLine; }
    int RowPitch() const { return m_nRowHeight + m_nGridLine; }
};
