#pragma once

// What a "ListView" window holds: its columns, its items, the selection, the
// first item in view, and a drag of its scroll bar's thumb under way.

#include <vector>

#include "platform/ListView.h"

struct ListViewColumnState {
    CString heading;
    int width = 0; // pixels of the character cells
};

struct ListViewItem {
    std::vector<CString> texts; // one a column; missing ones are empty
    DWORD_PTR data = 0;
};

struct ListViewState {
    std::vector<ListViewColumnState> columns;
    std::vector<ListViewItem> items;
    int sel = LV_ERR;
    int top = 0;
    bool dragging = false; // the thumb is held
    int grab = 0;          // how far below the thumb's top edge it was taken
};

// The state of a "ListView" window (an empty one for any other window).
const ListViewState& ListViewStateOf(HWND hwnd);
