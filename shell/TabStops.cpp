#include "shell/TabStops.h"

namespace {
bool IsTabStop(const CWnd& dialog, const CWnd* control) {
    // The query may answer with a window that is no tab stop when the dialog
    // has none (the start control itself, or nothing at all).
    return control != nullptr && control != &dialog && (control->GetStyle() & WS_TABSTOP) != 0 &&
           control->IsWindowVisible() && control->IsWindowEnabled();
}
} // namespace

CWnd* FirstTabStop(const CWnd& dialog) {
    CWnd* first = dialog.GetNextDlgTabItem(nullptr, FALSE);
    return IsTabStop(dialog, first) ? first : nullptr;
}

CWnd* LastTabStop(const CWnd& dialog) {
    CWnd* first = FirstTabStop(dialog);
    if (first == nullptr) {
        return nullptr;
    }
    CWnd* last = dialog.GetNextDlgTabItem(first, TRUE);
    return IsTabStop(dialog, last) ? last : first;
}

bool IsTabKey(const MSG& msg, bool shift) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) {
        return false;
    }
    return (GetKeyState(VK_SHIFT) < 0) == shift;
}

bool IsSameWindow(const CWnd* a, const CWnd* b) {
    return a != nullptr && b != nullptr && a->m_hWnd == b->m_hWnd;
}
