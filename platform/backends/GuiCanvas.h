#pragma once

// The pixels of one top-level window of the graphical back end: an SDL
// surface in 32-bit colour, drawn with solid fills, one-pixel lines, XOR focus
// rectangles and anti-aliased text blended onto what lies below.

#include <SDL.h>

#include <string>

#include "platform/backends/GuiFonts.h"
#include "platform/backends/PixelDevice.h"

class GuiCanvas : public PixelCanvas {
public:
    GuiCanvas(GuiFonts& fonts, int width, int height);
    ~GuiCanvas() override;
    GuiCanvas(const GuiCanvas&) = delete;
    GuiCanvas& operator=(const GuiCanvas&) = delete;

    bool Ok() const { return m_pSurface != nullptr; }
    int Width() const { return m_pSurface != nullptr ? m_pSurface->w : 0; }
    int Height() const { return m_pSurface != nullptr ? m_pSurface->h : 0; }
    // Keeps the picture where it still fits.
    void Resize(int width, int height);
    SDL_Surface* Surface() const { return m_pSurface; }
    COLORREF PixelAt(int x, int y) const;
    // Writes the picture as a PNG file; false with error set when that fails.
    bool SavePng(const std::string& path, std::string& error) const;

    void Fill(const CRect& rect, const CRect& clip, COLORREF color) override;
    void Text(int x, int y, std::string_view text, const CFont* font, COLORREF color,
              const CRect& clip, int underline = -1) override;
    void Line(CPoint from, CPoint to, COLORREF color, const CRect& clip) override;
    void FocusRect(const CRect& rect, const CRect& clip) override;

    // A rectangle's one-pixel outline.
    void Frame(const CRect& rect, const CRect& clip, COLORREF color);
    // Everything, no clip of its own.
    CRect Bounds() const { return {0, 0, Width(), Height()}; }

private:
    CRect Visible(const CRect& rect, const CRect& clip) const;
    void Plot(int x, int y, COLORREF color, const CRect& clip);
    Uint32 Map(COLORREF color) const;

    GuiFonts& m_fonts;
    SDL_Surface* m_pSurface = nullptr;
};
