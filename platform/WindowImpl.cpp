/*
 * Answers questions about a window's visibility, enabled state and geometry by walking the parent
 * links afresh on each call. Nothing is cached, so a change to an ancestor's rect, style or scroll
 * bars shows at the next query. A window's rect counts from its parent's client origin,
 * ClientInWindow counts from the window's own corner, and the screen methods add these offsets up
 * to the top level.
 */
#include "platform/WindowImpl.h"

#include "platform/Desktop.h"
#include "platform/GdiObjects.h"
#include "platform/backends/Backend.h"

bool WindowImpl::IsVisible() const {
    for (const WindowImpl* w = this; w != nullptr; w = w->parent) {
        if ((w->style & WS_VISIBLE) == 0) {
            return false;
        }
    }
    return true;
}

bool WindowImpl::IsEnabled() const {
    for (const WindowImpl* w = this; w != nullptr; w = w->parent) {
        if ((w->style & WS_DISABLED) != 0) {
            return false;
        }
    }
    return true;
}

// On a cell back end a captioned window 10 cells wide and 5 high has a client area of 8 by 3 cells
// starting at cell (1, 1); a shown vertical bar leaves 7 by 3.
CRect WindowImpl::ClientInWindow() const {
    CRect client(0, 0, rect.Width(), rect.Height());
    // A pixel back end's top-level windows wear the window manager's frame
    // outside them, and its scroll bars have a size of their own.
    const PixelDevice* pixels = Desktop::Get().Pixels();
    const int barWidth = pixels != nullptr ? pixels->ScrollBarSize() : kCellWidth;
    const int barHeight = pixels != nullptr ? pixels->ScrollBarSize() : kCellHeight;
    if (HasCaption() && pixels == nullptr) {
        // A caption row on top, a border cell column left and right and a cell row below.
        client.left += kCellWidth;
        client.right -= kCellWidth;
        client.top += kCellHeight;
        client.bottom -= kCellHeight;
    }
    if (vscroll.Shown()) {
        client.right -= barWidth;
    }
    if (hscroll.Shown()) {
        client.bottom -= barHeight;
    }
    // A window smaller than its frame and bars gets an empty client area, not a negative size.
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    return client;
}

CSize WindowImpl::ClientSize() const {
    return ClientInWindow().Size();
}

CPoint WindowImpl::WindowScreenOrigin() const {
    if (parent == nullptr) {
        return rect.TopLeft();
    }
    // This and ClientScreenOrigin call each other up the parent chain until a top-level window,
    // whose rect is already in screen pixels.
    const CPoint origin = parent->ClientScreenOrigin();
    return {origin.x + rect.left, origin.y + rect.top};
}

CPoint WindowImpl::ClientScreenOrigin() const {
    const CPoint origin = WindowScreenOrigin();
    const CRect client = ClientInWindow();
    return {origin.x + client.left, origin.y + client.top};
}

CRect WindowImpl::WindowScreenRect() const {
    return {WindowScreenOrigin(), rect.Size()};
}

CRect WindowImpl::ClientScreenRect() const {
    return {ClientScreenOrigin(), ClientSize()};
}

CRect WindowImpl::VisibleClientScreenRect() const {
    CRect visible = ClientScreenRect();
    // Only ancestors clip; siblings lying on top are not subtracted.
    for (const WindowImpl* w = parent; w != nullptr; w = w->parent) {
        CRect clipped;
        if (!clipped.IntersectRect(visible, w->ClientScreenRect())) {
            return {};
        }
        visible = clipped;
    }
    return visible;
}

bool WindowImpl::IsDescendantOf(const WindowImpl* ancestor) const {
    for (const WindowImpl* w = parent; w != nullptr; w = w->parent) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

WindowImpl* WindowImpl::TopLevel() {
    WindowImpl* w = this;
    while (w->parent != nullptr) {
        w = w->parent;
    }
    return w;
}
