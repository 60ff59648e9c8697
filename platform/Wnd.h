#pragma once

// Windows. A window (HWND) is the platform's object: parent, children in
// creation order, control ID, class, style bits, rectangle, text, scroll bars,
// and the window procedure of its class. A CWnd is the C++ object that may be
// attached to a window (created by it, or subclassed onto a window that a
// dialog template made); once attached, every message of that window goes to
// the object's WindowProc, whose default is the class's procedure.

#include "platform/Exceptions.h"
#include "platform/WinTypes.h"

struct WindowImpl;
using HWND = WindowImpl*;

class CDC;
class CFont;
class CScrollBar;

// What WM_CREATE carries.
struct CREATESTRUCT {
    DWORD dwExStyle = 0;
    CString lpszClass;
    CString lpszName;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    CWnd* pParent = nullptr;
    UINT id = 0;
};

class CWnd : public CObject {
public:
    CWnd();
    ~CWnd() override; // destroys the window if this object created it
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Creation and destruction. The rectangle is in pixels in the parent's
    // client area (screen pixels for a top-level window).
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const CRect& rect, CWnd* parent, UINT id);
    BOOL Create(const char* className, const char* windowName, DWORD style, const CRect& rect,
                CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();

    // Attaching this object to an existing window (a control of a template).
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    // The object attached to a window, or a platform-owned stand-in when none is.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd); // null when no object is attached

    // The tree.
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetWindow(UINT cmd) const; // GW_CHILD, GW_HWNDNEXT, GW_HWNDPREV, GW_OWNER
    CWnd* GetTopLevelParent() const;
    BOOL IsChild(const CWnd* wnd) const; // wnd is a descendant of this window
    CString GetClassName() const;
    static CWnd* GetDesktopWindow();

    // Text.
    void SetWindowText(const CString& text);
    CString GetWindowText() const;
    void GetWindowText(CString& text) const { text = GetWindowText(); }
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, const CString& text);
    CString GetDlgItemText(int id) const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // Styles.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);

    // Geometry. Window rectangles are in screen pixels; client rectangles start at 0,0.
    void GetWindowRect(CRect* rect) const;
    void GetClientRect(CRect* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const CRect& rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);

    // State.
    BOOL ShowWindow(int cmdShow);
    BOOL IsWindowVisible() const; // it and all its ancestors have WS_VISIBLE
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindow() const { return m_hWnd != nullptr; }

    // Keyboard focus.
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
    void UpdateWindow();
    // The bounds of the update region (client pixels); FALSE when nothing is invalid.
    BOOL GetUpdateRect(CRect* rect, BOOL erase = FALSE);
    // Drawing outside WM_PAINT goes through a CClientDC on the stack.

    // Window scroll bars. A range of 0 to 0 hides a bar and gives its room back
    // to the client area, which sends WM_SIZE.
    BOOL SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, int* minPos, int* maxPos) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The message being handled by WindowProc, for Default().
    const MSG* GetCurrentMessage() const;

    // Dialog helpers that work on any window with children.
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // The message pump's hook: TRUE consumes the message.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Message handling. WindowProc dispatches to the handlers below; each
    // handler's default calls Default(), which runs DefWindowProc on the
    // message being handled.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default();

protected:
    // WM_COMMAND: control ID in the low word of wParam, notification in the high
    // word, the control in lParam. TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual int OnCreate(CREATESTRUCT* cs);
    virtual void OnDestroy();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT vk, UINT repeat, UINT flags);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    virtual UINT OnGetDlgCode();
    virtual void OnClose();

    // Called after the window is gone (WM_NCDESTROY).
    virtual void PostNcDestroy();

private:
    friend struct WindowImpl;
    const MSG* m_pCurrentMsg = nullptr;
    bool m_bOwnsWindow = false;
};

// GetWindow commands.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// Message sending by handle, for code that has no CWnd.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The state of a key while the current input message is handled: the high bit
// (value < 0) is set while the key is down. Knows VK_SHIFT, VK_CONTROL, VK_MENU.
short GetKeyState(int vk);

// A readable command table for OnCommand:
//   static const CommandEntry<CMyPage> kCommands[] = {
//       {1021, CBN_SELCHANGE, &CMyPage::OnSessionTypeChanged}, ...};
//   return DispatchCommand(this, kCommands, wParam) || CSettingsPage::OnCommand(wParam, lParam);
template <class T> struct CommandEntry {
    int id;
    UINT code;
    void (T::*handler)();
};

template <class T, std::size_t N>
BOOL DispatchCommand(T* self, const CommandEntry<T> (&table)[N], WPARAM wParam) {
    const int id = static_cast<short>(LOWORD(wParam));
    const UINT code = HIWORD(wParam);
    for (const auto& entry : table) {
        if (entry.id == id && entry.code == code) {
            (self->*entry.handler)();
            return TRUE;
        }
    }
    return FALSE;
}
