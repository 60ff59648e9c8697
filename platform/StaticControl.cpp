// The "Static" class: labels (word-wrapped, "&" marks the mnemonic unless
// SS_NOPREFIX), pictures (SS_BITMAP with the text "#ID"), black rectangles
// and etched frames. Statics fill their rectangle with the dialog colour.

#include <cstdlib>

#include "platform/CellBitmap.h"
#include "platform/CellWidth.h"
#include "platform/ControlPaint.h"
#include "platform/ControlProcs.h"
#include "platform/Utf8Text.h"
#include "platform/WindowClass.h"

namespace {

// Draws the label's lines from the top of the box, or centred vertically with SS_CENTERIMAGE;
// lines beyond the box's rows are dropped.
void PaintText(CDC& dc, const CellBox& box, CWnd* wnd, DWORD style) {
    const DWORD type = style & SS_TYPEMASK;
    const bool prefix = (style & SS_NOPREFIX) == 0;
    const CString text = wnd->GetWindowText();
    const bool wrap = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    // The types that do not wrap pass a width of 1 << 20 cells, far wider than a box, so the width
    // causes no break.
    std::vector<CString> lines =
        wrap ? WrapText(text, box.cols, prefix) : WrapText(text, 1 << 20, prefix);
    if (type == SS_SIMPLE && lines.size() > 1) {
        lines.resize(1);
    }
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF fg = LabelColor(wnd, COLOR_WINDOWTEXT);
    const int count = std::min(static_cast<int>(lines.size()), box.rows);
    // Two lines in a box of five rows start at row (5 - 2) / 2 = 1.
    const int top = (style & SS_CENTERIMAGE) != 0 ? std::max(0, (box.rows - count) / 2) : 0;
    for (int i = 0; i < count; ++i) {
        const CString& line = lines[static_cast<size_t>(i)];
        // Measured with the same prefix setting that the drawing uses, or centred and
        // right-aligned text would be out of place by its "&" marks. A line wider than the box
        // starts at column 0, so its beginning stays visible.
        const int width = LabelWidth(line, prefix);
        int col = 0;
        if (type == SS_CENTER) {
            col = std::max(0, (box.cols - width) / 2);
        } else if (type == SS_RIGHT) {
            col = std::max(0, box.cols - width);
        }
        DrawCellText(dc, box, col, top + i, box.cols - col, line, fg, face, prefix);
    }
}

void PaintPicture(CDC& dc, const CellBox& box, CWnd* wnd, DWORD style) {
    const CString name = wnd->GetWindowText();
    // The text must be "#" and a decimal number, such as "#102"; for other text, or a number with
    // no bitmap, the background stays plain.
    if (name.size() < 2 || name[0] != '#') {
        return;
    }
    const CellBitmap* bitmap =
        FindCellBitmap(static_cast<UINT>(std::strtoul(name.c_str() + 1, nullptr, 10)));
    if (bitmap == nullptr) {
        return;
    }
    int left = 0;
    int top = 0;
    if ((style & SS_CENTERIMAGE) != 0) {
        // Negative when the picture is larger than the box, which then shows its middle.
        left = (box.cols - bitmap->cols) / 2;
        top = (box.rows - bitmap->rows) / 2;
    }
    // Each run of narrow characters in one pair of colours goes in one call, which
    // draws as cell by cell would. A wide character (or one that is not a Unicode
    // scalar value, whose UTF-8 is not one character) goes alone, as it shows
    // when drawn in a cell of its own.
    const auto narrow = [](const CellBitmapCell& cell) {
        const bool scalar = cell.ch < 0xD800 || (cell.ch >= 0xE000 && cell.ch <= 0x10FFFF);
        return scalar && CharCells(cell.ch) == 1;
    };
    // These limits are in bitmap columns and clip the picture to the box. A bitmap of 30 columns
    // centred in 20 has left = -5, so columns 5 to 24 are drawn, at box columns 0 to 19.
    const int col0 = std::max(0, -left);
    const int col1 = std::min(bitmap->cols, box.cols - left);
    const int row1 = std::min(bitmap->rows, box.rows - top);
    for (int row = std::max(0, -top); row < row1; ++row) {
        const auto cells = bitmap->cells.subspan(static_cast<size_t>(row * bitmap->cols),
                                                 static_cast<size_t>(bitmap->cols));
        for (int col = col0; col < col1;) {
            const CellBitmapCell& first = cells[static_cast<size_t>(col)];
            CString text = EncodeUtf8(first.ch);
            int end = col + 1;
            const bool joins = narrow(first);
            // Each character in a run fills one cell, so end - col is both the number of
            // characters and the width to draw. A first cell that is not narrow skips this loop
            // and is drawn with a width of 1.
            while (joins && end < col1) {
                const CellBitmapCell& next = cells[static_cast<size_t>(end)];
                if (!narrow(next) || next.fg != first.fg || next.bg != first.bg) {
                    break;
                }
                text += EncodeUtf8(next.ch);
                ++end;
            }
            DrawCellText(dc, box, left + col, top + row, end - col, text, first.fg, first.bg);
            col = end;
        }
    }
}

void PaintFrame(CDC& dc, const CellBox& box) {
    // The corners need two columns and two rows; a smaller box gets no frame.
    if (box.cols < 2 || box.rows < 2) {
        return;
    }
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF line = GetSysColor(COLOR_BTNSHADOW);
    CString top = "┌";
    CString bottom = "└";
    // Built by appending, as each line character takes several bytes in UTF-8; the loop counts
    // cells, not bytes.
    for (int i = 0; i < box.cols - 2; ++i) {
        top += "─";
        bottom += "─";
    }
    DrawCellText(dc, box, 0, 0, box.cols, top + "┐", line, face);
    DrawCellText(dc, box, 0, box.rows - 1, box.cols, bottom + "┘", line, face);
    for (int row = 1; row < box.rows - 1; ++row) {
        DrawCellText(dc, box, 0, row, 1, "│", line, face);
        DrawCellText(dc, box, box.cols - 1, row, 1, "│", line, face);
    }
}

void Paint(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    CPaintDC dc(wnd);
    const CellBox box = CellBoxOf(wnd);
    const DWORD style = wnd->GetStyle();
    const DWORD type = style & SS_TYPEMASK;
    // Fills the whole box in the frame colour and returns before the dialog colour would cover it.
    if (type == SS_BLACKRECT) {
        FillCells(dc, box, 0, 0, box.cols, box.rows, GetSysColor(COLOR_WINDOWFRAME));
        return;
    }
    FillCells(dc, box, 0, 0, box.cols, box.rows, GetSysColor(COLOR_BTNFACE));
    if (type == SS_BITMAP) {
        PaintPicture(dc, box, wnd, style);
    } else if (type == SS_ETCHEDFRAME) {
        // SS_ICON draws nothing beyond the background, and types not named here are painted as
        // text.
        PaintFrame(dc, box);
    } else if (type != SS_ICON) {
        PaintText(dc, box, wnd, style);
    }
}

} // namespace

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, because Paint fills the whole box itself.
        return 1;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        // Without SS_NOTIFY the click is swallowed and the parent hears nothing of it.
        if ((CWnd::FromHandle(hwnd)->GetStyle() & SS_NOTIFY) != 0) {
            NotifyParent(hwnd, 0); // STN_CLICKED
        }
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handling runs first so that the new text or state is in place before the
        // repaint is requested. No erase is asked for, since painting covers the old contents.
        const LRESULT result = ::DefWindowProc(hwnd, message, wParam, lParam);
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        return result;
    }
    default:
        break;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}
