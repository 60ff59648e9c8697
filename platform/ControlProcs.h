#pragma once

// The class procedures of the standard controls (registered by
// RegisterStandardControlClasses).

#include <vector>

#include "platform/Wnd.h"

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Class names, compared without regard to case.
bool IsClass(const CWnd* wnd, const char* className);
// Whether a key message came with Alt held (the modal loop's Alt flag).
bool IsAltKey(UINT message, LPARAM lParam);

// What a combo box's dropped list shows, for a back end that draws it its own way.
struct ComboListView {
    HWND combo = nullptr;
    std::vector<CString> items;
    int sel = -1;
    int top = 0;     // first item shown
    int visible = 0; // how many items the list shows
    CRect bar;       // a pixel device's scroll bar, client pixels; empty when all items show
};
bool DescribeComboList(HWND list, ComboListView& view);
