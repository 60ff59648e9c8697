#include "platform/backends/TerminalLook.h"

#include "platform/CellWidth.h"
#include "platform/GdiObjects.h"
#include "platform/backends/TerminalPalette.h"

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The basic colours' numbers.
constexpr int kRed = 1;
constexpr int kYellow = 3;
constexpr int kCyan = 6;

bool IsWhiteGround(COLORREF rgb) {
    return GetRValue(rgb) >= 240 && GetGValue(rgb) >= 240 && GetBValue(rgb) >= 240;
}

bool IsLineDrawing(char32_t ch) {
    return (ch >= 0x2500 && ch <= 0x25FF) || ch == kWideCharTail;
}

// A character of a disabled control's text (grey); frames drawn in the same
// grey are lines, not text.
bool IsDisabledText(const Cell& cell) {
    return cell.fg == GetSysColor(COLOR_GRAYTEXT) && cell.ch > U' ' && !IsLineDrawing(cell.ch);
}

// What a terminal that cannot show UTF-8 shows instead of a non-ASCII character.
wchar_t AsciiStandIn(char32_t ch) {
    switch (ch) {
    case U'▲':
        return L'^';
    case U'▼':
        return L'v';
    case U'◄':
        return L'<';
    case U'►':
        return L'>';
    case U'·':
        return L'.';
    default:
        break;
    }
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

attr_t TerminalAbilities::FromNoColorVideo(int ncv) {
    if (ncv <= 0) {
        return A_NORMAL;
    }
    // The bits of no_color_video, lowest first.
    static constexpr attr_t kBits[] = {A_STANDOUT, A_UNDERLINE, A_REVERSE, A_BLINK,     A_DIM,
                                       A_BOLD,     A_INVIS,     A_PROTECT, A_ALTCHARSET};
    attr_t attrs = A_NORMAL;
    for (size_t bit = 0; bit < std::size(kBits); ++bit) {
        if ((ncv & (1 << bit)) != 0) {
            attrs |= kBits[bit];
        }
    }
    return attrs;
}

TerminalLook::TerminalLook(const TerminalAbilities& abilities)
    : m_abilities(abilities), m_usable(abilities.Usable()),
      m_bWhiteLikeFace(abilities.colors == 0 || NearestTerminalColor(kWhite, abilities.colors) ==
                                                    NearestTerminalColor(kFace, abilities.colors)) {
}

TerminalLook::Colours TerminalLook::NewColoursOf(uint64_t key, COLORREF fg, COLORREF bg) {
    if (const auto it = m_colours.find(key); it != m_colours.end()) {
        return it->second;
    }
    const bool underline = (m_usable & A_UNDERLINE) != 0;
    // The text's own colour would vanish: keep it apart with what is left.
    const attr_t vanishing = (m_usable & A_DIM) != 0 ? A_DIM : (m_usable & A_BOLD);
    Colours colours;
    const bool field = m_bWhiteLikeFace && IsWhiteGround(bg);
    const int colors = m_abilities.colors;
    if (colors > 0) {
        int back = NearestTerminalColor(bg, colors);
        int text = TextTerminalColor(fg, bg, colors);
        if (field && !underline) {
            // Underline and colour do not mix here: fields get a ground of their own.
            back = kCyan;
            text = NearestTerminalColor(fg, colors) == kCyan ? 0 : NearestTerminalColor(fg, colors);
        }
        if (text != NearestTerminalColor(fg, colors)) {
            colours.attrs |= vanishing;
        }
        colours.fg = text;
        colours.bg = back;
    } else {
        if (IsDarkColor(bg) != IsDarkColor(fg) && IsDarkColor(bg)) {
            colours.attrs |= A_REVERSE; // light text on dark ground: what a selection looks like
        }
        if (fg == GetSysColor(COLOR_GRAYTEXT) && !IsDarkColor(bg)) {
            colours.attrs |= m_usable & A_DIM;
        }
    }
    if (field && underline) {
        // Edit fields and lists (white) would vanish into the dialog face (grey).
        colours.attrs |= A_UNDERLINE;
    }
    m_colours.emplace(key, colours);
    return colours;
}

wchar_t TerminalLook::CharOf(const Cell* row, int cols, int col, bool wide) const {
    const Cell& cell = row[col];
    const char32_t ch = cell.ch;
    if (ch > U' ' && ch < 0x7F) {
        return static_cast<wchar_t>(ch); // most cells: printable ASCII, one cell wide
    }
    if (ch < 0x20 || ch == 0x7F || ch == kWideCharTail) {
        return L' ';
    }
    if (ch >= 0x80 && !m_abilities.utf8) {
        return AsciiStandIn(ch);
    }
    if (ch != U' ') {
        if (wide || CharWidth(ch) == 1) {
            return static_cast<wchar_t>(ch);
        }
        // Half of a wide character never shows; any other that is not one cell
        // wide would push the rest of the row aside.
        return CharWidth(ch) == 2 ? L' ' : L'?';
    }
    const bool noUnderline = (m_usable & A_UNDERLINE) == 0;
    if (m_abilities.colors == 0 && noUnderline && IsWhiteGround(cell.bg)) {
        return L'_'; // nothing else shows where a field is
    }
    const bool greyable = m_abilities.colors > 0 || (m_usable & A_DIM) != 0;
    if (!greyable && col > 0 && col < cols && IsDisabledText(row[col - 1]) &&
        !IsWhiteGround(cell.bg) && !IsDarkColor(cell.bg)) {
        return m_abilities.utf8 ? L'·' : L'.';
    }
    return L' ';
}

CellLook TerminalLook::Of(const Cell* row, int cols, int col, bool wide) {
    const Cell& cell = row[col];
    const Colours colours = ColoursOf(cell.fg, cell.bg);
    CellLook look;
    look.fg = colours.fg;
    look.bg = colours.bg;
    look.attrs = colours.attrs;
    if (cell.underline) {
        if ((m_usable & A_UNDERLINE) != 0) {
            look.attrs |= A_UNDERLINE;
        } else if (m_abilities.colors > 0 && !IsDisabledText(cell)) {
            // The mnemonic letter in a colour of its own, bright where bold makes it so.
            look.fg = IsDarkColor(cell.bg) ? kYellow : kRed;
            look.attrs |= A_BOLD;
        } else {
            look.attrs |= A_BOLD;
        }
    }
    if (cell.bold) {
        look.attrs |= A_BOLD;
    }
    if (cell.reverse) {
        if ((m_usable & A_REVERSE) != 0 || m_abilities.colors == 0) {
            look.attrs ^= A_REVERSE;
        } else {
            std::swap(look.fg, look.bg);
        }
    }
    look.attrs &= m_usable;
    look.ch = CharOf(row, cols, col, wide);
    return look;
}
