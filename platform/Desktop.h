#pragma once

// The desktop: every live window, the top-level windows in Z order, the
// keyboard focus, the modifier keys of the current input message, the stack of
// running modal dialogs, the posted-message queue, and the back end of the open
// UI session with the screen the windows are composed onto. One per process;
// everything runs on the caller's thread.

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/WindowImpl.h"
#include "platform/backends/Backend.h"

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class Desktop {
public:
    // Called all the time: once made, the desktop costs a load and a test.
    static Desktop& Get() { return s_pDesktop != nullptr ? *s_pDesktop : Make(); }

    // Window bookkeeping. Adopt takes ownership; Release frees the window.
    HWND Adopt(std::unique_ptr<WindowImpl> window);
    void Release(HWND hwnd);
    bool IsLive(HWND hwnd) const { return hwnd != nullptr && m_windows.count(hwnd) != 0; }
    std::vector<HWND>& TopLevels() { return m_topLevels; } // bottom to top
    HWND DesktopWindow();

    // Keyboard focus; SetFocus sends WM_KILLFOCUS and WM_SETFOCUS.
    HWND Focus() const { return m_focus; }
    HWND SetFocus(HWND hwnd);
    // The focused window is going away: the focus goes nowhere, quietly.
    void DropFocus(HWND hwnd);

    // A dropped-down list and the control it belongs to: a click on any other
    // window sends the control WM_CANCELMODE, so the list closes.
    void SetOpenPopup(HWND popup, HWND owner) { m_openPopup = {popup, owner}; }
    void ClearOpenPopup(HWND owner);
    HWND OpenPopup() const { return m_openPopup.first; }
    HWND OpenPopupOwner() const { return m_openPopup.second; }

    const KeyModifiers& Modifiers() const { return m_modifiers; }
    void SetModifiers(const KeyModifiers& modifiers) { m_modifiers = modifiers; }

    // Running modal dialogs, outermost first.
    void PushModal(HWND dialog) {
        m_modal.push_back(dialog);
        ++m_nModalLoopsStarted;
    }
    // How many modal loops have started so far: tells whether a handler ran one.
    unsigned ModalLoopsStarted() const { return m_nModalLoopsStarted; }
    void PopModal(HWND dialog);
    HWND InnermostModal() const { return m_modal.empty() ? nullptr : m_modal.back(); }
    // The events have run out: every modal dialog closes, innermost first.
    bool EndOfInput() const { return m_bEndOfInput; }
    void SetEndOfInput(bool ended) { m_bEndOfInput = ended; }

    MessageQueue& Queue() { return m_queue; }

    // The UI session's back end (null when no session is open).
    Backend* GetBackend() const { return m_pBackend; }
    void SetBackend(Backend* backend);
    // The back end's pixel device, when it shows pixels rather than cells.
    PixelDevice* Pixels() const { return m_pBackend != nullptr ? m_pBackend->Pixels() : nullptr; }
    Screen& GetScreen() { return m_screen; }
    // Cols and rows from the back end; 80 x 24 without one.
    void SyncScreenSize();

    // Geometry, visibility or Z order changed: the cell owners are worked out again.
    void LayoutChanged() { ++m_nLayoutGeneration; }
    unsigned LayoutGeneration() const { return m_nLayoutGeneration; }
    // Something must be repainted before the screen is presented.
    void ScreenDirty() { m_bScreenDirty = true; }
    bool IsScreenDirty() const { return m_bScreenDirty; }
    void ScreenClean() { m_bScreenDirty = false; }

private:
    Desktop();
    static Desktop& Make();
    static Desktop* s_pDesktop; // the one desktop, once made
    std::unordered_map<HWND, std::unique_ptr<WindowImpl>> m_windows;
    std::vector<HWND> m_topLevels;
    std::unique_ptr<WindowImpl> m_desktopWindow;
    HWND m_focus = nullptr;
    std::pair<HWND, HWND> m_openPopup{nullptr, nullptr}; // popup, owner
    KeyModifiers m_modifiers;
    std::vector<HWND> m_modal;
    bool m_bEndOfInput = false;
    MessageQueue m_queue;
    unsigned m_nModalLoopsStarted = 0;
    Backend* m_pBackend = nullptr;
    Screen m_screen;
    unsigned m_nLayoutGeneration = 1;
    bool m_bScreenDirty = true;
};
