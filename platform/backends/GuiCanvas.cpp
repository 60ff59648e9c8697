/*
 * Draws into one 32-bit software surface, cutting every drawing call to both the caller's clip and
 * the surface before a pixel changes. Fill is the base: outlines, single points, lines and the
 * underline of a label all end in it. Text lends its clip to SDL for the length of one blit, and
 * FocusRect writes pixel memory directly. The surface is null when it could not be made; the
 * visible rectangle is then empty, which stops drawing early.
 */
#include "platform/backends/GuiCanvas.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "platform/Utf8Text.h"

namespace {
// A size below one is raised to one, so a window of no extent still gets a surface. A pixel takes
// four bytes, which the direct reads and writes further down count on with x * 4.
SDL_Surface* MakeSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                          SDL_PIXELFORMAT_ARGB8888);
}

SDL_Rect ToSdl(const CRect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}
} // namespace

GuiCanvas::GuiCanvas(GuiFonts& fonts, int width, int height)
    : m_fonts(fonts), m_pSurface(MakeSurface(width, height)) {}

GuiCanvas::~GuiCanvas() {
    SDL_FreeSurface(m_pSurface);
}

void GuiCanvas::Resize(int width, int height) {
    if (m_pSurface != nullptr && m_pSurface->w == width && m_pSurface->h == height) {
        return;
    }
    SDL_Surface* resized = MakeSurface(width, height);
    // Without a new surface the old one stays at its old size, so a caller can't take the
    // requested size for granted.
    if (resized == nullptr) {
        return;
    }
    if (m_pSurface != nullptr) {
        SDL_BlitSurface(m_pSurface, nullptr, resized, nullptr);
        SDL_FreeSurface(m_pSurface);
    }
    m_pSurface = resized;
}

Uint32 GuiCanvas::Map(COLORREF color) const {
    return SDL_MapRGB(m_pSurface->format, GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF GuiCanvas::PixelAt(int x, int y) const {
    if (m_pSurface == nullptr || x < 0 || y < 0 || x >= m_pSurface->w || y >= m_pSurface->h) {
        return 0;
    }
    Uint32 value = 0;
    std::memcpy(&value,
                static_cast<const Uint8*>(m_pSurface->pixels) + y * m_pSurface->pitch + x * 4,
                sizeof value);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, m_pSurface->format, &r, &g, &b);
    return RGB(r, g, b);
}

bool GuiCanvas::SavePng(const std::string& path, std::string& error) const {
    if (m_pSurface == nullptr) {
        error = "no picture";
        return false;
    }
    if (IMG_SavePNG(m_pSurface, path.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

// An empty result tells the drawing methods to stop, and Map, which needs a surface, is reached
// only past that check.
CRect GuiCanvas::Visible(const CRect& rect, const CRect& clip) const {
    CRect inClip;
    CRect visible;
    if (m_pSurface == nullptr || !inClip.IntersectRect(rect, clip) ||
        !visible.IntersectRect(inClip, Bounds())) {
        return {};
    }
    return visible;
}

void GuiCanvas::Fill(const CRect& rect, const CRect& clip, COLORREF color) {
    const CRect visible = Visible(rect, clip);
    if (visible.IsRectEmpty()) {
        return;
    }
    const SDL_Rect r = ToSdl(visible);
    SDL_FillRect(m_pSurface, &r, Map(color));
}

void GuiCanvas::Frame(const CRect& rect, const CRect& clip, COLORREF color) {
    Fill(CRect(rect.left, rect.top, rect.right, rect.top + 1), clip, color);
    Fill(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), clip, color);
    Fill(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), clip, color);
    Fill(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), clip, color);
}

void GuiCanvas::Text(int x, int y, std::string_view text, const CFont* font, COLORREF color,
                     const CRect& clip, int underline) {
    const CRect visible = Visible(Bounds(), clip);
    TTF_Font* f = m_fonts.Get(font);
    if (visible.IsRectEmpty() || f == nullptr || text.empty()) {
        return;
    }
    // SDL_ttf wants a terminating null, which a string_view doesn't promise.
    const std::string copy(text);
    const SDL_Color c{GetRValue(color), GetGValue(color), GetBValue(color), 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, copy.c_str(), c);
    if (rendered == nullptr) {
        return;
    }
    const SDL_Rect clipRect = ToSdl(visible);
    SDL_SetClipRect(m_pSurface, &clipRect);
    SDL_Rect at{x, y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, m_pSurface, &at);
    // The clip is state of the surface and SDL_FillRect obeys it too, so leaving it set would cut
    // later fills elsewhere.
    SDL_SetClipRect(m_pSurface, nullptr);
    SDL_FreeSurface(rendered);
    if (underline >= 0) {
        const std::u32string chars = DecodeUtf8(copy);
        if (static_cast<size_t>(underline) < chars.size()) {
            // The index counts characters, not bytes. With index 2 in "Save" the line runs from
            // the width of "Sa" to the width of "Sav".
            const auto index = static_cast<size_t>(underline);
            const int left = m_fonts.Extent(font, EncodeUtf8(chars.substr(0, index))).cx;
            const int right = m_fonts.Extent(font, EncodeUtf8(chars.substr(0, index + 1))).cx;
            const int baseline = y + TTF_FontAscent(f) + 1;
            Fill(CRect(x + left, baseline, x + right, baseline + 1), visible, color);
        }
    }
}

void GuiCanvas::Plot(int x, int y, COLORREF color, const CRect& clip) {
    Fill(CRect(x, y, x + 1, y + 1), clip, color);
}

void GuiCanvas::Line(CPoint from, CPoint to, COLORREF color, const CRect& clip) {
    // Bresenham, leaving out the end point.
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    int x = from.x;
    int y = from.y;
    // From (0,0) to (3,1) this plots (0,0), (1,0) and (2,1). Equal ends plot nothing.
    while (x != to.x || y != to.y) {
        Plot(x, y, color, clip);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void GuiCanvas::FocusRect(const CRect& rect, const CRect& clip) {
    const CRect visible = Visible(rect, clip);
    if (visible.IsRectEmpty()) {
        return;
    }
    const auto flip = [this, &visible](int x, int y) {
        if (!visible.PtInRect(CPoint(x, y))) {
            return;
        }
        Uint8* p = static_cast<Uint8*>(m_pSurface->pixels) + y * m_pSurface->pitch + x * 4;
        Uint32 value = 0;
        std::memcpy(&value, p, sizeof value);
        value ^= 0x00FFFFFFu;
        std::memcpy(p, &value, sizeof value);
    };
    // Every other pixel of the outline, as the window system's dotted pen.
    for (int x = rect.left; x < rect.right; x += 2) {
        flip(x, rect.top);
        flip(x, rect.bottom - 1);
    }
    // Starts two below the top and stops before the last row, because the loop above has flipped
    // pixels in those rows and a second flip would undo them.
    for (int y = rect.top + 2; y < rect.bottom - 1; y += 2) {
        flip(rect.left, y);
        flip(rect.right - 1, y);
    }
}
