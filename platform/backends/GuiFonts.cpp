/*
 * Turns a requested font into an open DejaVu font and measures text with it. Extent, Metrics and
 * BaseUnits reach their font through Get, which opens each pair of file and size once and keeps it
 * until the destructor. When no font can be had, Get returns null and the measurements fall back
 * to empty results, with the reason left in m_strError.
 */
#include "platform/backends/GuiFonts.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>

#include "platform/GdiObjects.h"

namespace {
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr int kScreenDpi = 96;
constexpr int kDefaultPointTenths = 80;

bool IsFixedPitchFace(const CString& face) {
    static const char* const kFixed[] = {"Courier",  "Courier New", "Lucida Console",  "Consolas",
                                         "Fixedsys", "Terminal",    "DejaVu Sans Mono"};
    // The whole name must match, in any case: "courier new" counts as fixed pitch, "Courier New
    // Bold" does not.
    for (const char* name : kFixed) {
        if (strcasecmp(face.c_str(), name) == 0) {
            return true;
        }
    }
    return false;
}
} // namespace

GuiFonts::GuiFonts(double scale) : m_scale(scale > 0 ? scale : 1.0) {
    // The font renderer counts its starts and stops: each set of fonts starts
    // it once and stops it once, so one going leaves the others working.
    if (TTF_Init() != 0) {
        m_strError = std::string("The font renderer could not start: ") + TTF_GetError();
        return;
    }
    m_bInitialised = true;
}

GuiFonts::~GuiFonts() {
    // Fonts must be closed before TTF_Quit, which may shut the renderer down.
    for (auto& [key, font] : m_fonts) {
        TTF_CloseFont(font);
    }
    if (m_bInitialised) {
        TTF_Quit();
    }
}

int GuiFonts::ShownPointTenths(const CFont* font) {
    const int tenths = font != nullptr ? font->PointSizeTenths() : 0;
    // A null font, or a size of zero or less, is shown at 8 points.
    return tenths > 0 ? tenths : kDefaultPointTenths;
}

std::string GuiFonts::FileFor(const CFont* font) {
    const bool fixed = font != nullptr && IsFixedPitchFace(font->FaceName());
    const bool bold = font != nullptr && font->IsBold();
    std::string name = fixed ? "DejaVuSansMono" : "DejaVuSans";
    name += bold ? "-Bold.ttf" : ".ttf";
    return kFontFolder + name;
}

TTF_Font* GuiFonts::Get(const CFont* font) {
    if (!m_bInitialised) {
        return nullptr;
    }
    const std::string file = FileFor(font);
    const int tenths = ShownPointTenths(font);
    // The key holds the file, not the face, so two faces shown with the same file and size share
    // one open font.
    const auto key = std::make_tuple(file, tenths);
    if (const auto it = m_fonts.find(key); it != m_fonts.end()) {
        return it->second;
    }
    // Whole points at a density scaled from 96 dpi keep fractional sizes exact.
    const auto dpi = static_cast<unsigned>(std::lround(kScreenDpi * m_scale * tenths / 100.0));
    // The size is always 10 points and the density carries the rest: 8 points at scale 1 gives 96
    // * 80 / 100 = 76.8, rounded to 77 dpi.
    TTF_Font* opened = TTF_OpenFontDPI(file.c_str(), 10, dpi, dpi);
    if (opened == nullptr) {
        m_strError = "The font " + file + " could not be opened: " + TTF_GetError() +
                     " (the package fonts-dejavu-core provides it).";
        return nullptr;
    }
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    m_fonts.emplace(key, opened);
    return opened;
}

CSize GuiFonts::Extent(const CFont* font, std::string_view text) {
    TTF_Font* f = Get(font);
    if (f == nullptr) {
        return {};
    }
    int w = 0;
    int h = TTF_FontHeight(f);
    if (!text.empty()) {
        // The renderer needs a terminated string, which a string_view does not promise.
        const std::string copy(text);
        TTF_SizeUTF8(f, copy.c_str(), &w, nullptr);
    }
    return {w, h};
}

PixelFontMetrics GuiFonts::Metrics(const CFont* font) {
    PixelFontMetrics m;
    TTF_Font* f = Get(font);
    if (f == nullptr) {
        return m;
    }
    m.ascent = TTF_FontAscent(f);
    // The renderer gives the descent as a negative number below the baseline; here it is a
    // positive distance.
    m.descent = -TTF_FontDescent(f);
    m.height = TTF_FontHeight(f);
    m.externalLeading = std::max(0, TTF_FontLineSkip(f) - m.height);
    m.aveCharWidth = BaseUnits(font).cx;
    m.maxCharWidth = Extent(font, "W").cx;
    return m;
}

CSize GuiFonts::BaseUnits(const CFont* dialogFont) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // With letters 312 pixels wide, 312 / 26 = 12 and (12 + 1) / 2 = 6; without a font both units
    // are 0.
    const CSize extent = Extent(dialogFont, kLetters);
    // The window system's rule: (width / 26 + 1) / 2 of the 52 letters.
    return {(extent.cx / 26 + 1) / 2, extent.cy};
}
