#pragma once

// What the terminal shows, cell by cell, and the writing of it through
// ncursesw. The back end puts the terminal's picture together as a grid of
// cells (the windows' screen, the key-help row, the status line); Show writes
// only the cells whose look differs from what the terminal already shows.
// TerminalLook decides each cell's look; the colour pairs are kept.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <curses.h>

#include "platform/backends/Backend.h"
#include "platform/backends/TerminalLook.h"

class TerminalCanvas {
public:
    explicit TerminalCanvas(const TerminalAbilities& abilities);

    // Writes the cells of picture that the terminal does not show yet (all of
    // them after Invalidate or a change of size) into the ncurses screen.
    void Show(const Screen& picture);
    // The terminal was cleared or changed size: the next Show writes everything.
    void Invalidate() { m_bValid = false; }

private:
    struct Written {
        CellLook look;
        bool wide = false;
        bool operator==(const Written&) const = default;
    };
    int PairOf(int fg, int bg);
    void Write(int col, int row, const Written& cell);

    TerminalLook m_look;
    bool m_bValid = false;
    // The cells as last shown, and what was written for them.
    Screen m_shown;
    std::vector<Written> m_written;
    std::unordered_map<uint32_t, int> m_pairs;
};
