#include "xlate/TranslationGrid.h"

#include <algorithm>
#include <cstdio>

#include "platform/DC.h"

void CTranslationGrid::SetSymbolMode(BOOL bSymbol) {
    const BOOL mode = bSymbol ? TRUE : FALSE;
    if (mode == m_bSymbolMode) {
        return;
    }
    m_bSymbolMode = mode;
    Invalidate(FALSE);
}

// A symbol is the byte read as a Latin-1 character (the first 256 code points),
// written as UTF-8; control codes below 0x20 show as a blank.
CString CTranslationGrid::DataText(BYTE v) const {
    if (!m_bSymbolMode) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%.2X", static_cast<unsigned>(v));
        return digits;
    }
    if (v < 0x20) {
        return " ";
    }
    if (v < 0x80) {
        return CString(1, static_cast<char>(v));
    }
    CString text;
    text += static_cast<char>(0xC0 | (v >> 6));
    text += static_cast<char>(0x80 | (v & 0x3F));
    return text;
}

void CTranslationGrid::DrawCell(int col, int row, CRect rect, UINT state, CDC* pDC) {
    if ((state & GCS_FIXED) != 0) {
        CLiteGrid::DrawCell(col, row, rect, state, pDC);
        return;
    }
    if ((state & GCS_CURRENT) != 0) {
        pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        pDC->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
    } else {
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
    }
    const int entry = EntryOf(col, row);
    // Only data cells of the 12 x 16 table have an entry; anything else shows empty.
    const CString text = entry >= 0 && entry < static_cast<int>(m_table.size())
                             ? DataText(m_table[static_cast<size_t>(entry)])
                             : CString();
    CSize extent;
    pDC->GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()), &extent);
    const int x = rect.left + std::max(0, rect.Width() - extent.cx) / 2;
    const int y = rect.top + std::max(0, rect.Height() - extent.cy) / 2;
    pDC->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &rect, text);
}
