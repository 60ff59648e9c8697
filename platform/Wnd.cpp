/*
 * Implements CWnd as a light object around a window handle: style, text, geometry and scroll state
 * live in the WindowImpl behind m_hWnd, which the desktop owns. A sent message travels through
 * wintree::Send to WindowProc, which unpacks it and calls an On... handler; the base handlers pass
 * it on through Default to the class procedure. Handlers may destroy the window, so methods test
 * that it is live before they touch it, and again after sending when they go on using it.
 */
#include "platform/Wnd.h"

#include <algorithm>
#include <cmath>

#include "platform/DC.h"
#include "platform/Desktop.h"
#include "platform/DialogManager.h"
#include "platform/WindowImpl.h"

namespace {
// A handle is a plain pointer that can outlive its window, so it is looked up with the desktop
// before it is followed.
bool Live(HWND hwnd) {
    return Desktop::Get().IsLive(hwnd);
}

// Null for SB_BOTH and unknown values; callers have to test for it.
ScrollBarState* BarOf(HWND hwnd, int bar) {
    if (bar == SB_HORZ) {
        return &hwnd->hscroll;
    }
    if (bar == SB_VERT) {
        return &hwnd->vscroll;
    }
    return nullptr;
}

// The siblings list a window sits in: its parent's children, or the top-level windows.
std::vector<HWND>& Siblings(HWND hwnd) {
    return hwnd->parent != nullptr ? hwnd->parent->children : Desktop::Get().TopLevels();
}

// Rounds to the nearest multiple, halves away from zero: with step 8, 12 becomes 16 and -12
// becomes -16.
int RoundToStep(int value, int step) {
    return static_cast<int>(std::lround(static_cast<double>(value) / step)) * step;
}
} // namespace

CWnd::CWnd() = default;

// A window the object created dies with it; a subclassed one is only let go and carries on with
// its class procedure. Overrides in derived classes no longer run at this point, so WM_DESTROY
// sent from here reaches CWnd's own handlers.
CWnd::~CWnd() {
    if (Live(m_hWnd) && m_hWnd->attached == this) {
        if (m_bOwnsWindow) {
            wintree::Destroy(m_hWnd);
        } else {
            wintree::Detach(this);
        }
    }
}

// The hook for derived classes to change the class, style or position before creation; FALSE
// cancels it.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& /*cs*/) {
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const CRect& rect, CWnd* parent, UINT id) {
    // An object stands for one window at a time, so one that already has a handle is refused.
    if (m_hWnd != nullptr || className == nullptr) {
        return FALSE;
    }
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName != nullptr ? windowName : "";
    cs.style = style;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.pParent = parent;
    cs.id = id;
    if (!PreCreateWindow(cs)) {
        return FALSE;
    }
    // Create sets m_hWnd through Attach before WM_CREATE is sent, so handlers can already use the
    // window. A failed creation runs PostNcDestroy, which may delete this object, so no member is
    // read afterwards.
    return wintree::Create(cs, this) != nullptr;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const CRect& rect,
                  CWnd* parent, UINT id) {
    // WS_CHILD is forced, so creation fails without a live parent; top-level windows go through
    // CreateEx.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow() {
    if (!Live(m_hWnd)) {
        return FALSE;
    }
    // PostNcDestroy may delete this object during the call, so no member may be used after it.
    wintree::Destroy(m_hWnd);
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // The link is one to one: both the object and the window must be unattached.
    if (m_hWnd != nullptr || !Live(hWnd) || hWnd->attached != nullptr) {
        return FALSE;
    }
    // Not owning the window means the destructor detaches from it and does not destroy it.
    wintree::Attach(hWnd, this, false);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    CWnd* item = parent != nullptr ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return item != nullptr && SubclassWindow(item->m_hWnd);
}

HWND CWnd::UnsubclassWindow() {
    // Saved first because Detach clears m_hWnd, and the caller gets the handle back.
    HWND hwnd = m_hWnd;
    if (Live(hwnd) && hwnd->attached == this) {
        wintree::Detach(this);
    }
    return hwnd;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!Live(hWnd)) {
        return nullptr;
    }
    return hWnd->attached != nullptr ? hWnd->attached : wintree::StandIn(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return Live(hWnd) ? hWnd->attached : nullptr;
}

CWnd* CWnd::GetParent() const {
    if (!Live(m_hWnd)) {
        return nullptr;
    }
    // A top-level window answers its owner here, so a dialog's parent is the window it was opened
    // for; without an owner the result is null.
    return FromHandle(m_hWnd->parent != nullptr ? m_hWnd->parent : m_hWnd->owner);
}

CWnd* CWnd::GetDlgItem(int id) const {
    if (!Live(m_hWnd)) {
        return nullptr;
    }
    // Looks at direct children only and takes the first match, so with duplicate ids the one
    // earlier in the list wins.
    for (HWND child : m_hWnd->children) {
        if (static_cast<int>(child->id) == id) {
            return FromHandle(child);
        }
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const {
    return Live(m_hWnd) ? static_cast<int>(m_hWnd->id) : 0;
}

CWnd* CWnd::GetWindow(UINT cmd) const {
    if (!Live(m_hWnd)) {
        return nullptr;
    }
    // Child and owner are answered before the search, since they need no place among the siblings.
    if (cmd == GW_CHILD) {
        return m_hWnd->children.empty() ? nullptr : FromHandle(m_hWnd->children.front());
    }
    if (cmd == GW_OWNER) {
        return FromHandle(m_hWnd->owner);
    }
    // Neighbours follow the list's order, bottom to top: GW_HWNDFIRST is the lowest sibling and
    // GW_HWNDNEXT the one just above. SetWindowPos can reorder the list.
    const std::vector<HWND>& siblings = Siblings(m_hWnd);
    const auto it = std::find(siblings.begin(), siblings.end(), m_hWnd);
    if (it == siblings.end()) {
        return nullptr;
    }
    switch (cmd) {
    case GW_HWNDFIRST:
        return FromHandle(siblings.front());
    case GW_HWNDLAST:
        return FromHandle(siblings.back());
    case GW_HWNDNEXT:
        return std::next(it) == siblings.end() ? nullptr : FromHandle(*std::next(it));
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : FromHandle(*std::prev(it));
    default:
        return nullptr;
    }
}

// The top-level window that holds this one (owners are not followed, so a
// control of a modal dialog finds its dialog).
CWnd* CWnd::GetTopLevelParent() const {
    return Live(m_hWnd) ? FromHandle(m_hWnd->TopLevel()) : nullptr;
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
    // Only parent links count, so an owned dialog is not a child of its owner, nor is a window a
    // child of itself.
    return wnd != nullptr && Live(m_hWnd) && Live(wnd->m_hWnd) &&
           wnd->m_hWnd->IsDescendantOf(m_hWnd);
}

CString CWnd::GetClassName() const {
    return Live(m_hWnd) ? m_hWnd->className : CString();
}

CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(Desktop::Get().DesktopWindow());
}

void CWnd::SetWindowText(const CString& text) {
    // The message is handled before this returns, so the pointer to the caller's text need only
    // last for the call.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

CString CWnd::GetWindowText() const {
    if (!Live(m_hWnd)) {
        return {};
    }
    // Reading the text is a message to the window, as a window class may keep
    // its text its own way; the window, not this object, answers it.
    const auto length =
        static_cast<size_t>(std::max<LRESULT>(0, ::SendMessage(m_hWnd, WM_GETTEXTLENGTH)));
    // One byte more than the text, for the terminating null. If the window answers 3 to both
    // messages, the buffer holds 4 bytes and is then cut to 3.
    std::string buffer(length + 1, '\0');
    const auto copied = static_cast<size_t>(
        std::max<LRESULT>(0, ::SendMessage(m_hWnd, WM_GETTEXT, buffer.size(),
                                           reinterpret_cast<LPARAM>(buffer.data()))));
    // The smaller count wins, so neither the terminator nor a larger answer ends up in the string.
    buffer.resize(std::min(copied, length));
    return buffer;
}

int CWnd::GetWindowTextLength() const {
    return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH));
}

void CWnd::SetDlgItemText(int id, const CString& text) {
    if (CWnd* item = GetDlgItem(id)) {
        item->SetWindowText(text);
    }
}

CString CWnd::GetDlgItemText(int id) const {
    CWnd* item = GetDlgItem(id);
    return item != nullptr ? item->GetWindowText() : CString();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

CFont* CWnd::GetFont() const {
    return reinterpret_cast<CFont*>(::SendMessage(m_hWnd, WM_GETFONT));
}

DWORD CWnd::GetStyle() const {
    return Live(m_hWnd) ? m_hWnd->style : 0;
}

DWORD CWnd::GetExStyle() const {
    return Live(m_hWnd) ? m_hWnd->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT /*swpFlags*/) {
    if (!Live(m_hWnd)) {
        return FALSE;
    }
    // Bits are removed before others are added, so a bit named in both arguments ends up set.
    const DWORD style = (m_hWnd->style & ~remove) | add;
    // FALSE here means that nothing changed, not that the call failed.
    if (style == m_hWnd->style) {
        return FALSE;
    }
    wintree::SetStyle(m_hWnd, style);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT /*swpFlags*/) {
    if (!Live(m_hWnd)) {
        return FALSE;
    }
    const DWORD exStyle = (m_hWnd->exStyle & ~remove) | add;
    if (exStyle == m_hWnd->exStyle) {
        return FALSE;
    }
    // Stored without size or layout messages, as the client area does not depend on the extended
    // style.
    m_hWnd->exStyle = exStyle;
    return TRUE;
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (rect != nullptr) {
        *rect = Live(m_hWnd) ? m_hWnd->WindowScreenRect() : CRect();
    }
}

void CWnd::GetClientRect(CRect* rect) const {
    if (rect != nullptr) {
        *rect = Live(m_hWnd) ? CRect(CPoint(0, 0), m_hWnd->ClientSize()) : CRect();
    }
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    if (Live(m_hWnd)) {
        // Position and size count from the parent's client area, or from the screen for a
        // top-level window. A negative width or height becomes zero in SetRect.
        wintree::SetRect(m_hWnd, CRect(x, y, x + width, y + height), repaint != FALSE);
    }
}

void CWnd::MoveWindow(const CRect& rect, BOOL repaint) {
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!Live(m_hWnd)) {
        return FALSE;
    }
    // Starts from the present rectangle and replaces only the parts asked for: (10, 10)-(50, 30)
    // moved to (20, 20) with SWP_NOSIZE becomes (20, 20)-(60, 40).
    CRect rect = m_hWnd->rect;
    if ((flags & SWP_NOMOVE) == 0) {
        rect = CRect(CPoint(x, y), rect.Size());
    }
    if ((flags & SWP_NOSIZE) == 0) {
        rect = CRect(rect.TopLeft(), CSize(cx, cy));
    }
    if ((flags & SWP_NOZORDER) == 0) {
        // Null puts the window on top; otherwise it goes right behind insertAfter.
        std::vector<HWND>& siblings = Siblings(m_hWnd);
        // Taken out before the search, so naming the window itself finds nothing and puts it on
        // top, as does a window that is not a sibling.
        std::erase(siblings, m_hWnd);
        auto at = siblings.end();
        if (insertAfter != nullptr && Live(insertAfter->m_hWnd)) {
            at = std::find(siblings.begin(), siblings.end(), insertAfter->m_hWnd);
        }
        // The list runs bottom to top, so inserting before insertAfter places the window right
        // beneath it: with A, B, C, putting C behind A gives C, A, B. For child windows this also
        // changes the tab order.
        siblings.insert(at, m_hWnd);
        Desktop::Get().LayoutChanged();
        Desktop::Get().ScreenDirty();
    }
    // An unchanged rectangle is skipped, which spares the repaint as well as the messages.
    if (rect != m_hWnd->rect) {
        wintree::SetRect(m_hWnd, rect, (flags & SWP_NOREDRAW) == 0);
    }
    if ((flags & SWP_SHOWWINDOW) != 0) {
        // Showing or hiding comes last, so handlers of WM_SHOWWINDOW find the new position.
        // ShowWindow tests the handle again, since moving may have destroyed the window.
        ShowWindow(SW_SHOWNA);
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CWnd::ClientToScreen(CPoint* point) const {
    if (point != nullptr && Live(m_hWnd)) {
        // The offset is that of the client area, which a caption and border move away from the
        // window's own corner.
        const CPoint origin = m_hWnd->ClientScreenOrigin();
        point->x += origin.x;
        point->y += origin.y;
    }
}

void CWnd::ClientToScreen(CRect* rect) const {
    if (rect != nullptr && Live(m_hWnd)) {
        const CPoint origin = m_hWnd->ClientScreenOrigin();
        rect->OffsetRect(origin.x, origin.y);
    }
}

void CWnd::ScreenToClient(CPoint* point) const {
    if (point != nullptr && Live(m_hWnd)) {
        const CPoint origin = m_hWnd->ClientScreenOrigin();
        point->x -= origin.x;
        point->y -= origin.y;
    }
}

void CWnd::ScreenToClient(CRect* rect) const {
    if (rect != nullptr && Live(m_hWnd)) {
        const CPoint origin = m_hWnd->ClientScreenOrigin();
        rect->OffsetRect(-origin.x, -origin.y);
    }
}

// Centred on the given window (or the owner, or the screen), on whole cells.
void CWnd::CenterWindow(CWnd* alternateOwner) {
    if (!Live(m_hWnd)) {
        return;
    }
    HWND desktop = Desktop::Get().DesktopWindow();
    HWND reference =
        alternateOwner != nullptr && Live(alternateOwner->m_hWnd)
            ? alternateOwner->m_hWnd
            : (m_hWnd->parent != nullptr ? m_hWnd->parent
                                         : (m_hWnd->owner != nullptr ? m_hWnd->owner : desktop));
    // A parent is measured by its client area, where the window has to fit; an owner or the
    // desktop by its whole rectangle.
    CRect area =
        reference == m_hWnd->parent ? reference->ClientScreenRect() : reference->WindowScreenRect();
    const CSize size = m_hWnd->rect.Size();
    // A window larger than the area gets a start left of or above it; for top-level windows this
    // is corrected below.
    CPoint screen(area.left + (area.Width() - size.cx) / 2,
                  area.top + (area.Height() - size.cy) / 2);
    // Whole cells on a character-cell back end, whole pixels on a pixel one.
    const bool pixels = Desktop::Get().Pixels() != nullptr;
    const int stepX = pixels ? 1 : kCellWidth;
    const int stepY = pixels ? 1 : kCellHeight;
    // With a step of 8, a window 40 wide in an area 100 wide starting at 0 goes from 30 to 32.
    screen.x = RoundToStep(screen.x, stepX);
    screen.y = RoundToStep(screen.y, stepY);
    if (m_hWnd->parent == nullptr) {
        // A top-level window stays on the screen where it fits.
        const CRect desk = desktop->rect;
        // The right limit is rounded down to a whole step: a screen 640 wide, a window 100 wide
        // and a step of 8 give 536. Taking the maximum with 0 last keeps the left edge on the
        // screen when the window is wider than it.
        screen.x = std::max(0, std::min(screen.x, (desk.right - size.cx) / stepX * stepX));
        screen.y = std::max(0, std::min(screen.y, (desk.bottom - size.cy) / stepY * stepY));
    }
    CPoint position = screen;
    if (m_hWnd->parent != nullptr) {
        // The centring was done in screen pixels, but a child's rect is stored relative to its
        // parent's client area.
        const CPoint origin = m_hWnd->parent->ClientScreenOrigin();
        position = CPoint(screen.x - origin.x, screen.y - origin.y);
    }
    wintree::SetRect(m_hWnd, CRect(position, size), true);
}

BOOL CWnd::ShowWindow(int cmdShow) {
    if (!Live(m_hWnd)) {
        return FALSE;
    }
    // Only the window's own bit counts here, while IsWindowVisible also asks the ancestors. The
    // old state is the return value, not success or failure.
    const bool wasVisible = (m_hWnd->style & WS_VISIBLE) != 0;
    const bool show = cmdShow != SW_HIDE;
    if (show == wasVisible) {
        return wasVisible;
    }
    // Sent before the style changes, so the handler still finds the old state.
    SendMessage(WM_SHOWWINDOW, show, 0);
    if (!Live(m_hWnd)) {
        return wasVisible;
    }
    // The style is read again here because the handler may have changed other bits.
    wintree::SetStyle(m_hWnd, show ? (m_hWnd->style | WS_VISIBLE) : (m_hWnd->style & ~WS_VISIBLE));
    if (show) {
        wintree::Invalidate(m_hWnd, nullptr, true);
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return Live(m_hWnd) && m_hWnd->IsVisible();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!Live(m_hWnd)) {
        return FALSE;
    }
    const bool wasDisabled = (m_hWnd->style & WS_DISABLED) != 0;
    // Equal means that the window is already in the requested state: enabling an enabled window
    // compares false with false, and no message is sent.
    if (wasDisabled == !enable) {
        return wasDisabled;
    }
    // Set directly, since this bit does not change the client size. It comes before the focus
    // change and WM_ENABLE, so handlers already see the new state.
    m_hWnd->style = enable ? (m_hWnd->style & ~WS_DISABLED) : (m_hWnd->style | WS_DISABLED);
    if (!enable) {
        // A disabled window loses the keyboard focus.
        HWND focus = Desktop::Get().Focus();
        // The focus may sit on a descendant, which counts as disabled as soon as this window is.
        if (focus != nullptr && (focus == m_hWnd || focus->IsDescendantOf(m_hWnd))) {
            Desktop::Get().SetFocus(nullptr);
        }
    }
    SendMessage(WM_ENABLE, enable, 0);
    if (Live(m_hWnd)) {
        wintree::Invalidate(m_hWnd, nullptr, true);
    }
    // The result is the previous state: TRUE when the window was disabled before.
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return Live(m_hWnd) && m_hWnd->IsEnabled();
}

CWnd* CWnd::SetFocus() {
    if (!Live(m_hWnd)) {
        return nullptr;
    }
    return FromHandle(Desktop::Get().SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus() {
    return FromHandle(Desktop::Get().Focus());
}

void CWnd::Invalidate(BOOL erase) {
    InvalidateRect(nullptr, erase);
}

void CWnd::InvalidateRect(const CRect* rect, BOOL erase) {
    if (Live(m_hWnd)) {
        wintree::Invalidate(m_hWnd, rect, erase != FALSE);
    }
}

// Only reports the region and leaves it pending. With a null rect the answer still tells whether
// there is something to paint.
BOOL CWnd::GetUpdateRect(CRect* rect, BOOL /*erase*/) {
    if (!Live(m_hWnd)) {
        return FALSE;
    }
    if (rect != nullptr) {
        *rect = m_hWnd->update;
    }
    return !m_hWnd->update.IsRectEmpty();
}

void CWnd::UpdateWindow() {
    // Sends WM_PAINT at once when an update is pending. A window under a hidden ancestor is
    // skipped and keeps its update region.
    if (Live(m_hWnd) && m_hWnd->IsVisible() && !m_hWnd->update.IsRectEmpty()) {
        SendMessage(WM_PAINT);
    }
}

BOOL CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
    if (!Live(m_hWnd)) {
        return FALSE;
    }
    if (bar == SB_BOTH) {
        // The horizontal bar goes first; its WM_SIZE may destroy the window, in which case the
        // second call returns FALSE.
        return SetScrollRange(SB_HORZ, minPos, maxPos, redraw) &&
               SetScrollRange(SB_VERT, minPos, maxPos, redraw);
    }
    ScrollBarState* state = BarOf(m_hWnd, bar);
    if (state == nullptr) {
        return FALSE;
    }
    // Must be taken before the range changes, because ClientSize depends on which bars are shown.
    const CSize before = m_hWnd->ClientSize();
    state->minPos = minPos;
    state->maxPos = maxPos;
    // The position is pulled into the new range: 50 becomes 20 when the range shrinks to 0 to 20.
    // std::clamp needs the minimum not to exceed the maximum, which Shown guarantees; an empty
    // range resets the position to minPos.
    state->pos = state->Shown() ? std::clamp(state->pos, minPos, maxPos) : minPos;
    // The style bit follows the bar, as the window system keeps it.
    const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // Written directly because wintree::SetStyle would measure the client area only now, after the
    // range has changed, and so miss the change of size.
    m_hWnd->style = state->Shown() ? (m_hWnd->style | bit) : (m_hWnd->style & ~bit);
    Desktop::Get().LayoutChanged();
    Desktop::Get().ScreenDirty();
    // True only when the bar appears or disappears; going from 0 to 10 to 0 to 20 keeps the size.
    // A WM_SIZE handler may therefore set the range again, and the nesting stops once the bar
    // stays as it is.
    if (m_hWnd->ClientSize() != before) {
        const CSize after = m_hWnd->ClientSize();
        SendMessage(WM_SIZE, 0, MAKELPARAM(after.cx, after.cy));
        if (Live(m_hWnd)) {
            wintree::Invalidate(m_hWnd, nullptr, true);
        }
    }
    return TRUE;
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const {
    // A dead window or an unknown bar answers 0 for both ends, and either output may be null.
    const ScrollBarState* state = Live(m_hWnd) ? BarOf(m_hWnd, bar) : nullptr;
    if (minPos != nullptr) {
        *minPos = state != nullptr ? state->minPos : 0;
    }
    if (maxPos != nullptr) {
        *maxPos = state != nullptr ? state->maxPos : 0;
    }
}

int CWnd::SetScrollPos(int bar, int pos, BOOL /*redraw*/) {
    ScrollBarState* state = Live(m_hWnd) ? BarOf(m_hWnd, bar) : nullptr;
    if (state == nullptr) {
        return 0;
    }
    const int previous = state->pos;
    // Clamped to the range: 25 in a range of 0 to 20 is stored as 20, and a hidden bar rests at
    // its minimum. No scroll message is sent, so a scroll handler can call this without starting
    // another scroll.
    state->pos = state->Shown() ? std::clamp(pos, state->minPos, state->maxPos) : state->minPos;
    Desktop::Get().ScreenDirty();
    return previous;
}

int CWnd::GetScrollPos(int bar) const {
    const ScrollBarState* state = Live(m_hWnd) ? BarOf(m_hWnd, bar) : nullptr;
    return state != nullptr ? state->pos : 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before this returns; a dead handle gives 0.
    return wintree::Send(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

const MSG* CWnd::GetCurrentMessage() const {
    // Null while no message is being handled, and inside nested messages the innermost one.
    return m_pCurrentMsg;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
    if (!Live(m_hWnd)) {
        return nullptr;
    }
    return FromHandle(
        dlgmgr::NextTabItem(m_hWnd, control != nullptr ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
    if (!Live(m_hWnd)) {
        return nullptr;
    }
    return FromHandle(
        dlgmgr::NextGroupItem(m_hWnd, control != nullptr ? control->m_hWnd : nullptr, previous));
}

void CWnd::CheckDlgButton(int id, UINT check) {
    // An id without a control is ignored.
    SendDlgItemMessage(id, BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    CWnd* item = GetDlgItem(id);
    return item != nullptr ? static_cast<UINT>(item->SendMessage(BM_GETCHECK)) : 0;
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    // The ids of a group must run in sequence: with 10 to 12 and checkId 11, 10 and 12 are cleared
    // and 11 is checked. A checkId outside the range clears the whole group.
    for (int id = firstId; id <= lastId; ++id) {
        SendDlgItemMessage(id, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED);
    }
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* item = GetDlgItem(id);
    return item != nullptr ? item->SendMessage(message, wParam, lParam) : 0;
}

BOOL CWnd::PreTranslateMessage(MSG* /*msg*/) {
    return FALSE;
}

// Splits wParam and lParam into the typed arguments of the handlers. Handlers without a result
// answer 0 here, whatever the class procedure returned through Default; the others pass their own
// result back to the sender.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Unsigned halves, as suits sizes, repeat counts and key flags.
    const auto lo = static_cast<UINT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    const auto hi = static_cast<UINT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    switch (message) {
    case WM_COMMAND:
        // TRUE from OnCommand ends the processing; otherwise the class procedure still gets the
        // command.
        if (OnCommand(wParam, lParam)) {
            return 0;
        }
        return Default();
    case WM_CREATE:
        // -1 makes wintree::Create destroy the new window and answer null.
        return OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), static_cast<int>(lo), static_cast<int>(hi));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), lo, hi);
        return 0;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), lo, hi);
        return 0;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), lo, hi);
        return 0;
    case WM_LBUTTONDOWN:
        // Coordinates are taken as signed words, so a point left of or above the client area stays
        // negative.
        OnLButtonDown(static_cast<UINT>(wParam),
                      CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_SETFOCUS:
        // The other window may be null or already gone; the handler then receives a null pointer.
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_HSCROLL:
        // The bar pointer is null when the message comes from the window's own scroll bars.
        OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(lParam));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(lParam));
        return 0;
    case WM_GETDLGCODE:
        return OnGetDlgCode();
    case WM_CLOSE:
        OnClose();
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Live(m_hWnd)) {
        return 0;
    }
    // Calls the class procedure directly. SendMessage would lead back to WindowProc and never end.
    return m_hWnd->proc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Passes on the message as it was received, so changing a handler's own parameters has no
    // effect on the default processing. To pass on other values, call DefWindowProc.
    const MSG* msg = m_pCurrentMsg;
    // Called outside message handling there is nothing to pass on, and the answer is 0.
    if (msg == nullptr) {
        return 0;
    }
    return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

// FALSE means not handled and lets WindowProc go on to the class procedure.
BOOL CWnd::OnCommand(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return FALSE;
}
// This and the handlers below hand the message to the class procedure. An override that still
// wants the class's own behaviour must call the base method or Default.
int CWnd::OnCreate(CREATESTRUCT* /*cs*/) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC* /*dc*/) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {
    Default();
}
void CWnd::OnKeyDown(UINT /*vk*/, UINT /*repeat*/, UINT /*flags*/) {
    Default();
}
void CWnd::OnKeyUp(UINT /*vk*/, UINT /*repeat*/, UINT /*flags*/) {
    Default();
}
void CWnd::OnChar(UINT /*ch*/, UINT /*repeat*/, UINT /*flags*/) {
    Default();
}
void CWnd::OnLButtonDown(UINT /*flags*/, CPoint /*point*/) {
    Default();
}
void CWnd::OnSetFocus(CWnd* /*oldWnd*/) {
    Default();
}
void CWnd::OnKillFocus(CWnd* /*newWnd*/) {
    Default();
}
void CWnd::OnHScroll(UINT /*code*/, UINT /*pos*/, CScrollBar* /*bar*/) {
    Default();
}
void CWnd::OnVScroll(UINT /*code*/, UINT /*pos*/, CScrollBar* /*bar*/) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    return static_cast<UINT>(Default());
}
void CWnd::OnClose() {
    Default();
}
// Called by wintree::Destroy as the last use of the object, already detached from its window, so
// an override may delete the object.
void CWnd::PostNcDestroy() {}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return wintree::Send(hWnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Live(hWnd)) {
        return FALSE;
    }
    // The message waits in the desktop's queue, so anything that wParam or lParam points to must
    // still exist when it is handled, unlike with SendMessage.
    Desktop::Get().Queue().Post({hWnd, message, wParam, lParam});
    return TRUE;
}

// Knows only Shift, Control and Alt, from the desktop's record of modifiers; other keys answer 0.
short GetKeyState(int vk) {
    const KeyModifiers& keys = Desktop::Get().Modifiers();
    const bool down = (vk == static_cast<int>(VK_SHIFT) && keys.shift) ||
                      (vk == static_cast<int>(VK_CONTROL) && keys.ctrl) ||
                      (vk == static_cast<int>(VK_MENU) && keys.alt);
    // -32768 sets just the top bit of the short, so callers can test for a negative value.
    return down ? static_cast<short>(-32768) : 0;
}
