#pragma once

// CTranslationGrid: the grid of the translation table dialog. Data cell
// (col, row), col 1..12 and row 1..16, shows entry (col + 3) * 16 + row - 1
// of the 256-byte table, as two hexadecimal digits or as the character.
// While the grid has the focus, the headers of the current cell's column and
// row show in the highlight colours.

#include <array>

#include "xlate/LiteGrid.h"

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
    std::array<BYTE, 256> m_table{};

protected:
    // The current cell always shows in the highlight colours; while the grid
    // has the focus the headers of its column and row do too, so that a
    // terminal, which cannot draw a focus rectangle around a cell's text,
    // still shows where typed digits go. A move repaints those headers.
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    bool HasFocus() const;
    void RepaintHeadersAfterMove(CPoint before);
};
