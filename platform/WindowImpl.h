#pragma once

// The platform's own window object. The desktop owns every WindowImpl; a CWnd
// may be attached to one (then it receives the window's messages), and a
// platform-owned stand-in CWnd answers FromHandle for windows without one.

#include <memory>
#include <vector>

#include "platform/GdiObjects.h"
#include "platform/WindowClass.h"
#include "platform/Wnd.h"

struct ScrollBarState {
    int minPos = 0;
    int maxPos = 0;
    int pos = 0;
    // A range of 0 to 0 (or any empty range) hides the bar.
    bool Shown() const { return maxPos > minPos; }
};

struct WindowImpl {
    WindowImpl* parent = nullptr;      // child windows only; top-level windows have none
    WindowImpl* owner = nullptr;       // top-level windows: the window they belong to
    std::vector<WindowImpl*> children; // creation order: Z order bottom to top, and tab order
    UINT id = 0;
    CString className;
    WNDPROC proc = nullptr;
    int classBackground = 0; // system colour index + 1, or 0
    DWORD style = 0;
    DWORD exStyle = 0;
    CRect rect; // window rectangle: parent client pixels (top-level: screen pixels)
    CString text;
    CFont* font = nullptr;
    std::unique_ptr<CFont> ownedFont; // a dialog's template font
    ScrollBarState hscroll;
    ScrollBarState vscroll;
    CRect update; // bounds of the update region, client pixels
    bool erase = false;
    UINT defId = 0; // dialogs: the default button set by DM_SETDEFID
    // Dialogs: the button that wore the default look before one of the
    // dialog's push buttons took the focus (and the look); 0 for none.
    UINT restingDefaultId = 0;
    bool destroying = false;
    CWnd* attached = nullptr;
    std::unique_ptr<CWnd> standIn;

    bool IsChildWindow() const { return parent != nullptr; }
    bool HasCaption() const { return parent == nullptr && (style & WS_CAPTION) == WS_CAPTION; }
    // It and every ancestor have WS_VISIBLE / none has WS_DISABLED.
    bool IsVisible() const;
    bool IsEnabled() const;
    // The client area in window pixels (counted from the window's top left).
    CRect ClientInWindow() const;
    CSize ClientSize() const;
    // Screen pixel of the window's top left and of its client area's top left.
    CPoint WindowScreenOrigin() const;
    CPoint ClientScreenOrigin() const;
    CRect WindowScreenRect() const;
    CRect ClientScreenRect() const;
    // The part of the client area that its ancestors' client areas leave visible (screen pixels).
    CRect VisibleClientScreenRect() const;
    bool IsDescendantOf(const WindowImpl* ancestor) const; // strictly below ancestor
    WindowImpl* TopLevel();

    // CWnd's private bookkeeping (WindowImpl is its friend).
    static const MSG*& CurrentMessageOf(CWnd* wnd) { return wnd->m_pCurrentMsg; }
    static bool& OwnsWindowOf(CWnd* wnd) { return wnd->m_bOwnsWindow; }
    static void PostNcDestroyOf(CWnd* wnd) { wnd->PostNcDestroy(); }
};

// The window tree's operations, for the platform's own files.
namespace wintree {
// The registered class of that name (the standard classes are registered on first use).
const WNDCLASS* FindClass(const CString& name, CString* registeredName = nullptr);
// Creates a window; attach (if any) receives its messages from WM_CREATE on.
// Null when the class is unknown, a child has no parent, or WM_CREATE fails.
HWND Create(const CREATESTRUCT& cs, CWnd* attach);
void Destroy(HWND hwnd);
// Sends a message to the window's object or class procedure. An exception that
// a handler lets out is shown in a message box and the message answers 0 (-1
// for WM_CREATE).
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void Attach(HWND hwnd, CWnd* wnd, bool ownsWindow);
void Detach(CWnd* wnd);
CWnd* StandIn(HWND hwnd);
// Adds a client rectangle (all of it when null) to the update region.
void Invalidate(HWND hwnd, const CRect* rect, bool erase);
// Moves and sizes the window (parent client pixels), sending WM_MOVE and WM_SIZE.
void SetRect(HWND hwnd, const CRect& rect, bool repaint);
// Sets style bits, and sends WM_SIZE when the client area changes size.
void SetStyle(HWND hwnd, DWORD style);
// Shows an exception's text in a message box.
void ReportException(const std::exception& e);
} // namespace wintree
