#include "xlate/TranslationGrid.h"

#include <algorithm>
#include <cstdio>

#include "platform/DC.h"
#include "platform/Utf8Text.h"

void CTranslationGrid::SetSymbolMode(BOOL bSymbol) {
    const BOOL mode = bSymbol ? TRUE : FALSE;
    if (mode == m_bSymbolMode) {
        return;
    }
    m_bSymbolMode = mode;
    Invalidate(FALSE);
}

namespace {
// 0x80 to 0x9F of the Western Windows code page, where the terminals' tables
// come from; 0 marks the codes it leaves undefined.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

// A symbol is the byte read as a character of the Western Windows code page
// (Latin-1 above 0x9F), written as UTF-8. Control codes below 0x20 show as a
// blank, and so do DEL and the codes the page leaves undefined, so that no
// control character reaches the screen.
CString CTranslationGrid::DataText(BYTE v) const {
    if (!m_bSymbolMode) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%.2X", static_cast<unsigned>(v));
        return digits;
    }
    char32_t ch = v;
    if (v >= 0x80 && v < 0xA0) {
        ch = kWindows1252High[v - 0x80];
    }
    if (ch < 0x20 || ch == 0x7F) {
        ch = U' ';
    }
    return EncodeUtf8(ch);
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
