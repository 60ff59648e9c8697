#pragma once

// Bitmap 129: the picture on the left of the wizard frame, a terminal (screen
// with a sign-on display, stand and keyboard) drawn in block characters.

#include "platform/CellBitmap.h"
#include "resources/ResourceIds.h"

constexpr UINT kBitmapTerminal = IDB_TERMINAL;
constexpr int kBitmapTerminalCols = 15;
constexpr int kBitmapTerminalRows = 18;

const CellBitmap& TerminalBitmap();
