/*
 * Gives a dialog its keyboard behaviour and keeps track of its default push button. A key or
 * character message enters at IsDialogMessage, which takes the message's window as the focus and
 * passes it to HandleKeyDown or HandleChar; true means the message is used up. The handlers first
 * ask the focused control which keys it wants, then move the focus through GotoControl or send
 * BM_CLICK or WM_COMMAND. Order comes from the dialog's child list, where the WS_TABSTOP and
 * WS_GROUP bits mark stops and groups. FocusMoved and DialogWindowProc share the button styles,
 * defId and restingDefaultId, which together decide who wears the default look and what Enter
 * presses.
 */
#include "platform/DialogManager.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

#include "platform/Desktop.h"
#include "platform/Utf8Text.h"
#include "platform/WindowImpl.h"

namespace {
bool Live(HWND hwnd) {
    return Desktop::Get().IsLive(hwnd);
}

bool IsClass(HWND hwnd, const char* name) {
    return strcasecmp(hwnd->className.c_str(), name) == 0;
}

// For a window that is not a button the result has all bits set, a value no masked style can have,
// so every comparison in the helpers below fails, the "<=" in IsClickable included.
DWORD ButtonType(HWND hwnd) {
    return IsClass(hwnd, "Button") ? (hwnd->style & BS_TYPEMASK) : ~DWORD{0};
}

bool IsRadio(HWND hwnd) {
    const DWORD type = ButtonType(hwnd);
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsPushButton(HWND hwnd) {
    const DWORD type = ButtonType(hwnd);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The range up to BS_AUTO3STATE (6) takes in push buttons, check boxes and the plain radio button;
// BS_GROUPBOX (7) lies outside it, and BS_AUTORADIOBUTTON (9) has to be named by itself.
bool IsClickable(HWND hwnd) {
    const DWORD type = ButtonType(hwnd);
    return type <= BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

// A control's own bits count, not its dialog's: a dialog is still hidden while
// WM_INITDIALOG picks the first tab stop.
bool Usable(HWND hwnd) {
    return (hwnd->style & WS_VISIBLE) != 0 && (hwnd->style & WS_DISABLED) == 0;
}

// The dialog's own control that holds w (w itself, or the child on the way up).
HWND OwnControl(HWND dialog, HWND w) {
    // Passing the dialog itself climbs past it to the root and gives null, which callers take as
    // "no control yet".
    while (w != nullptr && w->parent != dialog) {
        w = w->parent;
    }
    return w;
}

int IndexOf(HWND dialog, HWND child) {
    const auto& children = dialog->children;
    const auto it = std::find(children.begin(), children.end(), child);
    return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

// The group of the child at index: from its WS_GROUP control to the one before the next.
std::pair<int, int> GroupBounds(HWND dialog, int index) {
    // With WS_GROUP on children 0 and 3 out of six, index 1 gives {0, 2} and index 4 gives {3, 5}.
    // Children before the first WS_GROUP form a group that starts at 0.
    const auto& children = dialog->children;
    int first = index;
    while (first > 0 && (children[static_cast<size_t>(first)]->style & WS_GROUP) == 0) {
        --first;
    }
    int last = index;
    while (last + 1 < static_cast<int>(children.size()) &&
           (children[static_cast<size_t>(last + 1)]->style & WS_GROUP) == 0) {
        ++last;
    }
    return {first, last};
}

// The checked, usable radio button of the group around index, if any.
HWND CheckedRadioOfGroup(HWND dialog, int index) {
    const auto [first, last] = GroupBounds(dialog, index);
    for (int i = first; i <= last; ++i) {
        HWND c = dialog->children[static_cast<size_t>(i)];
        if (IsRadio(c) && Usable(c) && wintree::Send(c, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return c;
        }
    }
    return nullptr;
}

// The two fields differ only for a radio group: the key keeps the place in the tab order while the
// window is the group's checked button.
struct TabItem {
    int key;     // index of the WS_TABSTOP control that the item stands for
    HWND window; // the control that takes the focus
};

std::vector<TabItem> TabItems(HWND dialog) {
    std::vector<TabItem> items;
    const auto& children = dialog->children;
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        HWND c = children[static_cast<size_t>(i)];
        if ((c->style & WS_TABSTOP) == 0 || !Usable(c)) {
            continue;
        }
        HWND target = c;
        if (IsRadio(c)) {
            // With no usable checked button in the group, the tab stop stands for itself, so the
            // group can still be reached by Tab.
            if (HWND checked = CheckedRadioOfGroup(dialog, i)) {
                target = checked;
            }
        }
        items.push_back({i, target});
    }
    return items;
}

// The message goes along in lParam so that a control can answer for this very key; a null msg asks
// about the control in general.
UINT DialogCode(HWND control, MSG* msg) {
    return static_cast<UINT>(wintree::Send(control, WM_GETDLGCODE, msg != nullptr ? msg->wParam : 0,
                                           reinterpret_cast<LPARAM>(msg)));
}

void Command(HWND dialog, int id, HWND control) {
    wintree::Send(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                  reinterpret_cast<LPARAM>(control));
}

// The first child in order wins when several share an ID, as labels with -1 do.
HWND ItemById(HWND dialog, int id) {
    for (HWND c : dialog->children) {
        if (static_cast<int>(c->id) == id) {
            return c;
        }
    }
    return nullptr;
}

// The letter after a single "&" in a label, lower-cased; 0 when there is none.
char32_t Mnemonic(const CString& text) {
    const std::u32string chars = DecodeUtf8(text);
    // "&&" stands for a literal ampersand and is skipped as a pair, so "A&&B &Copy" gives 'c'.
    // Stopping one short of the end means a trailing "&" names no letter.
    for (size_t i = 0; i + 1 < chars.size(); ++i) {
        if (chars[i] == U'&') {
            if (chars[i + 1] == U'&') {
                ++i;
                continue;
            }
            return FoldAsciiCase(chars[i + 1]);
        }
    }
    return 0;
}

// Virtual key codes of letters and digits equal their upper-case ASCII codes, so folding the key
// and the label's letter makes them comparable. Any other key is left unhandled.
bool HandleMnemonic(HWND dialog, HWND focus, UINT vk) {
    char32_t letter = 0;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        letter = FoldAsciiCase(static_cast<char32_t>(vk));
    }
    if (letter == 0) {
        return false;
    }
    const auto& children = dialog->children;
    const int n = static_cast<int>(children.size());
    // Labels and buttons carry mnemonics; an edit's or a list's text is content.
    const auto carries = [letter](HWND c) {
        const bool label = IsClass(c, "Static") && (c->style & SS_NOPREFIX) == 0;
        const bool button = IsClass(c, "Button");
        return Usable(c) && (label || button) && Mnemonic(c->text) == letter;
    };
    // A letter that several controls share only moves the focus among them, so
    // that reaching one of them never clicks another on the way.
    const bool shared = std::count_if(children.begin(), children.end(), carries) > 1;
    // When the dialog itself has the focus this is -1, and the search starts at child 0.
    const int start = IndexOf(dialog, OwnControl(dialog, focus));
    // Searching from the control after the focus lets repeated presses cycle.
    for (int k = 1; k <= n; ++k) {
        // With five children and the focus on 3 the order is 4, 0, 1, 2, 3: the focused control
        // comes last, so it is picked only when no other one matches.
        const int i = ((start < 0 ? -1 : start) + k) % n;
        HWND c = children[static_cast<size_t>(i)];
        if (!carries(c)) {
            continue;
        }
        const bool label = IsClass(c, "Static");
        if (shared && !label && ButtonType(c) != BS_GROUPBOX) {
            dlgmgr::GotoControl(c);
        } else if (label || ButtonType(c) == BS_GROUPBOX) {
            // A label or group box cannot take the focus itself, so its letter leads to the next
            // tab stop after it in child order. The key counts as handled even when there is none.
            HWND next = dlgmgr::NextTabItem(dialog, c, false);
            if (next != nullptr && next != c) {
                dlgmgr::GotoControl(next);
            }
        } else if (IsPushButton(c)) {
            Command(dialog, static_cast<int>(c->id), c);
        } else {
            dlgmgr::GotoControl(c);
            wintree::Send(c, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

// A focused push button takes precedence over the default one. If the dialog reports no default,
// IDOK is sent even without such a control, with a null handle; a default button that is hidden or
// disabled makes Enter do nothing.
void PressEnter(HWND dialog, HWND focus) {
    if (focus != nullptr && focus != dialog && IsPushButton(focus) && focus->parent == dialog) {
        Command(dialog, static_cast<int>(focus->id), focus);
        return;
    }
    const auto defId = static_cast<DWORD>(wintree::Send(dialog, DM_GETDEFID, 0, 0));
    if (HIWORD(defId) != DC_HASDEFID) {
        Command(dialog, IDOK, ItemById(dialog, IDOK));
        return;
    }
    // IDs travel in 16 bits, so the cast to short restores negative ones: 0xFFFF becomes -1 again.
    HWND button = ItemById(dialog, static_cast<short>(LOWORD(defId)));
    if (button != nullptr && Usable(button)) {
        Command(dialog, static_cast<int>(button->id), button);
    }
}

bool HandleArrow(HWND dialog, HWND focus, bool previous) {
    if (focus == nullptr || focus->parent != dialog || ButtonType(focus) != BS_AUTORADIOBUTTON) {
        return false;
    }
    HWND next = dlgmgr::NextGroupItem(dialog, focus, previous);
    // Only the group's radio buttons take part.
    for (int guard = 0; next != nullptr && next != focus && !IsRadio(next) && guard < 256;
         ++guard) {
        next = dlgmgr::NextGroupItem(dialog, next, previous);
    }
    if (next == nullptr || next == focus) {
        // The arrow is used up even with no other radio button to go to.
        return true;
    }
    dlgmgr::GotoControl(next);
    wintree::Send(next, BM_CLICK, 0, 0);
    return true;
}

bool HandleKeyDown(HWND dialog, HWND focus, MSG* msg) {
    const auto vk = static_cast<UINT>(msg->wParam);
    const bool alt = (msg->lParam & KF_ALTDOWN_LPARAM) != 0 || GetKeyState(VK_MENU) < 0;
    const UINT code = focus != dialog ? DialogCode(focus, msg) : 0;
    // This test comes before everything else, so a control that wants all keys also gets Enter,
    // Escape and the Alt combinations.
    if ((code & DLGC_WANTALLKEYS) != 0) {
        return false;
    }
    if (alt) {
        return HandleMnemonic(dialog, focus, vk);
    }
    switch (vk) {
    case VK_TAB: {
        if ((code & DLGC_WANTTAB) != 0) {
            return false;
        }
        // Null in place of the dialog makes the search begin at the first tab stop, or at the last
        // one with Shift.
        HWND next = dlgmgr::NextTabItem(dialog, focus == dialog ? nullptr : focus,
                                        GetKeyState(VK_SHIFT) < 0);
        if (next != nullptr && next != dialog) {
            dlgmgr::GotoControl(next);
        }
        return true;
    }
    case VK_RETURN:
        PressEnter(dialog, focus);
        return true;
    case VK_ESCAPE:
        // The command goes out whether or not the dialog has a Cancel button; without one the
        // handle is null.
        Command(dialog, IDCANCEL, ItemById(dialog, IDCANCEL));
        return true;
    case VK_SPACE:
        if (focus != dialog && IsClickable(focus)) {
            wintree::Send(focus, BM_CLICK, 0, 0);
            return true;
        }
        return false;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if ((code & DLGC_WANTARROWS) != 0) {
            return false;
        }
        return HandleArrow(dialog, focus, vk == VK_LEFT || vk == VK_UP);
    default:
        return false;
    }
}

// Repeats the tests of HandleKeyDown for the character that follows the key. Without it, a Tab or
// Enter already acted on would also arrive as text at the control that has the focus by then.
bool HandleChar(HWND dialog, HWND focus, MSG* msg) {
    const auto ch = static_cast<char32_t>(msg->wParam);
    const bool alt = (msg->lParam & KF_ALTDOWN_LPARAM) != 0 || GetKeyState(VK_MENU) < 0;
    const UINT code = focus != dialog ? DialogCode(focus, msg) : 0;
    if ((code & DLGC_WANTALLKEYS) != 0) {
        return false;
    }
    // The characters of the keys the manager handles on key-down are not typed again.
    if (alt || ch == U'\r' || ch == U'\x1b' || (ch == U'\t' && (code & DLGC_WANTTAB) == 0)) {
        return true;
    }
    if (ch == U' ' && focus != dialog && IsClickable(focus)) {
        return true;
    }
    return false;
}
} // namespace

namespace dlgmgr {
HWND NextTabItem(HWND dialog, HWND control, bool previous) {
    if (!Live(dialog)) {
        return nullptr;
    }
    const std::vector<TabItem> items = TabItems(dialog);
    if (items.empty()) {
        return control;
    }
    HWND own = control != nullptr ? OwnControl(dialog, control) : nullptr;
    if (own == nullptr) {
        return previous ? items.back().window : items.front().window;
    }
    // A checked radio button takes the key of the tab stop it stands for. With the tab stop on
    // child 2 and child 4 checked, searching backwards from 4 would find the group's own item (key
    // 2) and stay put; from key 2 it goes on to the stop before the group.
    int key = IndexOf(dialog, own);
    for (const TabItem& item : items) {
        if (item.window == own) {
            key = item.key;
        }
    }
    if (!previous) {
        for (const TabItem& item : items) {
            if (item.key > key) {
                return item.window;
            }
        }
        return items.front().window;
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->key < key) {
            return it->window;
        }
    }
    return items.back().window;
}

HWND NextGroupItem(HWND dialog, HWND control, bool previous) {
    if (!Live(dialog)) {
        return nullptr;
    }
    HWND own = control != nullptr ? OwnControl(dialog, control) : nullptr;
    const int index = own != nullptr ? IndexOf(dialog, own) : -1;
    // Without a starting control the first usable child is the answer, whatever the direction.
    if (index < 0) {
        for (HWND c : dialog->children) {
            if (Usable(c)) {
                return c;
            }
        }
        return nullptr;
    }
    const auto [first, last] = GroupBounds(dialog, index);
    const int n = last - first + 1;
    for (int k = 1; k < n; ++k) {
        // Adding n keeps the backward offset from going negative: in a group of four at 3 to 6,
        // stepping back from child 3 gives (0 - 1 + 4) % 4 = 3, which is child 6.
        const int offset = previous ? (index - first - k + n) % n : (index - first + k) % n;
        HWND c = dialog->children[static_cast<size_t>(first + offset)];
        if (Usable(c)) {
            return c;
        }
    }
    // No other usable control in the group, so the caller gets the starting one back.
    return own;
}

namespace {
bool IsDialog(HWND w) {
    return w != nullptr && IsClass(w, kDialogClassName);
}

// The dialog whose own push button w is; null for anything else.
HWND PushButtonDialog(HWND w) {
    return w != nullptr && IsPushButton(w) && IsDialog(w->parent) ? w->parent : nullptr;
}

// Sends nothing when the button already has the wanted look, which spares a needless redraw.
void SetLook(HWND button, bool isDefault) {
    const DWORD want = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (Live(button) && ButtonType(button) != want) {
        wintree::Send(button, BM_SETSTYLE, want, TRUE);
    }
}
} // namespace

void FocusMoved(HWND from, HWND to) {
    Desktop& desktop = Desktop::Get();
    HWND fromDialog = desktop.IsLive(from) ? PushButtonDialog(from) : nullptr;
    HWND toDialog = desktop.IsLive(to) ? PushButtonDialog(to) : nullptr;
    if (toDialog != nullptr) {
        // The button to give the look back to: the usable one that wears it, if any.
        HWND wearer = nullptr;
        // Loops over a copy because SetLook sends messages, and a handler could change the child
        // list meanwhile.
        for (HWND c : std::vector<HWND>(toDialog->children)) {
            if (c != to && ButtonType(c) == BS_DEFPUSHBUTTON) {
                if (wearer == nullptr || (!Usable(wearer) && Usable(c))) {
                    wearer = c;
                }
                SetLook(c, false);
            }
        }
        // Only the first move onto a push button records the resting default. If OK wears the look
        // and the focus goes to Apply and then Cancel, the wearer found the second time is Apply,
        // but OK stays recorded and gets the look back at the end.
        if (toDialog->restingDefaultId == 0 && wearer != nullptr) {
            toDialog->restingDefaultId = wearer->id;
        }
        SetLook(to, true);
    }
    // Moves between two push buttons of one dialog are settled above; this part runs only when the
    // focus leaves them.
    if (fromDialog != nullptr && fromDialog != toDialog) {
        HWND resting = fromDialog->restingDefaultId != 0
                           ? ItemById(fromDialog, static_cast<int>(fromDialog->restingDefaultId))
                           : nullptr;
        // Cleared so that the next push button to take the focus records the wearer afresh.
        fromDialog->restingDefaultId = 0;
        if (resting == nullptr || !Usable(resting)) {
            const auto defId = static_cast<DWORD>(wintree::Send(fromDialog, DM_GETDEFID, 0, 0));
            resting = HIWORD(defId) == DC_HASDEFID
                          ? ItemById(fromDialog, static_cast<short>(LOWORD(defId)))
                          : nullptr;
        }
        if (resting != from) {
            SetLook(from, false);
        }
        // BM_SETSTYLE replaces the button type, so sending it to a check box with that ID would
        // turn it into a push button.
        if (resting != nullptr && IsPushButton(resting)) {
            SetLook(resting, true);
        }
    }
}

void GotoControl(HWND control) {
    if (!Live(control)) {
        return;
    }
    Desktop::Get().SetFocus(control);
    // Checked again because handlers run by the focus change may have destroyed the control.
    if (Live(control) && (DialogCode(control, nullptr) & DLGC_HASSETSEL) != 0) {
        wintree::Send(control, EM_SETSEL, 0, -1);
    }
}

bool IsDialogMessage(HWND dialog, MSG* msg) {
    if (!Live(dialog) || msg == nullptr || msg->hwnd == nullptr) {
        return false;
    }
    HWND target = msg->hwnd->m_hWnd;
    // Messages for windows outside this dialog are refused, so the handlers can rely on the focus
    // being the dialog or a descendant.
    if (!Live(target) || (target != dialog && !target->IsDescendantOf(dialog))) {
        return false;
    }
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
        return HandleKeyDown(dialog, target, msg);
    }
    if (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) {
        return HandleChar(dialog, target, msg);
    }
    return false;
}
} // namespace dlgmgr

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // An ID set by DM_SETDEFID comes first; otherwise the first child with the default style
    // answers. A result of 0 lacks DC_HASDEFID in its high word and means there is no default.
    case DM_GETDEFID: {
        if (hwnd->defId != 0) {
            return static_cast<LRESULT>(MAKEWPARAM(static_cast<WORD>(hwnd->defId), DC_HASDEFID));
        }
        for (HWND c : hwnd->children) {
            if (ButtonType(c) == BS_DEFPUSHBUTTON) {
                return static_cast<LRESULT>(MAKEWPARAM(static_cast<WORD>(c->id), DC_HASDEFID));
            }
        }
        return 0;
    }
    case DM_SETDEFID: {
        // The old default must be read before defId is overwritten, or its button could not be
        // found to lose the look.
        const auto old = static_cast<DWORD>(DialogWindowProc(hwnd, DM_GETDEFID, 0, 0));
        hwnd->defId = static_cast<UINT>(wParam);
        // The default look moves with the default button.
        if (HIWORD(old) == DC_HASDEFID && LOWORD(old) != LOWORD(wParam)) {
            HWND previous = ItemById(hwnd, static_cast<short>(LOWORD(old)));
            if (previous != nullptr && ButtonType(previous) == BS_DEFPUSHBUTTON) {
                wintree::Send(previous, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            }
        }
        HWND button = ItemById(hwnd, static_cast<short>(LOWORD(wParam)));
        // The ID is kept whatever it names, but only a plain push button is restyled.
        if (button != nullptr && ButtonType(button) == BS_PUSHBUTTON) {
            wintree::Send(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        return TRUE;
    }
    case WM_CLOSE:
        // Returning without DefWindowProc keeps the window alive, since the default handling of
        // WM_CLOSE destroys it; the dialog decides when IDCANCEL arrives.
        Command(hwnd, IDCANCEL, ItemById(hwnd, IDCANCEL));
        return 0;
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}
