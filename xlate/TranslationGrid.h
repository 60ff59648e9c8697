#pragma once

// CTranslationGrid: the grid of the translation table dialog. Data cell
// (col, row), col 1..12 and row 1..16, shows entry (col + 3) * 16 + row - 1
// of the 256-byte table, as two hexadecimal digits or as the character.

#include <array>
#include <cstddef>

#include "xlate/LiteGrid.h"

// The entries of a translation table, one for each EBCDIC code.
inline constexpr std::size_t kTranslationTableSize = 256;

class CTranslationGrid : public CLiteGrid {
public:
    // The table entry that data cell (col, row) shows.
    static constexpr int EntryOf(int col, int row) { return (col + 3) * 16 + (row - 1); }

    void DrawCell(int col, int row, CRect rect, UINT state, CDC* pDC) override;

    // Stores the mode and repaints (without erase) when it changes.
    void SetSymbolMode(BOOL bSymbol);
    BOOL GetSymbolMode() const { return m_bSymbolMode; }

    // The text a data cell shows for value v in the present view.
    CString DataText(BYTE v) const;

    BOOL m_bSymbolMode = FALSE;
    std::array<BYTE, kTranslationTableSize> m_table{};
};
