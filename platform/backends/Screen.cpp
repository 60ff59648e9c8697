/*
 * Sizes the grid of cells and renders it as UTF-8 text, one line a row.
 */
#include <algorithm>

#include "platform/Utf8Text.h"
#include "platform/backends/Backend.h"

void Screen::Resize(int cols, int rows) {
    m_nCols = std::max(0, cols);
    m_nRows = std::max(0, rows);
    // Every cell starts afresh; nothing of the old picture survives a resize.
    m_cells.assign(static_cast<size_t>(m_nCols * m_nRows), Cell{});
}

std::string Screen::RowText(int row) const {
    if (row < 0 || row >= m_nRows) {
        return {};
    }
    std::u32string text;
    text.reserve(static_cast<size_t>(m_nCols));
    for (int col = 0; col < m_nCols; ++col) {
        // A wide character fills two cells but is written once, so a row can have fewer characters
        // than columns.
        if (At(col, row).ch != kWideCharTail) {
            text.push_back(At(col, row).ch);
        }
    }
    return EncodeUtf8(text);
}

std::string Screen::ToText() const {
    std::string text;
    for (int row = 0; row < m_nRows; ++row) {
        text += RowText(row);
        text += '\n';
    }
    return text;
}
