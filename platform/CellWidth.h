#pragma once

// How many character cells a character takes on a terminal: two for the wide
// characters of Chinese, Japanese and Korean and for emoji, one for every
// other. The widths are the C library's for UTF-8 (whatever locale the
// process runs in), which is also what terminals and tmux go by, so the
// windows' layout and the terminal's agree.

#include <string>

// The C library's width of ch under UTF-8: 2 wide, 1 narrow, 0 combining or
// zero width, -1 not printable.
int CharWidth(char32_t ch);
// The cells ch takes in a cell grid: 2 for a wide character, else 1 (a
// character that cannot be shown still takes the cell of its stand-in).
inline int CharCells(char32_t ch) {
    return ch < 0x1100 ? 1 : (CharWidth(ch) == 2 ? 2 : 1);
}
// The cells of a text.
int TextCells(const std::u32string& text);
int TextCells(const std::string& utf8);
