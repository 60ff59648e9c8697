#pragma once

// The inside of a device context, shared by its two ways of drawing: into the
// cells of the character-cell back ends (DC.cpp) and onto the canvas of a pixel
// back end (DCPixels.cpp).

#include <vector>

#include "platform/DC.h"
#include "platform/Wnd.h"
#include "platform/backends/Backend.h"

// Where a DC draws: the screen cells of one window's client area, with its
// clip (screen pixels) and the selected objects and colours.
struct CDCState {
    HWND hwnd = nullptr;
    CPoint origin; // screen pixel of client (0, 0)
    CRect clip;    // screen pixels
    CFont* font = nullptr;
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    CPoint position; // client pixels, for MoveTo / LineTo
    // Cells this DC gave text or a text background (ExtTextOut). A cell shows
    // one character, so a line or edge drawn later along its border leaves it
    // standing: a one-pixel line cannot be shown beside the text it borders.
    // One flag a screen cell, row by row (a byte each, cheaper to set than a
    // bit); empty until the first.
    std::vector<char> textCells;
};

// The pixel device of the open session, or null for a cell back end.
PixelDevice* PixelDeviceOf(const CDCState& s);

// CDC's operations on a pixel device.
namespace pixeldc {
CSize TextExtent(const CDCState& s, const CString& text);
void TextMetrics(const CDCState& s, TEXTMETRIC* metrics);
void ExtTextOut(CDCState& s, int x, int y, UINT options, const CRect* rect, const CString& text,
                const int* dx);
int DrawText(CDCState& s, const CString& text, const CRect& rect, UINT format);
void Fill(CDCState& s, const CRect& rect, COLORREF color);
void Line(CDCState& s, CPoint from, CPoint to);
void FocusRect(CDCState& s, const CRect& rect);
void Edge(CDCState& s, const CRect& rect, UINT edge, UINT flags);
} // namespace pixeldc
