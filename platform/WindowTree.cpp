// Creation, destruction, message sending and geometry changes of windows.

#include <algorithm>

#include "platform/Caret.h"
#include "platform/Desktop.h"
#include "platform/GdiObjects.h"
#include "platform/MessageBox.h"
#include "platform/WindowImpl.h"

namespace wintree {
namespace {
// The caller must measure the old size before it changes the style or rect, as ClientSize is
// computed from them.
void SendSizeIfChanged(HWND hwnd, CSize before) {
    const CSize after = hwnd->ClientSize();
    if (after != before) {
        Send(hwnd, WM_SIZE, 0, MAKELPARAM(after.cx, after.cy));
    }
}

void Unlink(HWND hwnd) {
    if (hwnd->parent != nullptr) {
        std::erase(hwnd->parent->children, hwnd);
    }
}
} // namespace

// Builds and links the window, attaches the object, then sends WM_CREATE, WM_SIZE and WM_MOVE. A
// handler of any of these may destroy the window, so it is checked again before use and the result
// may be null even after WM_CREATE succeeded.
HWND Create(const CREATESTRUCT& cs, CWnd* attach) {
    Desktop& desktop = Desktop::Get();
    CString registeredName;
    const WNDCLASS* wc = FindClass(cs.lpszClass, &registeredName);
    if (wc == nullptr) {
        return nullptr;
    }
    HWND parent = cs.pParent != nullptr ? cs.pParent->m_hWnd : nullptr;
    // Naming the desktop as parent counts as naming none, so a child window is then refused and a
    // top-level one has no owner.
    if (parent == desktop.DesktopWindow()) {
        parent = nullptr;
    }
    if (parent != nullptr && !desktop.IsLive(parent)) {
        return nullptr;
    }
    const bool child = (cs.style & WS_CHILD) != 0;
    if (child && parent == nullptr) {
        return nullptr;
    }

    auto window = std::make_unique<WindowImpl>();
    window->className = registeredName;
    window->proc = wc->lpfnWndProc != nullptr ? wc->lpfnWndProc : ::DefWindowProc;
    window->classBackground = wc->hbrBackground;
    window->style = cs.style;
    window->exStyle = cs.dwExStyle;
    window->rect = CRect(cs.x, cs.y, cs.x + std::max(0, cs.cx), cs.y + std::max(0, cs.cy));
    window->text = cs.lpszName;
    window->id = cs.id;
    if (child) {
        window->parent = parent;
    } else {
        // A top-level window is owned by a top-level window: a dialog created with a button as its
        // parent belongs to the window that holds the button.
        window->owner = parent != nullptr ? parent->TopLevel() : nullptr;
    }
    // The desktop owns the window from here on, so a later failure must go through Destroy.
    HWND hwnd = desktop.Adopt(std::move(window));
    if (child) {
        parent->children.push_back(hwnd);
    } else {
        desktop.TopLevels().push_back(hwnd);
    }
    if (attach != nullptr) {
        Attach(hwnd, attach, true);
    }

    // The handler receives a writable pointer, so it gets a copy of the caller's const structure.
    CREATESTRUCT createData = cs;
    // Send also answers -1 when a WM_CREATE handler throws, so an exception cancels the creation
    // too.
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&createData)) == -1) {
        Destroy(hwnd);
        return nullptr;
    }
    if (!desktop.IsLive(hwnd)) {
        return nullptr;
    }
    const CSize size = hwnd->ClientSize();
    // The first size and position are reported without comparing them to anything. Should WM_SIZE
    // destroy the window, Send ignores the WM_MOVE that follows.
    Send(hwnd, WM_SIZE, 0, MAKELPARAM(size.cx, size.cy));
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(cs.x, cs.y));
    if (desktop.IsLive(hwnd)) {
        Invalidate(hwnd, nullptr, true);
    }
    return desktop.IsLive(hwnd) ? hwnd : nullptr;
}

// Takes down owned windows first, then sends WM_DESTROY to this window before its children go, and
// WM_NCDESTROY after them. The object is detached next and the memory released last, as the steps
// between still read the window.
void Destroy(HWND hwnd) {
    Desktop& desktop = Desktop::Get();
    if (!desktop.IsLive(hwnd) || hwnd->destroying || hwnd == desktop.DesktopWindow()) {
        return;
    }
    // A handler that destroys the same window again, for example from WM_DESTROY, returns at the
    // test above.
    hwnd->destroying = true;
    // Windows that belong to this one go first.
    const std::vector<HWND> topLevels = desktop.TopLevels();
    // The loop runs over a copy because each Destroy changes the desktop's list; an entry may
    // already have gone with an earlier one.
    for (HWND owned : topLevels) {
        if (desktop.IsLive(owned) && owned->owner == hwnd) {
            Destroy(owned);
        }
    }
    HWND focus = desktop.Focus();
    if (focus != nullptr && (focus == hwnd || focus->IsDescendantOf(hwnd))) {
        desktop.SetFocus(nullptr);
    }
    desktop.ScreenDirty();
    Send(hwnd, WM_DESTROY, 0, 0);
    const std::vector<HWND> children = hwnd->children;
    for (HWND child : children) {
        Destroy(child);
    }
    Send(hwnd, WM_NCDESTROY, 0, 0);
    // Detaching clears m_hWnd first, so if PostNcDestroy deletes the object its destructor finds
    // no window to destroy again.
    if (CWnd* wnd = hwnd->attached) {
        Detach(wnd);
        WindowImpl::PostNcDestroyOf(wnd); // may delete the object
    }
    // Anything created during destruction goes with the window.
    while (!hwnd->children.empty()) {
        HWND late = hwnd->children.back();
        Destroy(late);
        // Destroy returns early for a child already being destroyed; erasing it here as well keeps
        // the loop from running forever.
        std::erase(hwnd->children, late);
    }
    desktop.DropFocus(hwnd);
    if (GetCaretOwner() == hwnd) {
        DestroyCaret(); // a caret must not pass to a later window at the same address
    }
    Unlink(hwnd);
    desktop.Release(hwnd);
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Desktop::Get().IsLive(hwnd)) {
        return 0;
    }
    try {
        if (CWnd* wnd = hwnd->attached) {
            const MSG msg{wnd, message, wParam, lParam};
            // Messages nest when a handler sends another to its own window, so the outer one is
            // kept and put back for Default to find.
            const MSG* saved = WindowImpl::CurrentMessageOf(wnd);
            WindowImpl::CurrentMessageOf(wnd) = &msg;
            struct Restore {
                HWND hwnd;
                CWnd* wnd;
                const MSG* saved;
                // As a destructor this also runs when the handler throws; otherwise the object
                // would keep a pointer to msg, which dies with this call.
                ~Restore() {
                    // The object may be gone with its window (WM_NCDESTROY).
                    if (Desktop::Get().IsLive(hwnd) && hwnd->attached == wnd) {
                        WindowImpl::CurrentMessageOf(wnd) = saved;
                    }
                }
            } restore{hwnd, wnd, saved};
            return wnd->WindowProc(message, wParam, lParam);
        }
        return hwnd->proc(hwnd, message, wParam, lParam);
    } catch (const std::exception& e) {
        ReportException(e);
        return message == WM_CREATE ? -1 : 0;
    }
}

void Attach(HWND hwnd, CWnd* wnd, bool ownsWindow) {
    wnd->m_hWnd = hwnd;
    WindowImpl::OwnsWindowOf(wnd) = ownsWindow;
    hwnd->attached = wnd;
}

void Detach(CWnd* wnd) {
    HWND hwnd = wnd->m_hWnd;
    if (Desktop::Get().IsLive(hwnd) && hwnd->attached == wnd) {
        hwnd->attached = nullptr;
    }
    wnd->m_hWnd = nullptr;
    WindowImpl::OwnsWindowOf(wnd) = false;
    WindowImpl::CurrentMessageOf(wnd) = nullptr;
}

// Made on first request and kept by the window, so the pointer lasts as long as the window. It is
// not set as attached: messages still go to the class procedure, and its destructor leaves the
// window alone.
CWnd* StandIn(HWND hwnd) {
    if (!hwnd->standIn) {
        hwnd->standIn = std::make_unique<CWnd>();
        hwnd->standIn->m_hWnd = hwnd;
    }
    return hwnd->standIn.get();
}

void Invalidate(HWND hwnd, const CRect* rect, bool erase) {
    const CSize size = hwnd->ClientSize();
    const CRect client(0, 0, size.cx, size.cy);
    CRect area = client;
    if (rect != nullptr && !area.IntersectRect(*rect, client)) {
        return;
    }
    // The region is one bounding rectangle: adding 90 to 100 to a region of 0 to 10 makes it 0 to
    // 100. An erase request stays set when a later call asks for none.
    hwnd->update.UnionRect(hwnd->update, area);
    hwnd->erase = hwnd->erase || erase;
    Desktop::Get().ScreenDirty();
}

void SetRect(HWND hwnd, const CRect& rect, bool repaint) {
    const CRect before = hwnd->rect;
    // Measured before the rect changes, so that WM_SIZE goes out only for a real change of the
    // client area.
    const CSize clientBefore = hwnd->ClientSize();
    CRect normal = rect;
    normal.right = std::max(normal.left, normal.right);
    normal.bottom = std::max(normal.top, normal.bottom);
    hwnd->rect = normal;
    Desktop& desktop = Desktop::Get();
    desktop.LayoutChanged();
    desktop.ScreenDirty();
    if (before.TopLeft() != normal.TopLeft()) {
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(normal.left, normal.top));
    }
    // The WM_MOVE handler may have destroyed the window.
    if (desktop.IsLive(hwnd)) {
        SendSizeIfChanged(hwnd, clientBefore);
    }
    if (repaint && desktop.IsLive(hwnd)) {
        Invalidate(hwnd, nullptr, true);
    }
}

void SetStyle(HWND hwnd, DWORD style) {
    const CSize before = hwnd->ClientSize();
    hwnd->style = style;
    Desktop::Get().LayoutChanged();
    Desktop::Get().ScreenDirty();
    SendSizeIfChanged(hwnd, before);
}

void ReportException(const std::exception& e) {
    const auto* framework = dynamic_cast<const CException*>(&e);
    AfxMessageBox(framework != nullptr ? framework->GetErrorMessage() : CString(e.what()));
}
} // namespace wintree
