#pragma once

// Pictures (bitmap resources) are grids of character cells with colours; an
// SS_BITMAP static whose text is "#ID" draws the picture with that ID.

#include <span>

#include "platform/WinTypes.h"

struct CellBitmapCell {
    char32_t ch;
    COLORREF fg;
    COLORREF bg;
};

struct CellBitmap {
    UINT id;
    int cols;
    int rows;
    std::span<const CellBitmapCell> cells; // rows * cols, row by row
};

// The registered picture with that ID, or null.
const CellBitmap* FindCellBitmap(UINT id);
