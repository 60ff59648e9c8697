/*
 * Keeps the one text caret in a static record and turns its position into a screen cell. Creating
 * fills the record and destroying clears it; the calls in between fail while no window owns it.
 * CaretScreenCell() reads it after dropping an owner that is gone.
 */
#include "platform/Caret.h"

#include "platform/Desktop.h"
#include "platform/backends/Backend.h"

namespace {
struct CaretState {
    HWND owner = nullptr;
    CPoint pos;
    bool shown = false;
};

CaretState& Caret() {
    static CaretState caret;
    return caret;
}

int FloorDiv(int a, int b) {
    // Rounds down, where plain division rounds toward zero: with b = 8, -1 gives -1 and -9 gives
    // -2, not 0 and -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

BOOL CreateCaret(HWND owner, int /*width*/, int /*height*/) {
    if (owner == nullptr) {
        return FALSE;
    }
    Caret() = CaretState{owner, CPoint(), false};
    return TRUE;
}

BOOL DestroyCaret() {
    if (Caret().owner == nullptr) {
        return FALSE;
    }
    Caret() = CaretState{};
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (Caret().owner == nullptr) {
        return FALSE;
    }
    Caret().pos = CPoint(x, y);
    return TRUE;
}

BOOL ShowCaret(HWND owner) {
    // A null owner stands for whichever window has the caret.
    if (Caret().owner == nullptr || (owner != nullptr && owner != Caret().owner)) {
        return FALSE;
    }
    Caret().shown = true;
    return TRUE;
}

BOOL HideCaret(HWND owner) {
    if (Caret().owner == nullptr || (owner != nullptr && owner != Caret().owner)) {
        return FALSE;
    }
    Caret().shown = false;
    return TRUE;
}

HWND GetCaretOwner() {
    // A caret whose owner went away without giving it up goes with it.
    if (Caret().owner != nullptr && !Desktop::Get().IsLive(Caret().owner)) {
        Caret() = CaretState{};
    }
    return Caret().owner;
}

std::optional<CPoint> CaretScreenCell() {
    const CaretState& caret = Caret();
    // GetCaretOwner() may reset the record; caret is a reference, so shown is read after that.
    if (GetCaretOwner() == nullptr || !caret.shown) {
        return std::nullopt;
    }
    const CWnd* owner = CWnd::FromHandle(caret.owner);
    if (owner == nullptr || !owner->IsWindowVisible()) {
        return std::nullopt;
    }
    CPoint point = caret.pos;
    owner->ClientToScreen(&point);
    return CPoint(FloorDiv(point.x, kCellWidth), FloorDiv(point.y, kCellHeight));
}
