#pragma once

// The "ListView" on a pixel device: a header of raised buttons that name the
// columns, rows as high as the font plus a little air, grid lines between rows
// and columns, the selected row highlighted (grey while the list has no
// focus) with a focus rectangle, and a scroll bar below the header when the
// rows do not fit. Column widths come from the widths given for character
// cells, converted through the dialog base units; a column whose heading or
// items would be cut takes room from columns that have more than they need.

#include <vector>

#include "platform/DC.h"
#include "platform/ListViewState.h"
#include "platform/ScrollBarLayout.h"
#include "platform/backends/PixelDevice.h"

struct ListViewRows {
    int header = 0;    // height of the header row
    int rowHeight = 1; // height of an item row, its grid line included
    int visible = 0;   // item rows that fit
    CRect bar;         // the scroll bar, client pixels; empty when all rows fit
};

struct ListViewColumnSpan {
    int left = 0;
    int right = 0;
};

ListViewRows LayOutListViewRows(HWND hwnd, PixelDevice& device, const ListViewState& state);
// The columns from the left edge, each from left to right; the last one ends
// where the room before the scroll bar ends.
std::vector<ListViewColumnSpan> LayOutListViewColumns(HWND hwnd, PixelDevice& device,
                                                      const ListViewState& state,
                                                      const ListViewRows& rows);
// The space between a column's edge and its text.
int ListViewTextPad(PixelDevice& device, const CFont* font);
// The scroll bar's parts, its range the first items that can be in view.
ScrollBarLayout LayOutListViewBar(const ListViewRows& rows, const ListViewState& state);

void PaintListViewPixels(HWND hwnd, CDC& dc, PixelDevice& device, const ListViewState& state,
                         bool focus);
