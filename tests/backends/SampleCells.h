// Screen cells of the states a terminal must tell apart, in the system
// colours a dialog draws them with.
#pragma once

#include "platform/GdiObjects.h"
#include "platform/backends/TerminalLook.h"

namespace sample_cells {

inline Cell Face(char32_t ch = U' ') {
    Cell cell;
    cell.ch = ch;
    cell.fg = GetSysColor(COLOR_WINDOWTEXT);
    cell.bg = GetSysColor(COLOR_BTNFACE);
    return cell;
}

inline Cell Field(char32_t ch = U' ') {
    Cell cell = Face(ch);
    cell.bg = GetSysColor(COLOR_WINDOW);
    return cell;
}

inline Cell Mnemonic(char32_t ch) {
    Cell cell = Face(ch);
    cell.underline = true;
    return cell;
}

inline Cell Disabled(char32_t ch) {
    Cell cell = Face(ch);
    cell.fg = GetSysColor(COLOR_GRAYTEXT);
    return cell;
}

inline Cell Selected(char32_t ch) {
    Cell cell = Face(ch);
    cell.fg = GetSysColor(COLOR_HIGHLIGHTTEXT);
    cell.bg = GetSysColor(COLOR_HIGHLIGHT);
    return cell;
}

} // namespace sample_cells
