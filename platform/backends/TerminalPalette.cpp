/*
 * Turns a 24-bit colour into a terminal colour number by looking for the smallest squared RGB
 * distance in a table built at compile time. Text colours go through the same search twice, for
 * the text and for its ground, and brightness decides the replacement when both land on one
 * number. The only state that changes is a small per-thread cache of answers, so calls need no
 * order and no lock.
 */
#include "platform/backends/TerminalPalette.h"

#include <array>
#include <limits>

namespace {

struct Rgb {
    int r;
    int g;
    int b;
};

// The basic colours as xterm shows them by default.
constexpr std::array<Rgb, 16> kBasic = {{{0, 0, 0},
                                         {205, 0, 0},
                                         {0, 205, 0},
                                         {205, 205, 0},
                                         {0, 0, 238},
                                         {205, 0, 205},
                                         {0, 205, 205},
                                         {229, 229, 229},
                                         {127, 127, 127},
                                         {255, 0, 0},
                                         {0, 255, 0},
                                         {255, 255, 0},
                                         {92, 92, 255},
                                         {255, 0, 255},
                                         {0, 255, 255},
                                         {255, 255, 255}}};

constexpr int kBlack = 0;
constexpr int kWhite8 = 7;
constexpr int kWhite16 = 15;
constexpr int kBlack256 = 16;
constexpr int kWhite256 = 231;

// Colours 16..231 are a 6x6x6 cube, 232..255 a ramp of greys.
constexpr Rgb Color256(int index) {
    if (index < 16) {
        return kBasic[static_cast<size_t>(index)];
    }
    if (index < 232) {
        constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
        // The offset is read as three base-6 digits, red first: index 110 gives 94, digits 2, 3,
        // 4, so {135, 175, 215}.
        const int i = index - 16;
        return {kLevels[static_cast<size_t>(i / 36)], kLevels[static_cast<size_t>(i / 6 % 6)],
                kLevels[static_cast<size_t>(i % 6)]};
    }
    // Runs from 8 to 238, so pure black and white come from the cube's ends, 16 and 231.
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
}

constexpr std::array<Rgb, 256> kColors = [] {
    std::array<Rgb, 256> colors{};
    for (int i = 0; i < 256; ++i) {
        colors[static_cast<size_t>(i)] = Color256(i);
    }
    return colors;
}();

// The root is left out, as it would not change which colour is nearest; the largest result,
// 195075, fits an int.
int Distance(const Rgb& a, const Rgb& b) {
    const int dr = a.r - b.r;
    const int dg = a.g - b.g;
    const int db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

Rgb ToRgb(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

} // namespace

int NearestTerminalColor(COLORREF rgb, int colors) {
    // The same few colours are asked for again and again: the answers are kept.
    struct Known {
        COLORREF rgb = 0;
        // Matches no real colour count, so an unused slot is not taken for an answer about black.
        int colors = -1;
        int nearest = 0;
    };
    thread_local std::array<Known, 16> known;
    Known& slot =
        known[(rgb ^ (rgb >> 8) ^ (rgb >> 16) ^ static_cast<COLORREF>(colors)) % known.size()];
    // Different colours can share a slot, the later replacing the earlier, so both parts of the
    // question are compared.
    if (slot.colors == colors && slot.rgb == rgb) {
        return slot.nearest;
    }
    const Rgb want = ToRgb(rgb);
    const int first = colors >= 256 ? 16 : 0;
    const int last = colors >= 256 ? 255 : (colors >= 16 ? 15 : 7);
    // A grey stays a grey (grey text on the grey face must not turn yellow in 8 colours).
    const bool grey = want.r == want.g && want.g == want.b;
    int best = first;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = first; i <= last; ++i) {
        const Rgb& have = kColors[static_cast<size_t>(i)];
        // With 8 colours, grey 128 is 28242 from yellow but 30603 from colour 7; skipping yellow
        // yields 7.
        if (grey && (have.r != have.g || have.g != have.b)) {
            continue;
        }
        const int d = Distance(want, have);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    slot = Known{rgb, colors, best};
    return best;
}

int TextTerminalColor(COLORREF fg, COLORREF bg, int colors) {
    const int text = NearestTerminalColor(fg, colors);
    const int back = NearestTerminalColor(bg, colors);
    // Text asked for in exactly its ground's colour stays invisible.
    if (text != back || fg == bg) {
        return text;
    }
    const bool darkBack = IsDarkColor(bg);
    if (colors >= 256) {
        return darkBack ? kWhite256 : kBlack256;
    }
    // White on grey 192 in 8 colours: both map to 7, the ground is not dark, so the text becomes
    // 0.
    return darkBack ? (colors >= 16 ? kWhite16 : kWhite8) : kBlack;
}

bool IsDarkColor(COLORREF rgb) {
    const Rgb c = ToRgb(rgb);
    // Perceived brightness (ITU-R BT.601 weights), 0..255000.
    return c.r * 299 + c.g * 587 + c.b * 114 < 128000;
}
