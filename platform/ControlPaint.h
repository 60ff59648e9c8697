#pragma once

// Drawing helpers shared by the standard controls. A control draws in whole
// character cells: CellBox tells which screen cells its client area covers (a
// cell belongs to the window whose area covers its centre pixel) and gives the
// client-pixel rectangle of any run of those cells, so that fills and text land
// exactly on them.

#include <vector>

#include "platform/DC.h"
#include "platform/Wnd.h"

struct CellBox {
    int col0 = 0; // screen cell of the first covered column and row
    int row0 = 0;
    int cols = 0; // how many columns and rows are covered
    int rows = 0;
    CPoint origin; // screen pixel of the client area's top left

    // Client pixels of the cells (col, row) .. (col + ncols - 1, row + nrows - 1),
    // counted from the first covered cell.
    CRect CellRect(int col, int row, int ncols = 1, int nrows = 1) const;
    CRect All() const { return CellRect(0, 0, cols, rows); }
    // The row that holds the vertical middle of the covered rows.
    int MiddleRow() const { return rows > 0 ? (rows - 1) / 2 : 0; }
    // The covered column of a client-pixel x (may be outside 0..cols-1).
    int ColumnAt(int clientX) const;
    int RowAt(int clientY) const;
};

CellBox CellBoxOf(const CWnd* wnd);

// A label's text without its mnemonic marks ("&x" is x, "&&" is "&").
CString StripMnemonic(const CString& text);
// Its width in cells.
int LabelWidth(const CString& text, bool prefix = true);

// Draws text on one row of cells starting at cell col, clipped to ncols cells;
// "&" marks the underlined mnemonic unless prefix is false.
void DrawCellText(CDC& dc, const CellBox& box, int col, int row, int ncols, const CString& text,
                  COLORREF fg, COLORREF bg, bool prefix = false);
void FillCells(CDC& dc, const CellBox& box, int col, int row, int ncols, int nrows, COLORREF bg);

// Whether the window has the keyboard focus.
bool HasFocus(HWND hwnd);
// The colours of a control's label: grey text when it is disabled.
COLORREF LabelColor(const CWnd* wnd, int enabledIndex = COLOR_BTNTEXT);
// Notifies the parent with WM_COMMAND (id, code).
void NotifyParent(HWND hwnd, UINT code);

// Breaks text into lines of at most width cells: at line breaks, then between
// words; a word longer than a line is cut. Mnemonic marks count as nothing when
// prefix is true.
std::vector<CString> WrapText(const CString& text, int width, bool prefix);
