#pragma once

// Maps the colours the windows draw with onto the colours a terminal offers:
// the 240 fixed colours of a 256-colour terminal (its first 16 follow the
// user's theme, so they are left out), or the 16 or 8 basic colours.

#include "platform/WinTypes.h"

// The terminal colour nearest to rgb among the first `colors` ones (8, 16 or
// 256); for a grey, the nearest grey.
int NearestTerminalColor(COLORREF rgb, int colors);

// The terminal colour for text of colour fg on background bg: the nearest one,
// or, when that would vanish into the background's, black or white, whichever
// stands out.
int TextTerminalColor(COLORREF fg, COLORREF bg, int colors);

// True for colours darker than the middle grey (what a terminal without colours reverses).
bool IsDarkColor(COLORREF rgb);
