/*
 * Keeps the table of window classes, looked up by name without regard to case, and gives the
 * default handling of messages. RegisterClass fills the table; FindClass adds the built-in classes
 * before its first search, and GetClassInfo goes through it. DefWindowProc works directly on the
 * window's own record, for text, font and background, and hands repainting and destruction to
 * wintree.
 */
#include "platform/WindowClass.h"

#include <map>
#include <strings.h>

#include "platform/DC.h"
#include "platform/Desktop.h"
#include "platform/DialogManager.h"
#include "platform/StandardControls.h"
#include "platform/WindowImpl.h"

namespace {
// Makes "Button" and "BUTTON" the same key, for lookups as well as for the duplicate test in
// RegisterClass.
struct NoCase {
    bool operator()(const CString& a, const CString& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

struct ClassEntry {
    WNDCLASS wc;
    CString name; // as registered
};

std::map<CString, ClassEntry, NoCase>& Classes() {
    static std::map<CString, ClassEntry, NoCase> classes;
    return classes;
}

// The platform's own classes and the standard controls, once, before the first lookup.
void RegisterBuiltInClasses() {
    // A static initializer runs once, on the first call. RegisterClass must not itself call this
    // function or FindClass, or the initializer would be entered again while still running.
    static const bool registered = [] {
        WNDCLASS dialog;
        dialog.lpfnWndProc = DialogWindowProc;
        // One above the colour index; WM_ERASEBKGND below takes the 1 off again.
        dialog.hbrBackground = COLOR_BTNFACE + 1;
        dialog.lpszClassName = kDialogClassName;
        RegisterClass(&dialog);
        RegisterStandardControlClasses();
        return true;
    }();
    (void)registered;
}
} // namespace

BOOL RegisterClass(const WNDCLASS* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || *wc->lpszClassName == '\0') {
        return FALSE;
    }
    const CString name = wc->lpszClassName;
    // The first registration of a name stays; a second one, even in other case, is refused and
    // changes nothing.
    if (Classes().count(name) != 0) {
        return FALSE;
    }
    ClassEntry entry{*wc, name};
    entry.wc.lpszClassName = nullptr; // points into entry.name once stored
    auto& stored = Classes().emplace(name, std::move(entry)).first->second;
    // Set only after the entry is in the map, as moving a string can move its characters. Map
    // nodes stay put, so the pointer holds when more classes are added.
    stored.wc.lpszClassName = stored.name.c_str();
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE /*instance*/, const char* className, WNDCLASS* wc) {
    if (className == nullptr) {
        return FALSE;
    }
    const WNDCLASS* found = wintree::FindClass(className);
    if (found == nullptr) {
        return FALSE;
    }
    if (wc != nullptr) {
        *wc = *found;
    }
    return TRUE;
}

const WNDCLASS* wintree::FindClass(const CString& name, CString* registeredName) {
    RegisterBuiltInClasses();
    const auto it = Classes().find(name);
    if (it == Classes().end()) {
        return nullptr;
    }
    if (registeredName != nullptr) {
        *registeredName = it->second.name;
    }
    // Points into the table, which nothing here shrinks; callers must not free it.
    return &it->second.wc;
}

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Asked before hWnd is dereferenced, since a message may arrive for a window already
    // destroyed.
    if (!Desktop::Get().IsLive(hWnd)) {
        return 0;
    }
    switch (message) {
    case WM_SETTEXT:
        hWnd->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        wintree::Invalidate(hWnd, nullptr, true);
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) {
            return 0;
        }
        // wParam counts the terminator: "Welcome" with a size of 5 copies "Welc", then the zero,
        // and returns 4.
        const size_t n = std::min(hWnd->text.size(), static_cast<size_t>(wParam) - 1);
        hWnd->text.copy(buffer, n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(hWnd->text.size());
    case WM_SETFONT:
        hWnd->font = reinterpret_cast<CFont*>(wParam);
        // The caller's low word asks for a redraw; with 0 the new font shows at the next painting.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) {
            wintree::Invalidate(hWnd, nullptr, true);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(hWnd->font);
    case WM_ERASEBKGND: {
        auto* dc = reinterpret_cast<CDC*>(wParam);
        // FALSE tells the sender that nothing was erased; a background of 0 means the class has
        // none.
        if (dc == nullptr || hWnd->classBackground <= 0) {
            return FALSE;
        }
        const CSize size = hWnd->ClientSize();
        dc->FillSolidRect(CRect(0, 0, size.cx, size.cy), GetSysColor(hWnd->classBackground - 1));
        return TRUE;
    }
    case WM_PAINT: {
        // Beginning to paint erases a pending background and validates the window.
        CPaintDC dc(CWnd::FromHandle(hWnd));
        return 0;
    }
    case WM_CLOSE:
        // hWnd must not be used after this call.
        wintree::Destroy(hWnd);
        return 0;
    default:
        return 0;
    }
}
