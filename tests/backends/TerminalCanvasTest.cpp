// The canvas writes every cell of a row into the ncurses screen as the
// terminal's look shows it, whether the cell's look is worked out for it or
// taken over from a like cell to its left (runs of blanks, fields, lines).

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <curses.h>

#include "backends/SampleCells.h"
#include "platform/GdiObjects.h"
#include "platform/backends/TerminalCanvas.h"

namespace {

using namespace sample_cells;

// An ncurses screen of a terminal without colours that writes nowhere.
class MonochromeScreen {
public:
    MonochromeScreen()
        : m_output(std::fopen("/dev/null", "w")), m_input(std::fopen("/dev/null", "r")) {
        m_screen = newterm("vt100", m_output, m_input);
    }
    ~MonochromeScreen() {
        if (m_screen != nullptr) {
            endwin();
            delscreen(m_screen);
        }
        std::fclose(m_input);
        std::fclose(m_output);
    }
    bool Open() const { return m_screen != nullptr; }

private:
    FILE* m_output;
    FILE* m_input;
    SCREEN* m_screen = nullptr;
};

struct CanvasRow {
    const char* name;
    TerminalAbilities abilities;
    std::vector<Cell> cells;
};

TerminalAbilities Monochrome(attr_t attributes) {
    TerminalAbilities abilities;
    abilities.attributes = attributes;
    return abilities;
}

} // namespace

TEST(TerminalCanvas, WritesEachCellAsItsLookShowsIt) {
    MonochromeScreen screen;
    ASSERT_TRUE(screen.Open());
    const attr_t noDim = A_UNDERLINE | A_REVERSE | A_BOLD;
    const std::vector<CanvasRow> rows = {
        // Only the blank right after disabled text carries the dot.
        {"disabled label",
         Monochrome(noDim),
         {Face(U'x'), Disabled(U'a'), Disabled(U'b'), Face(), Face(), Face(), Face(), Face()}},
        {"field without underline",
         Monochrome(A_NORMAL),
         {Face(), Field(), Field(), Field(), Field(), Face(), Face(), Face()}},
        {"selection",
         Monochrome(noDim),
         {Selected(U'o'), Selected(U'k'), Selected(U' '), Selected(U' '), Selected(U' '), Face(),
          Face(), Face()}},
        {"line",
         Monochrome(noDim),
         {Face(U'-'), Face(U'-'), Face(U'-'), Disabled(U'-'), Disabled(U' '), Disabled(U' '),
          Disabled(U' '), Face()}},
    };
    for (const CanvasRow& row : rows) {
        const int cols = static_cast<int>(row.cells.size());
        TerminalCanvas canvas(row.abilities);
        TerminalLook reference(row.abilities);
        canvas.Begin(cols, 1);
        canvas.ShowRow(0, row.cells.data());
        for (int col = 0; col < cols; ++col) {
            const CellLook look = reference.Of(row.cells.data(), cols, col, false);
            cchar_t written{};
            ASSERT_EQ(mvwin_wch(stdscr, 0, col, &written), OK);
            wchar_t text[CCHARW_MAX + 1] = {};
            attr_t attrs = 0;
            short pair = 0;
            getcchar(&written, text, &attrs, &pair, nullptr);
            EXPECT_EQ(text[0], look.ch) << row.name << ", column " << col;
            EXPECT_EQ(attrs & ~A_COLOR, look.attrs) << row.name << ", column " << col;
        }
    }
}
