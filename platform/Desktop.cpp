/*
 * Keeps the table of live windows and the state that refers to them: focus, open popup, modal
 * stack and screen size. Adopt and Release bracket a window's life, and Release clears these
 * references before it frees the window. Changes to windows or screen size raise the layout
 * generation, and what must be repainted marks the screen dirty.
 */
#include "platform/Desktop.h"

#include <algorithm>

#include "platform/DialogManager.h"

namespace {
constexpr int kDefaultCols = 80;
constexpr int kDefaultRows = 24;
} // namespace

Desktop* Desktop::s_pDesktop = nullptr;

Desktop& Desktop::Make() {
    static Desktop desktop;
    // Set only once construction is done, so the constructor must not go through Get().
    s_pDesktop = &desktop;
    return desktop;
}

Desktop::Desktop() {
    auto window = std::make_unique<WindowImpl>();
    window->className = "#32769";
    window->style = WS_VISIBLE;
    window->proc = ::DefWindowProc;
    m_desktopWindow = std::move(window);
    // The table entry owns nothing, since m_desktopWindow does; it only makes IsLive true for the
    // desktop window.
    m_windows.emplace(m_desktopWindow.get(), nullptr);
    SyncScreenSize();
}

HWND Desktop::Adopt(std::unique_ptr<WindowImpl> window) {
    HWND hwnd = window.get();
    m_windows.emplace(hwnd, std::move(window));
    LayoutChanged();
    return hwnd;
}

void Desktop::Release(HWND hwnd) {
    std::erase(m_topLevels, hwnd);
    std::erase(m_modal, hwnd);
    m_queue.DropWindow(hwnd);
    if (m_focus == hwnd) {
        m_focus = nullptr;
    }
    if (m_openPopup.first == hwnd || m_openPopup.second == hwnd) {
        m_openPopup = {nullptr, nullptr};
    }
    LayoutChanged();
    ScreenDirty();
    // The window dies after it has left the table, so nothing finds it half destroyed.
    const auto it = m_windows.find(hwnd);
    if (it != m_windows.end()) {
        std::unique_ptr<WindowImpl> window = std::move(it->second);
        m_windows.erase(it);
    }
}

HWND Desktop::DesktopWindow() {
    return m_desktopWindow.get();
}

HWND Desktop::SetFocus(HWND hwnd) {
    // A dead handle leaves the focus alone, while null is accepted and clears it.
    if (hwnd != nullptr && !IsLive(hwnd)) {
        return m_focus;
    }
    HWND old = m_focus;
    if (old == hwnd) {
        return old;
    }
    // Stored before any message goes out, so handlers see the new focus and a nested SetFocus
    // shows up as a changed m_focus.
    m_focus = hwnd;
    ScreenDirty();
    if (IsLive(old)) {
        ::SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    // A WM_KILLFOCUS handler may have moved the focus on; the later request wins.
    if (m_focus == hwnd && IsLive(hwnd)) {
        ::SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(IsLive(old) ? old : nullptr), 0);
    }
    if (m_focus == hwnd) {
        dlgmgr::FocusMoved(old, hwnd);
    }
    return IsLive(old) ? old : nullptr;
}

void Desktop::DropFocus(HWND hwnd) {
    if (m_focus == hwnd) {
        m_focus = nullptr;
    }
}

void Desktop::ClearOpenPopup(HWND owner) {
    if (m_openPopup.second == owner) {
        m_openPopup = {nullptr, nullptr};
    }
}

void Desktop::PopModal(HWND dialog) {
    const auto it = std::find(m_modal.rbegin(), m_modal.rend(), dialog);
    if (it != m_modal.rend()) {
        // A reverse iterator's base lies one past its element, hence the step: in [A, B], popping
        // B erases B. Release may already have removed the dialog.
        m_modal.erase(std::next(it).base());
    }
    if (m_modal.empty()) {
        // The next run reads events afresh.
        m_bEndOfInput = false;
    }
}

void Desktop::SetBackend(Backend* backend) {
    m_pBackend = backend;
    m_bEndOfInput = false;
    SyncScreenSize();
}

void Desktop::SyncScreenSize() {
    // At least one cell each way, even if the back end reports zero.
    const int cols = m_pBackend != nullptr ? std::max(1, m_pBackend->Cols()) : kDefaultCols;
    const int rows = m_pBackend != nullptr ? std::max(1, m_pBackend->Rows()) : kDefaultRows;
    if (m_screen.Cols() != cols || m_screen.Rows() != rows) {
        m_screen.Resize(cols, rows);
    }
    m_desktopWindow->rect = CRect(0, 0, cols * kCellWidth, rows * kCellHeight);
    LayoutChanged();
    ScreenDirty();
}
