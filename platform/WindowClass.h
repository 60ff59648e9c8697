#pragma once

// Window classes registered by name. The platform registers "Button", "Edit",
// "Static" and "ComboBox"; the grid registers "LiteGrid".

#include "platform/Wnd.h"

using WNDPROC = LRESULT (*)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    int hCursor = 0;       // IDC_ARROW (0) is the only cursor
    int hbrBackground = 0; // a system colour index + 1, or 0
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

inline constexpr int IDC_ARROW = 0;

BOOL RegisterClass(const WNDCLASS* wc);
// TRUE and the class's data when a class of that name is registered for the instance.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc);
// The class procedure's default processing of every message no class handles.
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
