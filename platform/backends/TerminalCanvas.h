#pragma once

// What the terminal shows, cell by cell, and the writing of it through
// ncursesw. The back end hands the terminal's picture over row by row (the
// key-help row, the windows' screen, the status line); only the cells whose
// look differs from what was last written into them go to ncurses, in runs
// of neighbours with one call each. TerminalLook decides each cell's look;
// the colour pairs are kept.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <curses.h>

#include "platform/backends/Backend.h"
#include "platform/backends/TerminalLook.h"

class TerminalCanvas {
public:
    explicit TerminalCanvas(const TerminalAbilities& abilities);

    // Starts a picture of cols x rows cells. After Invalidate or a change of
    // size every cell is written again.
    void Begin(int cols, int rows);
    // Writes the cells of one row of the picture (cols of them, as Begin said)
    // whose look the terminal does not show yet into the ncurses screen.
    void ShowRow(int row, const Cell* cells);
    // The terminal was cleared or changed size: the next picture writes everything.
    void Invalidate() { m_bValid = false; }

private:
    // A cell's look as one number: its character, attributes, colour pair,
    // and whether it takes the next cell too.
    using Packed = uint64_t;
    static constexpr Packed kUnknown = ~Packed{0}; // never a look: the cell is written
    Packed Pack(const CellLook& look, bool wide);
    int PairOf(int fg, int bg) {
        if (fg < 0 || bg < 0) {
            return 0;
        }
        // Neighbours mostly share their colours: only a change looks the pair up.
        const uint32_t key = (static_cast<uint32_t>(fg) << 16) | static_cast<uint32_t>(bg);
        if (key != m_lastPairKey) {
            m_nLastPair = NewPairOf(key, fg, bg);
            m_lastPairKey = key;
        }
        return m_nLastPair;
    }
    // The pair kept under key (fg and bg's), allocated the first time.
    int NewPairOf(uint32_t key, int fg, int bg);
    // Writes the run of looks gathered since col m_nRunStart.
    void Flush(int row);

    TerminalLook m_look;
    bool m_bValid = false;
    int m_nCols = 0;
    int m_nRows = 0;
    // What was written into each cell.
    std::vector<Packed> m_written;
    // The run being gathered (its first m_nRun entries): a wide character is
    // one entry for two cells.
    std::vector<cchar_t> m_run;
    int m_nRun = 0;
    int m_nRunStart = 0;
    std::unordered_map<uint32_t, int> m_pairs;
    // The colour pair looked up last (neighbours mostly share theirs).
    uint32_t m_lastPairKey = ~0u;
    int m_nLastPair = 0;
};
