#pragma once

// A tmux pane as `capture-pane -e -p` prints it (text with SGR escape
// sequences), read back into cells with their colours and attributes, so
// that tests can ask how a cell looks on the terminal.

#include <string>
#include <vector>

struct PaneCell {
    char32_t ch = U' ';
    bool wideTail = false; // the second cell of a wide character
    std::string fg = "default";
    std::string bg = "default";
    bool bold = false;
    bool dim = false;
    bool underline = false;
    bool reverse = false;
    // What a person sees: a blank's foreground colour does not show.
    std::string Look() const;
};

class PaneCapture {
public:
    explicit PaneCapture(const std::string& captured);
    int Rows() const { return static_cast<int>(m_rows.size()); }
    // The cell, or a blank one outside the pane.
    const PaneCell& At(int col, int row) const;
    // The row's characters as UTF-8 (a wide character once).
    std::string RowText(int row) const;
    // The column where text starts in the row (counted in cells), searching
    // from column from, or -1.
    int Find(int row, const std::string& text, int from = 0) const;
    // The first row holding text, or -1.
    int RowOf(const std::string& text) const;

private:
    std::vector<std::vector<PaneCell>> m_rows;
};
