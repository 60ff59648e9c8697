#pragma once

// The mouse cursor's shape. The wait cursor shows as a busy mark in the back end.

#include <functional>

enum class Cursor { Arrow, Wait };

// Sets the shape and returns the previous one.
Cursor SetCursor(Cursor cursor);
Cursor GetCursor();
// The back end's hook for showing the shape; an empty function removes it.
void SetCursorObserver(std::function<void(Cursor)> observer);
