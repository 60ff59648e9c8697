// The "Button" class: push buttons, check boxes, radio buttons and group boxes.
//
// Looks, readable without colour:
//   push button           [ Text ]      centred in its rectangle
//   default push button  <[ Text ]>     the same brackets, marked outside them
//   check box            [x] Text / [ ] Text   ([-] for the third state)
//   radio button         (*) Text / ( ) Text
//   group box            a line frame with its text in the top edge
// The focused control shows its label in the highlight colours; a disabled one
// draws in COLOR_GRAYTEXT.

#include "platform/ControlPaint.h"
#include "platform/ControlProcs.h"
#include "platform/ControlState.h"
#include "platform/WindowClass.h"

#include <strings.h>

namespace {

// What a button remembers besides its window style. The check is 0, 1 or 2 for unchecked, checked
// and the third state; pushed is set by a mouse press or BM_SETSTATE.
struct ButtonState {
    int check = BST_UNCHECKED;
    bool pushed = false;
};

// One table serves all buttons, keyed by window handle and created on first use. WM_CREATE resets
// an entry and WM_NCDESTROY erases it, so a handle that is used again starts unchecked.
ControlStateTable<ButtonState>& States() {
    static ControlStateTable<ButtonState> table;
    return table;
}

// The type is one value within the mask, not a set of flags, so it is compared as a whole.
DWORD TypeOf(const CWnd* wnd) {
    return wnd->GetStyle() & BS_TYPEMASK;
}

bool IsCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}
bool IsRadioType(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsAutoRadio(const CWnd* wnd) {
    return IsClass(wnd, "Button") && TypeOf(wnd) == BS_AUTORADIOBUTTON;
}

// Unchecks the other auto radio buttons of the group: the siblings from the
// nearest WS_GROUP at or before this button up to the next WS_GROUP.
void UncheckGroupSiblings(CWnd* self) {
    // With siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C walks back to A, then
    // forward over A and B, and stops at D. Without any WS_GROUP the walk starts at the first
    // sibling.
    CWnd* first = self;
    while ((first->GetStyle() & WS_GROUP) == 0) {
        CWnd* prev = first->GetWindow(GW_HWNDPREV);
        if (prev == nullptr) {
            break;
        }
        first = prev;
    }
    for (CWnd* wnd = first; wnd != nullptr; wnd = wnd->GetWindow(GW_HWNDNEXT)) {
        if (wnd != first && (wnd->GetStyle() & WS_GROUP) != 0) {
            break;
        }
        // The message lets each sibling's own procedure store the state and repaint. It causes no
        // BN_CLICKED, so the parent hears only of the button that was clicked.
        if (wnd->m_hWnd != self->m_hWnd && IsAutoRadio(wnd)) {
            ::SendMessage(wnd->m_hWnd, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

// Repaints only on a real change. It neither tells the parent nor unchecks other radio buttons;
// that is left to Click, so BM_SETCHECK from code has neither effect.
void SetCheck(HWND hwnd, int check) {
    ButtonState& state = States().Get(hwnd);
    if (state.check != check) {
        state.check = check;
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
    }
}

// A click by mouse, Space or BM_CLICK: the auto kinds change their state, then
// the parent hears BN_CLICKED.
void Click(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd->IsWindowEnabled()) {
        return;
    }
    const DWORD type = TypeOf(wnd);
    if (type == BS_GROUPBOX) {
        return;
    }
    // Types without AUTO in their name match none of the cases below: they keep their check, and
    // the parent has to set it on BN_CLICKED.
    const int check = States().Get(hwnd).check;
    if (type == BS_AUTOCHECKBOX) {
        SetCheck(hwnd, check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    } else if (type == BS_AUTO3STATE) {
        // Cycles from unchecked to checked to the third state and back: 0, 1, 2, 0.
        SetCheck(hwnd, (check + 1) % 3);
    } else if (type == BS_AUTORADIOBUTTON) {
        SetCheck(hwnd, BST_CHECKED);
        UncheckGroupSiblings(wnd);
    }
    // Sent last, so a handler that asks for the check reads the new one. The handler may destroy
    // the button, so nothing here touches it afterwards.
    NotifyParent(hwnd, BN_CLICKED);
}

// For a default button "OK" in 10 columns, marks is 2 and pad is 1, since 2 + 4 + 2 fits. Then
// inner is 6 and start is 2: brackets in columns 2 and 7, text from column 4, and the outer marks
// in columns 1 and 8.
void PaintPushButton(CDC& dc, const CellBox& box, CWnd* wnd, const ButtonState& state) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    FillCells(dc, box, 0, 0, box.cols, box.rows, face);
    const bool isDefault = TypeOf(wnd) == BS_DEFPUSHBUTTON;
    const CString text = wnd->GetWindowText();
    const int width = LabelWidth(text);
    const int marks = isDefault ? 2 : 0;
    // Inner blanks between brackets and text, dropped when the button is narrow.
    const int pad = width + 4 + marks <= box.cols ? 1 : 0;
    const int inner = std::min(width + 2 + 2 * pad, std::max(0, box.cols - marks));
    const int start = std::max(0, (box.cols - inner) / 2);
    const int row = box.MiddleRow();
    const bool highlight = HasFocus(wnd->m_hWnd) || state.pushed;
    const COLORREF fg =
        highlight && wnd->IsWindowEnabled() ? GetSysColor(COLOR_HIGHLIGHTTEXT) : LabelColor(wnd);
    const COLORREF bg = highlight ? GetSysColor(COLOR_HIGHLIGHT) : face;
    // Below two cells there is no room for both brackets, and the text is drawn alone.
    if (inner >= 2) {
        FillCells(dc, box, start, row, inner, 1, bg);
        DrawCellText(dc, box, start, row, 1, "[", fg, bg);
        DrawCellText(dc, box, start + 1 + pad, row, inner - 2 - 2 * pad, text, fg, bg, true);
        DrawCellText(dc, box, start + inner - 1, row, 1, "]", fg, bg);
    } else {
        DrawCellText(dc, box, start, row, inner, text, fg, bg, true);
    }
    if (isDefault) {
        // The marks use the face colour even when the button has the focus, so the highlight
        // covers just the bracketed part.
        DrawCellText(dc, box, start - 1, row, 1, "<", LabelColor(wnd), face);
        DrawCellText(dc, box, start + inner, row, 1, ">", LabelColor(wnd), face);
    }
}

void PaintCheckOrRadio(CDC& dc, const CellBox& box, CWnd* wnd, const ButtonState& state) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    FillCells(dc, box, 0, 0, box.cols, box.rows, face);
    const DWORD type = TypeOf(wnd);
    CString mark;
    if (IsRadioType(type)) {
        mark = state.check == BST_CHECKED ? "(*)" : "( )";
    } else {
        mark = state.check == BST_CHECKED ? "[x]" : state.check == 2 ? "[-]" : "[ ]";
    }
    const CString text = wnd->GetWindowText();
    // Four cells are kept for the three-cell mark and one blank. In 20 columns the text gets up to
    // 16 cells, from column 4, or from column 0 with the mark at 17 for BS_LEFTTEXT.
    const int width = std::min(LabelWidth(text), std::max(0, box.cols - 4));
    const bool leftText = (wnd->GetStyle() & BS_LEFTTEXT) != 0;
    const int markCol = leftText ? std::max(0, box.cols - 3) : 0;
    const int textCol = leftText ? 0 : 4;
    const int row = box.MiddleRow();
    const COLORREF fg = LabelColor(wnd);
    DrawCellText(dc, box, markCol, row, 3, mark, fg, face);
    const bool focus = HasFocus(wnd->m_hWnd);
    const COLORREF textFg = focus && wnd->IsWindowEnabled() ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg;
    const COLORREF textBg = focus ? GetSysColor(COLOR_HIGHLIGHT) : face;
    DrawCellText(dc, box, textCol, row, width, text, textFg, textBg, true);
}

void PaintGroupBox(CDC& dc, const CellBox& box, CWnd* wnd) {
    // The cells inside belong to the group box only where no control lies
    // above it, so filling them hides nothing.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    FillCells(dc, box, 0, 0, box.cols, box.rows, face);
    const COLORREF line =
        wnd->IsWindowEnabled() ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_GRAYTEXT);
    const CString text = wnd->GetWindowText();
    // A box with a single row or column gets no frame, only its caption.
    if (box.rows >= 2 && box.cols >= 2) {
        CString top = "┌";
        CString bottom = "└";
        for (int i = 0; i < box.cols - 2; ++i) {
            top += "─";
            bottom += "─";
        }
        top += "┐";
        bottom += "┘";
        DrawCellText(dc, box, 0, 0, box.cols, top, line, face);
        DrawCellText(dc, box, 0, box.rows - 1, box.cols, bottom, line, face);
        for (int row = 1; row < box.rows - 1; ++row) {
            DrawCellText(dc, box, 0, row, 1, "│", line, face);
            DrawCellText(dc, box, box.cols - 1, row, 1, "│", line, face);
        }
    }
    if (!text.empty()) {
        // The four cells are the two corners and a blank on each side of the caption. In 10
        // columns the text may fill columns 2 to 7, which leaves the right corner at 9 intact.
        const int room = std::max(0, box.cols - 4);
        const int width = std::min(LabelWidth(text), room);
        const int col = box.cols >= 2 ? 1 : 0;
        DrawCellText(dc, box, col, 0, 1, " ", line, face);
        DrawCellText(dc, box, col + 1, 0, width, text, LabelColor(wnd), face, true);
        DrawCellText(dc, box, col + 1 + width, 0, 1, " ", line, face);
    }
}

void Paint(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    CPaintDC dc(wnd);
    const CellBox box = CellBoxOf(wnd);
    const ButtonState state = States().Get(hwnd);
    const DWORD type = TypeOf(wnd);
    if (type == BS_GROUPBOX) {
        PaintGroupBox(dc, box, wnd);
    } else if (IsCheckType(type) || IsRadioType(type)) {
        PaintCheckOrRadio(dc, box, wnd, state);
    } else {
        // Also takes every type that the tests above do not match.
        PaintPushButton(dc, box, wnd, state);
    }
}

// Answers WM_GETDLGCODE, by which a dialog learns how to treat the control. Default and ordinary
// push buttons give different codes, check boxes the plain button code, and a group box counts as
// static.
UINT DialogCode(const CWnd* wnd) {
    const DWORD type = TypeOf(wnd);
    if (type == BS_GROUPBOX) {
        return DLGC_STATIC;
    }
    if (IsRadioType(type)) {
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    }
    if (type == BS_DEFPUSHBUTTON) {
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    }
    if (type == BS_PUSHBUTTON) {
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    }
    return DLGC_BUTTON;
}

} // namespace

// Any one sign is enough: the system key message, the Alt bit in lParam, or the Alt key being down
// now, which GetKeyState reports as a negative value.
bool IsAltKey(UINT message, LPARAM lParam) {
    return message == WM_SYSKEYDOWN || (lParam & KF_ALTDOWN_LPARAM) != 0 ||
           GetKeyState(VK_MENU) < 0;
}

// Class names compare without regard to case, and a null window belongs to no class.
bool IsClass(const CWnd* wnd, const char* className) {
    return wnd != nullptr && strcasecmp(wnd->GetClassName().c_str(), className) == 0;
}

// Cases that break still pass the message on to DefWindowProc; those that return have dealt with
// it completely.
LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        States().Reset(hwnd);
        break;
    case WM_NCDESTROY:
        States().Erase(hwnd);
        break;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, because each paint routine fills the whole box itself.
        return 1;
    case WM_GETDLGCODE:
        return DialogCode(CWnd::FromHandle(hwnd));
    case BM_GETCHECK:
        return States().Get(hwnd).check;
    case BM_SETCHECK:
        // Any value other than 1 or 2 is stored as unchecked, so the table never holds another
        // number.
        SetCheck(hwnd, static_cast<int>(wParam) == BST_CHECKED ? BST_CHECKED
                       : static_cast<int>(wParam) == 2         ? 2
                                                               : BST_UNCHECKED);
        return 0;
    case BM_GETSTATE: {
        const ButtonState& state = States().Get(hwnd);
        // The check takes the low two bits, pushed adds 4 and focus adds 8: a checked box with the
        // focus gives 9.
        return state.check | (state.pushed ? 0x4 : 0) | (HasFocus(hwnd) ? 0x8 : 0);
    }
    case BM_SETSTATE:
        States().Get(hwnd).pushed = wParam != 0;
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        return 0;
    case BM_SETSTYLE: {
        CWnd* wnd = CWnd::FromHandle(hwnd);
        // Replaces the type bits only; the other style bits and the stored check stay as they are.
        wnd->ModifyStyle(BS_TYPEMASK, static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (lParam != 0) {
            wnd->Invalidate(FALSE);
        }
        return 0;
    }
    case BM_CLICK:
        Click(hwnd);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Space clicks on key down, without a pushed phase. With Alt held it goes to DefWindowProc
        // instead.
        if (wParam == VK_SPACE && !IsAltKey(message, lParam)) {
            Click(hwnd);
            return 0;
        }
        break;
    case WM_CHAR:
        // Characters are swallowed, since the key press has already done the work.
        return 0;
    case WM_LBUTTONDOWN: {
        CWnd* wnd = CWnd::FromHandle(hwnd);
        if (TypeOf(wnd) != BS_GROUPBOX && wnd->IsWindowEnabled()) {
            wnd->SetFocus();
            // The entry is looked up after SetFocus, because focus messages can run other code
            // first.
            if (ButtonState* state = States().Find(hwnd)) {
                state->pushed = true;
            }
            wnd->Invalidate(FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        ButtonState* state = States().Find(hwnd);
        // A release counts only if the press began on this button and was not cancelled since. The
        // flag is cleared before Click, so handlers of BN_CLICKED find the button released.
        if (state != nullptr && state->pushed) {
            state->pushed = false;
            CWnd* wnd = CWnd::FromHandle(hwnd);
            wnd->Invalidate(FALSE);
            CRect client;
            wnd->GetClientRect(&client);
            if (client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
                Click(hwnd);
            }
        }
        return 0;
    }
    case WM_KILLFOCUS:
        if (ButtonState* state = States().Find(hwnd)) {
            // Losing the focus cancels a press, and a later button release then does not click.
            state->pushed = false;
        }
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        break;
    case WM_SETFOCUS:
    case WM_ENABLE:
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        break;
    case WM_SETTEXT: {
        // The default handling runs first, so that the repaint shows the new text.
        const LRESULT result = ::DefWindowProc(hwnd, message, wParam, lParam);
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        return result;
    }
    default:
        break;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}
