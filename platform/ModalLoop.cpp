#include "platform/ModalLoop.h"

#include "platform/Desktop.h"
#include "platform/Dialog.h"
#include "platform/DialogManager.h"
#include "platform/MessageBox.h"
#include "platform/ScreenComposer.h"
#include "platform/WindowImpl.h"
#include "platform/WindowScrollBars.h"

#include <chrono>

namespace {
bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
           message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR;
}

bool InTree(HWND w, HWND modal) {
    return w != nullptr && (w == modal || w->IsDescendantOf(modal));
}

// Keys go to the focus when it is inside the running dialog, else to the dialog itself.
HWND KeyTarget(HWND modal) {
    HWND focus = Desktop::Get().Focus();
    return InTree(focus, modal) ? focus : modal;
}

// PreTranslateMessage of the target and of each ancestor up to the modal dialog.
bool PreTranslate(MSG& msg, HWND target, HWND modal) {
    Desktop& desktop = Desktop::Get();
    for (HWND w = target; desktop.IsLive(w);) {
        HWND next = w == modal ? nullptr : w->parent;
        if (CWnd* wnd = w->attached) {
            if (wnd->PreTranslateMessage(&msg)) {
                return true;
            }
        }
        w = next;
    }
    return false;
}

void Pump(HWND target, UINT message, WPARAM wParam, LPARAM lParam, HWND modal) {
    Desktop& desktop = Desktop::Get();
    if (!desktop.IsLive(target)) {
        return;
    }
    try {
        MSG msg{CWnd::FromHandle(target), message, wParam, lParam};
        if (PreTranslate(msg, target, modal)) {
            return;
        }
        // A pre-translation step that moved the focus moved the key with it.
        HWND receiver = IsKeyMessage(message) && desktop.IsLive(modal) ? KeyTarget(modal) : target;
        wintree::Send(receiver, message, wParam, lParam);
    } catch (const std::exception& e) {
        wintree::ReportException(e);
    }
}

LPARAM KeyFlags(const InputEvent& event) {
    return 1 | (event.alt ? KF_ALTDOWN_LPARAM : 0);
}

// A second click on the same cell of the same window soon after the first is a
// double click, for the classes that ask for them (CS_DBLCLKS); a third starts
// over.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);

struct LastClick {
    HWND target = nullptr;
    int col = -1;
    int row = -1;
    std::chrono::steady_clock::time_point when;
};

LastClick& PreviousClick() {
    static LastClick last;
    return last;
}

bool IsDoubleClick(const InputEvent& event, HWND target) {
    LastClick& last = PreviousClick();
    const auto now = std::chrono::steady_clock::now();
    const WNDCLASS* wc = wintree::FindClass(target->className);
    const bool wanted = wc != nullptr && (wc->style & CS_DBLCLKS) != 0;
    const bool second = wanted && last.target == target && last.col == event.col &&
                        last.row == event.row && now - last.when <= kDoubleClickTime;
    last = second ? LastClick{} : LastClick{target, event.col, event.row, now};
    return second;
}

// The window that took the last press of the button, while it is held: the
// moves and the release go to it, wherever the pointer is.
struct Capture {
    HWND window = nullptr;
    bool onScrollBar = false; // the press was on the window's own scroll bar
};

Capture& Captured() {
    static Capture capture;
    return capture;
}

CPoint ScreenPoint(const InputEvent& event) {
    return event.pixel ? CPoint(event.col, event.row)
                       : CPoint(event.col * kCellWidth + kCellWidth / 2,
                                event.row * kCellHeight + kCellHeight / 2);
}

WPARAM MouseKeys(const InputEvent& event) {
    return (event.shift ? MK_SHIFT : 0) | (event.ctrl ? MK_CONTROL : 0);
}

LPARAM ClientPoint(HWND w, CPoint screen) {
    const CPoint origin = w->ClientScreenOrigin();
    return MAKELPARAM(screen.x - origin.x, screen.y - origin.y);
}

void Press(const InputEvent& event, HWND modal) {
    Captured() = Capture{};
    const CPoint screen = ScreenPoint(event);
    HWND target = composer::WindowFromPoint(screen, true);
    // A click beside an open list closes it, wherever it lands.
    Desktop& desktop = Desktop::Get();
    HWND popup = desktop.OpenPopup();
    HWND popupOwner = desktop.OpenPopupOwner();
    const auto isPart = [target](HWND w) {
        return target != nullptr && (target == w || target->IsDescendantOf(w));
    };
    if (desktop.IsLive(popupOwner) && !isPart(popup) && !isPart(popupOwner)) {
        Pump(popupOwner, WM_CANCELMODE, 0, 0, modal);
        if (!desktop.IsLive(target)) {
            return;
        }
    }
    // The windows below a modal dialog take no input.
    if (!InTree(target, modal)) {
        return;
    }
    Captured() = Capture{target, false};
    if (scrollbars::Press(target, screen)) {
        Captured().onScrollBar = true;
        return;
    }
    const UINT down = IsDoubleClick(event, target) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    Pump(target, down, MouseKeys(event) | MK_LBUTTON, ClientPoint(target, screen), modal);
}

void Move(const InputEvent& event, HWND modal) {
    const Capture capture = Captured();
    if (!Desktop::Get().IsLive(capture.window) || !InTree(capture.window, modal)) {
        return;
    }
    const CPoint screen = ScreenPoint(event);
    if (capture.onScrollBar) {
        scrollbars::Drag(screen);
        return;
    }
    Pump(capture.window, WM_MOUSEMOVE, MouseKeys(event) | MK_LBUTTON,
         ClientPoint(capture.window, screen), modal);
}

void Release(const InputEvent& event, HWND modal) {
    const Capture capture = Captured();
    Captured() = Capture{};
    if (capture.onScrollBar) {
        scrollbars::Release();
        return;
    }
    if (!Desktop::Get().IsLive(capture.window) || !InTree(capture.window, modal)) {
        return;
    }
    Pump(capture.window, WM_LBUTTONUP, MouseKeys(event),
         ClientPoint(capture.window, ScreenPoint(event)), modal);
}

void Mouse(const InputEvent& event, HWND modal) {
    switch (event.button) {
    case InputEvent::Button::Click:
        Press(event, modal);
        Release(event, modal);
        break;
    case InputEvent::Button::Press:
        Press(event, modal);
        break;
    case InputEvent::Button::Move:
        Move(event, modal);
        break;
    case InputEvent::Button::Release:
        Release(event, modal);
        break;
    }
}

// F1: a short dialog listing what the keys do in the dialog that has the focus.
void ShowKeys(CDialog& running) {
    CDialog* dialog = composer::FocusDialog();
    if (dialog == nullptr) {
        dialog = &running;
    }
    // One item a line: the items of the key help are apart by two blanks.
    const std::string help = dialog->KeyHelp();
    std::string text;
    for (size_t i = 0; i < help.size(); ++i) {
        if (help.compare(i, 2, "  ") == 0) {
            text += '\n';
            ++i;
        } else {
            text += help[i];
        }
    }
    MessageBox(dialog, text, "Keys", MB_OK);
}

// The key-down, then the character the key types. The character belongs to the
// loop that took the key-down: when the key ended this loop, or opened a dialog
// whose loop ran meanwhile, it is not typed anywhere else.
void Key(const InputEvent& event, CDialog& dialog, const bool& ended) {
    Desktop& desktop = Desktop::Get();
    HWND modal = dialog.m_hWnd;
    if (event.vk == VK_F1 && !event.shift && !event.ctrl && !event.alt) {
        ShowKeys(dialog);
        return;
    }
    const unsigned loops = desktop.ModalLoopsStarted();
    Pump(KeyTarget(modal), WM_KEYDOWN, event.vk, KeyFlags(event), modal);
    const bool stillHere = !ended && desktop.IsLive(modal) && dialog.m_hWnd == modal &&
                           desktop.ModalLoopsStarted() == loops;
    if (event.ch != 0 && stillHere) {
        Pump(KeyTarget(modal), WM_CHAR, event.ch, KeyFlags(event), modal);
    }
}

// Closes the dialog as its close box would, and ends it if that did not.
void CloseAtEndOfInput(CDialog& dialog, const bool& ended) {
    Desktop& desktop = Desktop::Get();
    desktop.SetEndOfInput(true);
    HWND hwnd = dialog.m_hWnd;
    Pump(hwnd, WM_CLOSE, 0, 0, hwnd);
    if (!ended && desktop.IsLive(hwnd) && dialog.m_hWnd == hwnd) {
        dialog.EndDialog(IDCANCEL);
    }
}

// Top-level dialogs are centred on the screen when they open; they stay so
// when the screen changes size.
void CentreDialogsOnTheScreen() {
    Desktop& desktop = Desktop::Get();
    CWnd* screen = CWnd::FromHandle(desktop.DesktopWindow());
    for (HWND w : std::vector<HWND>(desktop.TopLevels())) {
        if (desktop.IsLive(w) && w->className == kDialogClassName) {
            CWnd::FromHandle(w)->CenterWindow(screen);
        }
    }
}

void HandleEvent(InputEvent& event, CDialog& dialog, const bool& ended) {
    Desktop& desktop = Desktop::Get();
    HWND modal = dialog.m_hWnd;
    if (event.kind != InputEvent::Kind::Resize && event.kind != InputEvent::Kind::EndOfInput) {
        desktop.SetModifiers({event.shift, event.ctrl, event.alt});
    }
    switch (event.kind) {
    case InputEvent::Kind::Key:
        Key(event, dialog, ended);
        break;
    case InputEvent::Kind::Char:
        Pump(KeyTarget(modal), WM_CHAR, event.ch, KeyFlags(event), modal);
        break;
    case InputEvent::Kind::Click:
        Mouse(event, modal);
        break;
    case InputEvent::Kind::Resize:
        desktop.SyncScreenSize();
        CentreDialogsOnTheScreen();
        break;
    case InputEvent::Kind::Close:
        Pump(modal, WM_CLOSE, 0, 0, modal);
        break;
    case InputEvent::Kind::Call:
        if (event.call) {
            try {
                event.call();
            } catch (const std::exception& e) {
                wintree::ReportException(e);
            }
        }
        break;
    case InputEvent::Kind::EndOfInput:
        CloseAtEndOfInput(dialog, ended);
        break;
    }
}
} // namespace

void RunModalLoop(CDialog& dialog, const bool& ended) {
    Desktop& desktop = Desktop::Get();
    HWND hwnd = dialog.m_hWnd;
    ::PostMessage(hwnd, WM_NULL, 0, 0);
    while (!ended && desktop.IsLive(hwnd) && dialog.m_hWnd == hwnd) {
        if (std::optional<PostedMessage> posted = desktop.Queue().Take()) {
            Pump(posted->hwnd, posted->message, posted->wParam, posted->lParam, hwnd);
            continue;
        }
        Backend* backend = desktop.GetBackend();
        if (desktop.EndOfInput() || backend == nullptr) {
            CloseAtEndOfInput(dialog, ended);
            continue;
        }
        composer::Present();
        InputEvent event = backend->NextEvent();
        HandleEvent(event, dialog, ended);
    }
}
