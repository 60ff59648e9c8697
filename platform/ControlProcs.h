#pragma once

// The class procedures of the standard controls (registered by
// RegisterStandardControlClasses).

#include "platform/Wnd.h"

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Class names, compared without regard to case.
bool IsClass(const CWnd* wnd, const char* className);
// Whether a key message came with Alt held (the modal loop's Alt flag).
bool IsAltKey(UINT message, LPARAM lParam);
