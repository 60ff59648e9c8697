#pragma once

// The fonts of the graphical back end: every face the templates and controls
// name is shown with a DejaVu face from Debian's fonts-dejavu-core (fixed-pitch
// faces with DejaVu Sans Mono, all others with DejaVu Sans), at the point size
// asked for, anti-aliased, at the screen's pixel density.

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/backends/PixelDevice.h"

class GuiFonts {
public:
    // scale: device pixels per 96-dpi pixel (2 on a high-density screen).
    explicit GuiFonts(double scale);
    ~GuiFonts();
    GuiFonts(const GuiFonts&) = delete;
    GuiFonts& operator=(const GuiFonts&) = delete;

    // Null when no font file could be opened (error says which).
    TTF_Font* Get(const CFont* font);
    const std::string& Error() const { return m_strError; }

    CSize Extent(const CFont* font, std::string_view text);
    PixelFontMetrics Metrics(const CFont* font);
    // The dialog font's base units: average width of A to Z and a to z
    // (rounded), and its height.
    CSize BaseUnits(const CFont* dialogFont);

    // The point size, in tenths, that a font of the given size is shown at.
    static int ShownPointTenths(const CFont* font);
    static std::string FileFor(const CFont* font);

private:
    double m_scale;
    bool m_bInitialised = false;
    std::map<std::tuple<std::string, int>, TTF_Font*> m_fonts; // (file, tenths)
    std::string m_strError;
};
