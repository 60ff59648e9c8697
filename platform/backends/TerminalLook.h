#pragma once

// How a terminal shows a cell of the windows' screen, worked out from what the
// terminal can do. The windows draw with the system colours; every terminal
// must still let a person tell an edit field's extent, a mnemonic letter, the
// focused control and a disabled control apart:
// - colours where they keep the states apart (256 and 16 colours: white
//   fields on the grey face, grey text for disabled controls);
// - otherwise the attributes the terminal has and can combine with its
//   colours (its no_color_video list is respected): fields underlined, or on a
//   ground colour of their own where underline and colour do not mix (the
//   Linux console); mnemonics underlined, or in an accent colour and bold;
//   disabled text dimmed, or bold black (dark grey on the Linux console);
//   the focus and selections reversed where there are no colours;
// - characters where no attribute is left: blank field cells show a fill,
//   and a disabled label or button is marked by a dot in each blank that
//   follows one of its characters.

#include <cstdint>
#include <unordered_map>

#include <curses.h>

#include "platform/backends/Backend.h"

struct TerminalAbilities {
    int colors = 0;                 // 256, 16 or 8, or 0 for a terminal without colours
    bool utf8 = false;              // shows UTF-8 (else non-ASCII characters get ASCII stand-ins)
    attr_t attributes = A_NORMAL;   // the video attributes it has (A_UNDERLINE, A_REVERSE, ...)
    attr_t noColorVideo = A_NORMAL; // those it cannot show together with colours

    // The attributes that can be used together with the colours in use.
    attr_t Usable() const { return attributes & ~(colors > 0 ? noColorVideo : A_NORMAL); }
    // A terminal description's no_color_video number as attributes.
    static attr_t FromNoColorVideo(int ncv);
};

// What the terminal writes into one cell.
struct CellLook {
    wchar_t ch = L' ';
    attr_t attrs = A_NORMAL;
    int fg = -1; // terminal colour numbers; -1 without colours
    int bg = -1;
    bool operator==(const CellLook&) const = default;
};

class TerminalLook {
public:
    explicit TerminalLook(const TerminalAbilities& abilities);

    // The look of cell col of a row of cols cells; wide: the character takes
    // this cell and the next.
    CellLook Of(const Cell* row, int cols, int col, bool wide);

    const TerminalAbilities& Abilities() const { return m_abilities; }

private:
    struct Colours {
        int fg = -1;
        int bg = -1;
        attr_t attrs = A_NORMAL;
    };
    Colours ColoursOf(COLORREF fg, COLORREF bg) {
        // Neighbours mostly share their colours: only a change looks them up.
        const uint64_t key = (static_cast<uint64_t>(fg) << 32) | bg;
        if (key != m_lastColoursKey) {
            m_lastColours = NewColoursOf(key, fg, bg);
            m_lastColoursKey = key;
        }
        return m_lastColours;
    }
    // The colours kept under key (fg and bg's), worked out the first time.
    Colours NewColoursOf(uint64_t key, COLORREF fg, COLORREF bg);
    wchar_t CharOf(const Cell* row, int cols, int col, bool wide) const;

    TerminalAbilities m_abilities;
    attr_t m_usable;
    // Too few colours to tell white ground from the grey dialog face.
    bool m_bWhiteLikeFace;
    std::unordered_map<uint64_t, Colours> m_colours;
    // The colours looked up last (neighbours mostly share theirs); no key
    // has every bit set, as colours have 24 bits.
    uint64_t m_lastColoursKey = ~uint64_t{0};
    Colours m_lastColours;
};
