// The "Edit" class: a single-line edit of UTF-8 text by code point, drawn in
// COLOR_WINDOW on its middle row. The caret follows the insertion point and is
// handed to the back end; the text scrolls sideways to keep it in view
// (ES_AUTOHSCROLL; without it, text stops at the box's width). The text is
// laid out in cells: a wide character takes two, and one that the box's edge
// would cut in half is not shown.

#include <algorithm>
#include <cctype>

#include "platform/Caret.h"
#include "platform/CellWidth.h"
#include "platform/ControlPaint.h"
#include "platform/ControlProcs.h"
#include "platform/ControlState.h"
#include "platform/Desktop.h"
#include "platform/Utf8Text.h"
#include "platform/WindowClass.h"
#include "platform/backends/Backend.h"

namespace {

constexpr int kDefaultLimit = 30000;

struct EditState {
    int caret = 0;  // insertion point, in code points
    int anchor = 0; // other end of the selection
    int first = 0;  // first visible code point
    int limit = kDefaultLimit;
    bool selecting = false; // the button went down in the box and is held
};

ControlStateTable<EditState>& States() {
    static ControlStateTable<EditState> table;
    return table;
}

std::u32string TextOf(HWND hwnd) {
    return DecodeUtf8(CWnd::FromHandle(hwnd)->GetWindowText());
}

void StoreText(HWND hwnd, const std::u32string& text) {
    const std::string utf8 = EncodeUtf8(text);
    ::DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(utf8.c_str()));
}

// The cells that the code points [from, to) of text take.
int Cells(const std::u32string& text, int from, int to) {
    int cells = 0;
    for (int i = std::max(0, from); i < to && i < static_cast<int>(text.size()); ++i) {
        cells += CharCells(text[static_cast<size_t>(i)]);
    }
    return cells;
}

int CellsOf(const std::u32string& text, int index) {
    return CharCells(text[static_cast<size_t>(index)]);
}

// Keeps caret and anchor inside the text and the caret's cell in view.
void Settle(HWND hwnd, EditState& state, const std::u32string& text) {
    const int length = static_cast<int>(text.size());
    state.caret = std::clamp(state.caret, 0, length);
    state.anchor = std::clamp(state.anchor, 0, length);
    const int width = std::max(1, CellBoxOf(CWnd::FromHandle(hwnd)).cols);
    state.first = std::clamp(state.first, 0, length);
    // No room is left empty at the right while text before the first one could show.
    int shown = Cells(text, state.first, length) + 1;
    while (state.first > 0 && shown + CellsOf(text, state.first - 1) <= width) {
        shown += CellsOf(text, --state.first);
    }
    if (state.caret < state.first) {
        state.first = state.caret;
    }
    int before = Cells(text, state.first, state.caret);
    while (before > width - 1 && state.first < state.caret) {
        before -= CellsOf(text, state.first++);
    }
}

void PlaceCaret(HWND hwnd, const EditState& state) {
    if (GetCaretOwner() != hwnd) {
        return;
    }
    const CellBox box = CellBoxOf(CWnd::FromHandle(hwnd));
    const int col =
        std::clamp(Cells(TextOf(hwnd), state.first, state.caret), 0, std::max(0, box.cols - 1));
    const CRect cell = box.CellRect(col, box.MiddleRow());
    SetCaretPos(cell.left, cell.top);
}

void Changed(HWND hwnd) {
    CWnd::FromHandle(hwnd)->Invalidate(FALSE);
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

// After a change or a move: settle, redraw, move the caret.
void Refresh(HWND hwnd, EditState& state, const std::u32string& text) {
    Settle(hwnd, state, text);
    CWnd::FromHandle(hwnd)->Invalidate(FALSE);
    PlaceCaret(hwnd, state);
}

bool HasSelection(const EditState& state) {
    return state.caret != state.anchor;
}

// Removes the selection from text; the caret goes to where it was.
void DeleteSelection(EditState& state, std::u32string& text) {
    const int from = std::min(state.caret, state.anchor);
    const int to = std::max(state.caret, state.anchor);
    text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    state.caret = state.anchor = from;
}

bool IsReadOnly(HWND hwnd) {
    return (CWnd::FromHandle(hwnd)->GetStyle() & ES_READONLY) != 0;
}

void InsertChar(HWND hwnd, char32_t ch) {
    const DWORD style = CWnd::FromHandle(hwnd)->GetStyle();
    if ((style & ES_READONLY) != 0 || ch < 0x20 || ch == 0x7F) {
        return;
    }
    if ((style & ES_NUMBER) != 0 && !(ch >= U'0' && ch <= U'9')) {
        return;
    }
    if ((style & ES_UPPERCASE) != 0 && ch >= U'a' && ch <= U'z') {
        ch = ch - U'a' + U'A';
    }
    EditState& state = States().Get(hwnd);
    std::u32string text = TextOf(hwnd);
    Settle(hwnd, state, text);
    DeleteSelection(state, text);
    const int width = CellBoxOf(CWnd::FromHandle(hwnd)).cols;
    const bool fits = (style & ES_AUTOHSCROLL) != 0 || TextCells(text) + CharCells(ch) <= width;
    if (static_cast<int>(text.size()) >= state.limit || !fits) {
        return;
    }
    text.insert(static_cast<size_t>(state.caret), 1, ch);
    state.anchor = ++state.caret;
    StoreText(hwnd, text);
    Refresh(hwnd, state, text);
    Changed(hwnd);
}

bool OnKey(HWND hwnd, UINT vk) {
    EditState& state = States().Get(hwnd);
    std::u32string text = TextOf(hwnd);
    const int length = static_cast<int>(text.size());
    Settle(hwnd, state, text);
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    auto moveTo = [&](int pos) {
        state.caret = std::clamp(pos, 0, length);
        if (!extend) {
            state.anchor = state.caret;
        }
        Refresh(hwnd, state, text);
    };
    switch (vk) {
    case VK_LEFT:
        if (HasSelection(state) && !extend) {
            moveTo(std::min(state.caret, state.anchor));
        } else {
            moveTo(state.caret - 1);
        }
        return true;
    case VK_RIGHT:
        if (HasSelection(state) && !extend) {
            moveTo(std::max(state.caret, state.anchor));
        } else {
            moveTo(state.caret + 1);
        }
        return true;
    case VK_HOME:
        moveTo(0);
        return true;
    case VK_END:
        moveTo(length);
        return true;
    case VK_BACK:
    case VK_DELETE:
        if (IsReadOnly(hwnd)) {
            return true;
        }
        if (HasSelection(state)) {
            DeleteSelection(state, text);
        } else if (vk == VK_BACK && state.caret > 0) {
            text.erase(static_cast<size_t>(--state.caret), 1);
            state.anchor = state.caret;
        } else if (vk == VK_DELETE && state.caret < length) {
            text.erase(static_cast<size_t>(state.caret), 1);
        } else {
            return true;
        }
        StoreText(hwnd, text);
        Refresh(hwnd, state, text);
        Changed(hwnd);
        return true;
    default:
        return false;
    }
}

void Paint(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    CPaintDC dc(wnd);
    const CellBox box = CellBoxOf(wnd);
    EditState& state = States().Get(hwnd);
    const std::u32string text = TextOf(hwnd);
    Settle(hwnd, state, text);
    const bool enabled = wnd->IsWindowEnabled();
    const bool plain = enabled && !IsReadOnly(hwnd);
    const COLORREF bg = GetSysColor(plain ? COLOR_WINDOW : COLOR_BTNFACE);
    const COLORREF fg = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    FillCells(dc, box, 0, 0, box.cols, box.rows, bg);
    const int row = box.MiddleRow();
    const bool focus = HasFocus(hwnd);
    const int selFrom = std::min(state.caret, state.anchor);
    const int selTo = std::max(state.caret, state.anchor);
    int col = 0;
    for (int index = state.first; index < static_cast<int>(text.size()); ++index) {
        const int cells = CellsOf(text, index);
        if (col + cells > box.cols) {
            break; // the edge would cut it: the cells stay blank
        }
        const bool selected = focus && index >= selFrom && index < selTo;
        DrawCellText(dc, box, col, row, cells, EncodeUtf8(text[static_cast<size_t>(index)]),
                     selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg,
                     selected ? GetSysColor(COLOR_HIGHLIGHT) : bg);
        col += cells;
    }
    PlaceCaret(hwnd, state);
}

// The insertion point nearest to a click on a column of the box: before the
// character in that cell, or after it for the right half of a wide one.
int PositionAtColumn(const std::u32string& text, int first, int column) {
    if (column < 0) {
        return first + column;
    }
    int col = 0;
    int index = first;
    while (index < static_cast<int>(text.size()) && col + CellsOf(text, index) <= column) {
        col += CellsOf(text, index++);
    }
    if (index < static_cast<int>(text.size()) && column > col) {
        ++index; // the right half of a wide character
    }
    return index + (index >= static_cast<int>(text.size()) ? column - col : 0);
}

// The gap between code points that a client x of the box lies nearest to.
int PositionAt(HWND hwnd, const EditState& state, int x) {
    // A pixel device lays the text out in its own font.
    if (PixelDevice* pixels = Desktop::Get().Pixels()) {
        return pixels->EditPositionAt(hwnd, x);
    }
    return std::max(0, PositionAtColumn(TextOf(hwnd), state.first,
                                        CellBoxOf(CWnd::FromHandle(hwnd)).ColumnAt(x)));
}

// Letters and digits (and every character beyond ASCII) make words; blanks
// and ASCII punctuation part them.
bool IsWordChar(char32_t ch) {
    return ch > 0x7F || std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == U'_';
}

// The press of the button: the caret goes to the gap under it (Shift keeps the
// selection's other end where it was), a double click selects the word under
// it, and a held button drags the selection along.
void OnPress(HWND hwnd, int x, bool shift, bool doubleClick) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd->IsWindowEnabled()) {
        return;
    }
    if (!HasFocus(hwnd)) {
        wnd->SetFocus();
    }
    EditState* state = States().Find(hwnd);
    if (state == nullptr) {
        return;
    }
    const std::u32string text = TextOf(hwnd);
    const int length = static_cast<int>(text.size());
    const int at = std::clamp(PositionAt(hwnd, *state, x), 0, length);
    state->caret = at;
    if (!shift) {
        state->anchor = at;
    }
    state->selecting = true;
    if (doubleClick && length > 0) {
        // The run of word characters (or of the others) that holds the character at the gap.
        const int probe = at < length ? at : length - 1;
        const bool word = IsWordChar(text[static_cast<size_t>(probe)]);
        int from = probe;
        int to = probe + 1;
        while (from > 0 && IsWordChar(text[static_cast<size_t>(from - 1)]) == word) {
            --from;
        }
        while (to < length && IsWordChar(text[static_cast<size_t>(to)]) == word) {
            ++to;
        }
        state->anchor = from;
        state->caret = to;
        state->selecting = false;
    }
    Refresh(hwnd, *state, text);
}

void SetSelection(HWND hwnd, int start, int end) {
    EditState& state = States().Get(hwnd);
    const std::u32string text = TextOf(hwnd);
    const int length = static_cast<int>(text.size());
    if (start < 0) {
        state.anchor = state.caret = std::clamp(state.caret, 0, length);
    } else {
        state.anchor = std::min(start, length);
        state.caret = end < 0 ? length : std::min(end, length);
    }
    Refresh(hwnd, state, text);
}

} // namespace

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        States().Reset(hwnd);
        break;
    case WM_DESTROY:
    case WM_NCDESTROY:
        if (GetCaretOwner() == hwnd) {
            DestroyCaret();
        }
        if (message == WM_NCDESTROY) {
            States().Erase(hwnd);
        }
        break;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_SETFOCUS:
        CreateCaret(hwnd, 1, kCellHeight);
        PlaceCaret(hwnd, States().Get(hwnd));
        ShowCaret(hwnd);
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (GetCaretOwner() == hwnd) {
            DestroyCaret();
        }
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        CWnd::FromHandle(hwnd)->Invalidate(FALSE);
        break;
    case WM_KEYDOWN:
        if (OnKey(hwnd, static_cast<UINT>(wParam))) {
            return 0;
        }
        break;
    case WM_CHAR:
        InsertChar(hwnd, static_cast<char32_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnPress(hwnd, GET_X_LPARAM(lParam), (wParam & MK_SHIFT) != 0, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        if (EditState* state = States().Find(hwnd);
            state != nullptr && state->selecting && (wParam & MK_LBUTTON) != 0) {
            state->caret = PositionAt(hwnd, *state, GET_X_LPARAM(lParam));
            Refresh(hwnd, *state, TextOf(hwnd));
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (EditState* state = States().Find(hwnd)) {
            state->selecting = false;
        }
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = ::DefWindowProc(hwnd, message, wParam, lParam);
        EditState& state = States().Get(hwnd);
        state.caret = state.anchor = state.first = 0;
        Refresh(hwnd, state, TextOf(hwnd));
        Changed(hwnd);
        return result;
    }
    case EM_SETSEL:
        SetSelection(hwnd, static_cast<int>(static_cast<LPARAM>(wParam)), static_cast<int>(lParam));
        return 0;
    case EM_GETSEL: {
        const EditState& state = States().Get(hwnd);
        const DWORD from = static_cast<DWORD>(std::min(state.caret, state.anchor));
        const DWORD to = static_cast<DWORD>(std::max(state.caret, state.anchor));
        if (wParam != 0) {
            *reinterpret_cast<DWORD*>(wParam) = from;
        }
        if (lParam != 0) {
            *reinterpret_cast<DWORD*>(lParam) = to;
        }
        return static_cast<LRESULT>(MAKELPARAM(static_cast<int>(from), static_cast<int>(to)));
    }
    case EM_GETCARETINDEX:
        return States().Get(hwnd).caret;
    case EM_LIMITTEXT: {
        const auto limit = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
        States().Get(hwnd).limit = limit == 0 ? 0x7FFFFFFE : limit;
        return 0;
    }
    case EM_GETLIMITTEXT:
        return States().Get(hwnd).limit;
    default:
        break;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}
