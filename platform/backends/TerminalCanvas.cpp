#include "platform/backends/TerminalCanvas.h"

#include <algorithm>

TerminalCanvas::TerminalCanvas(const TerminalAbilities& abilities) : m_look(abilities) {}

int TerminalCanvas::PairOf(int fg, int bg) {
    if (fg < 0 || bg < 0) {
        return 0;
    }
    const uint32_t key = (static_cast<uint32_t>(fg) << 16) | static_cast<uint32_t>(bg);
    if (const auto it = m_pairs.find(key); it != m_pairs.end()) {
        return it->second;
    }
    const int pair = std::max(alloc_pair(fg, bg), 0);
    m_pairs.emplace(key, pair);
    return pair;
}

void TerminalCanvas::Write(int col, int row, const Written& cell) {
    const wchar_t text[2] = {cell.look.ch, L'\0'};
    cchar_t cc{};
    int pair = PairOf(cell.look.fg, cell.look.bg);
    setcchar(&cc, text, cell.look.attrs, 0, &pair);
    mvwadd_wch(stdscr, row, col, &cc);
    if (cell.wide && cell.look.ch < 0x80) {
        // An ASCII stand-in for a wide character: two keep the columns after it in place.
        mvwadd_wch(stdscr, row, col + 1, &cc);
    }
}

void TerminalCanvas::Show(const Screen& picture) {
    const int cols = picture.Cols();
    if (!m_bValid || m_shown.Cols() != cols || m_shown.Rows() != picture.Rows()) {
        werase(stdscr);
        m_shown.Resize(cols, picture.Rows());
        for (int row = 0; row < m_shown.Rows(); ++row) {
            for (int col = 0; col < cols; ++col) {
                m_shown.At(col, row).ch = kWideCharTail; // differs from every real cell
            }
        }
        Written unknown;
        unknown.look.ch = L'\0'; // never a cell's look: every cell is written
        m_written.assign(static_cast<size_t>(cols * picture.Rows()), unknown);
        m_bValid = true;
    }
    for (int row = 0; row < picture.Rows(); ++row) {
        const Cell* cells = &picture.At(0, row);
        if (cols == 0 || std::equal(cells, cells + cols, &m_shown.At(0, row))) {
            continue;
        }
        // A cell's look may depend on its neighbours: the whole changed row is looked at.
        for (int col = 0; col < cols; ++col) {
            const bool wide = col + 1 < cols && cells[col + 1].ch == kWideCharTail &&
                              cells[col].ch != kWideCharTail;
            Written cell{m_look.Of(cells, cols, col, wide), wide};
            Written& before = m_written[static_cast<size_t>(row * cols + col)];
            if (cell != before) {
                Write(col, row, cell);
                before = cell;
            }
            if (wide) {
                m_written[static_cast<size_t>(row * cols + col + 1)] = cell;
                ++col;
            }
        }
        std::copy(cells, cells + cols, &m_shown.At(0, row));
    }
}
