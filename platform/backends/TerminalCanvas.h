#pragma once

// What the terminal shows, cell by cell, and the writing of it through
// ncursesw. The back end puts the terminal's picture together as a grid of
// cells (the windows' screen, the key-help row, the status line); Show writes
// only the cells that differ from what the terminal already shows. The
// terminal attributes of a pair of colours are worked out once and kept.

#include <cstdint>
#include <unordered_map>

#include <curses.h>

#include "platform/backends/Backend.h"

class TerminalCanvas {
public:
    // colors: 256, 16 or 8, or 0 for a terminal without colours; utf8: the
    // terminal shows UTF-8 (else non-ASCII characters get ASCII stand-ins).
    TerminalCanvas(int colors, bool utf8);

    // Writes the cells of picture that the terminal does not show yet (all of
    // them after Invalidate or a change of size) into the ncurses screen.
    void Show(const Screen& picture);
    // The terminal was cleared or changed size: the next Show writes everything.
    void Invalidate() { m_bValid = false; }
    const Screen& Shown() const { return m_shown; }

private:
    struct Style {
        attr_t attrs = A_NORMAL;
        int pair = 0;
    };
    Style StyleOf(const Cell& cell);
    Style ColourStyle(COLORREF fg, COLORREF bg);
    void Write(int col, int row, const Cell& cell, bool wide);

    int m_nColors;
    bool m_bUtf8;
    // Too few colours to tell white ground from the grey dialog face.
    bool m_bWhiteLikeFace;
    bool m_bValid = false;
    Screen m_shown;
    std::unordered_map<uint64_t, Style> m_styles;
};
