/*
 * Keeps one cursor shape for the whole program and reports every SetCursor call to an optional
 * observer, even when the shape is unchanged.
 */
#include "platform/Cursor.h"

namespace {

Cursor g_cursor = Cursor::Arrow;

std::function<void(Cursor)>& Observer() {
    static std::function<void(Cursor)> observer;
    return observer;
}

} // namespace

Cursor SetCursor(Cursor cursor) {
    const Cursor previous = g_cursor;
    // Stored before the observer runs, so GetCursor already agrees there.
    g_cursor = cursor;
    if (const auto& observer = Observer()) {
        observer(cursor);
    }
    return previous;
}

Cursor GetCursor() {
    return g_cursor;
}

void SetCursorObserver(std::function<void(Cursor)> observer) {
    Observer() = std::move(observer);
}
