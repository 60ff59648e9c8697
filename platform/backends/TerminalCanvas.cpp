#include "platform/backends/TerminalCanvas.h"

#include <cwchar>

#include "platform/backends/TerminalPalette.h"

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);

bool IsWhiteGround(COLORREF rgb) {
    return GetRValue(rgb) >= 240 && GetGValue(rgb) >= 240 && GetBValue(rgb) >= 240;
}

// What a terminal that cannot show UTF-8 shows instead of a non-ASCII character.
wchar_t AsciiStandIn(char32_t ch) {
    if (ch >= 0x2500 && ch <= 0x257F) {
        if (ch == 0x2500 || ch == 0x2501 || ch == 0x2550) {
            return L'-';
        }
        if (ch == 0x2502 || ch == 0x2503 || ch == 0x2551) {
            return L'|';
        }
        return L'+';
    }
    if (ch >= 0x2580 && ch <= 0x259F) {
        return L'#';
    }
    return L'?';
}

} // namespace

TerminalCanvas::TerminalCanvas(int colors, bool utf8)
    : m_nColors(colors), m_bUtf8(utf8),
      m_bWhiteLikeFace(colors == 0 || NearestTerminalColor(kWhite, colors) ==
                                          NearestTerminalColor(kFace, colors)) {}

TerminalCanvas::Style TerminalCanvas::ColourStyle(COLORREF fg, COLORREF bg) {
    const uint64_t key = (static_cast<uint64_t>(fg) << 32) | bg;
    if (const auto it = m_styles.find(key); it != m_styles.end()) {
        return it->second;
    }
    Style style;
    if (m_nColors > 0) {
        const int text = TextTerminalColor(fg, bg, m_nColors);
        if (text != NearestTerminalColor(fg, m_nColors)) {
            style.attrs |= A_DIM; // the text's own colour would vanish: keep it apart at least
        }
        style.pair = std::max(alloc_pair(text, NearestTerminalColor(bg, m_nColors)), 0);
    } else if (IsDarkColor(bg) != IsDarkColor(fg) && IsDarkColor(bg)) {
        style.attrs |= A_REVERSE; // light text on dark ground: what a selection looks like
    }
    if (m_bWhiteLikeFace && IsWhiteGround(bg)) {
        // Edit fields and lists (white) would vanish into the dialog face (grey).
        style.attrs |= A_UNDERLINE;
    }
    m_styles.emplace(key, style);
    return style;
}

TerminalCanvas::Style TerminalCanvas::StyleOf(const Cell& cell) {
    Style style = ColourStyle(cell.fg, cell.bg);
    if (cell.underline) {
        style.attrs |= A_UNDERLINE;
    }
    if (cell.bold) {
        style.attrs |= A_BOLD;
    }
    if (cell.reverse) {
        style.attrs ^= A_REVERSE;
    }
    return style;
}

void TerminalCanvas::Write(int col, int row, const Cell& cell, bool wide) {
    const char32_t ch = cell.ch;
    wchar_t shown = L' ';
    if (ch >= 0x20 && ch != 0x7F && ch != kWideCharTail) {
        if (ch >= 0x80 && !m_bUtf8) {
            shown = AsciiStandIn(ch);
        } else if (wide) {
            shown = static_cast<wchar_t>(ch);
        } else {
            // A character that is not one cell wide would push the rest of the row aside.
            shown = wcwidth(static_cast<wchar_t>(ch)) == 1 ? static_cast<wchar_t>(ch) : L'?';
        }
    }
    const Style style = StyleOf(cell);
    const wchar_t text[2] = {shown, L'\0'};
    cchar_t cc{};
    int pair = style.pair;
    setcchar(&cc, text, style.attrs, 0, &pair);
    mvwadd_wch(stdscr, row, col, &cc);
    if (wide && (ch >= 0x80 && !m_bUtf8)) {
        // Two stand-ins keep the columns after it where they belong.
        mvwadd_wch(stdscr, row, col + 1, &cc);
    }
}

void TerminalCanvas::Show(const Screen& picture) {
    if (!m_bValid || m_shown.Cols() != picture.Cols() || m_shown.Rows() != picture.Rows()) {
        werase(stdscr);
        m_shown.Resize(picture.Cols(), picture.Rows());
        for (int row = 0; row < m_shown.Rows(); ++row) {
            for (int col = 0; col < m_shown.Cols(); ++col) {
                m_shown.At(col, row).ch = kWideCharTail; // differs from every real cell
            }
        }
        m_bValid = true;
    }
    const int cols = picture.Cols();
    for (int row = 0; row < picture.Rows(); ++row) {
        for (int col = 0; col < cols; ++col) {
            const Cell& cell = picture.At(col, row);
            const bool wide = col + 1 < cols && picture.At(col + 1, row).ch == kWideCharTail &&
                              cell.ch != kWideCharTail;
            const bool changed = cell != m_shown.At(col, row) ||
                                 (wide && picture.At(col + 1, row) != m_shown.At(col + 1, row));
            if (changed) {
                Write(col, row, cell, wide);
                m_shown.At(col, row) = cell;
                if (wide) {
                    m_shown.At(col + 1, row) = picture.At(col + 1, row);
                }
            }
            if (wide) {
                ++col;
            }
        }
    }
}
