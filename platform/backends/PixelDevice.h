#pragma once

// A back end that shows windows in pixels rather than character cells offers a
// pixel device: one canvas a top-level window, fonts measured as the toolkit
// renders them, and its own look for the standard controls. The platform draws
// through it whenever the open session's back end has one; nothing here names
// the toolkit, so the platform builds without it.

#include <string_view>

#include "platform/WinTypes.h"

class CFont;
struct ScrollBarState;
struct WindowImpl;
using HWND = WindowImpl*;

struct PixelFontMetrics {
    int height = 0; // ascent plus descent
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// The pixels of one top-level window, counted from its top left. Every
// operation clips to the clip rectangle given, in the same pixels.
class PixelCanvas {
public:
    virtual ~PixelCanvas() = default;
    virtual void Fill(const CRect& rect, const CRect& clip, COLORREF color) = 0;
    // Text with its top left at (x, y); underline is the index of the code
    // point to underline (a mnemonic), or -1.
    virtual void Text(int x, int y, std::string_view text, const CFont* font, COLORREF color,
                      const CRect& clip, int underline = -1) = 0;
    // The pixels from one point up to, not including, the other.
    virtual void Line(CPoint from, CPoint to, COLORREF color, const CRect& clip) = 0;
    // A dotted rectangle that a second call takes away again.
    virtual void FocusRect(const CRect& rect, const CRect& clip) = 0;
};

class PixelDevice {
public:
    virtual ~PixelDevice() = default;
    // The canvas of a top-level window (made on first use, sized to the window).
    virtual PixelCanvas* CanvasFor(HWND topLevel) = 0;
    virtual CSize TextExtent(const CFont* font, std::string_view text) = 0;
    virtual PixelFontMetrics Metrics(const CFont* font) = 0;
    // Dialog base units of the dialog font: the average width of A to Z and a to
    // z, and the font's height.
    virtual CSize BaseUnits() = 0;
    virtual int ScrollBarSize() const = 0;
    // Draws a standard control (button, edit, static, combo box and its list)
    // in place of its own paint handler; false for other classes, which paint
    // themselves through their device contexts.
    virtual bool PaintControl(HWND hwnd) = 0;
    // The code point of an edit control's text that a click at client x puts
    // the caret before, as the device shows the text.
    virtual int EditPositionAt(HWND edit, int x) = 0;
    // Draws a window's scroll bars (in its window rectangle, outside the client area).
    virtual void PaintScrollBars(HWND hwnd) = 0;
    // Draws a scroll bar that a control keeps in its own client area (bar, in
    // client pixels), in the look of the window scroll bars.
    virtual void PaintScrollBar(HWND hwnd, const CRect& bar, const ScrollBarState& state,
                                bool vertical) = 0;
};
