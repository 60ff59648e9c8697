#include "xlate/TranslationTableDlg.h"

#include <cstdio>

#include "catalog/TextHelpers.h"
#include "platform/DC.h"
#include "resources/ResourceIds.h"

namespace {
constexpr int kGridColumns = 13; // the header column and the first digits 4 to F
constexpr int kGridRows = 17;    // the header row and the second digits 0 to F

bool IsHexDigit(UINT ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}

CString Format(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
} // namespace

using namespace TranslationTableIds;

CTranslationTableDlg::CTranslationTableDlg(BOOL bCodesOnly, CWnd* pParent)
    : CDialog(IDD_TRANSLATION_TABLE, pParent), m_bCodesOnly(bCodesOnly) {}

void CTranslationTableDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TRANSLATION_SYMBOL, m_btnSymbol);
    DDX_Control(dx, IDC_TRANSLATION_CODE, m_btnCode);
}

CString CTranslationTableDlg::KeyHelp() const {
    return "Arrows move  0-9 A-F type a code  Tab next field  Enter OK  Esc Cancel  F1 keys";
}

BOOL CTranslationTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_grid.SubclassDlgItem(IDC_TRANSLATION_GRID, this);
    m_grid.SetColumnCount(kGridColumns);
    m_grid.SetRowCount(kGridRows);
    m_grid.SetFixedColumnCount(1);
    m_grid.SetFixedRowCount(1);

    // Measured as the dialog window gives its DC, with no font selected.
    CSize extent;
    const CClientDC dc(this);
    dc.GetTextExtentPoint32("FF", 2, &extent);
    m_grid.SetColumnWidth(extent.cx + 6);
    m_grid.SetRowHeight(extent.cy);

    // Client area exactly 13 column pitches by 17 row pitches: no scroll bar.
    CRect window;
    CRect client;
    m_grid.GetWindowRect(&window);
    m_grid.GetClientRect(&client);
    ScreenToClient(&window);
    const int width = kGridColumns * (m_grid.m_nColWidth + m_grid.m_nGridLine) +
                      (window.Width() - client.Width());
    const int height = kGridRows * (m_grid.m_nRowHeight + m_grid.m_nGridLine) +
                       (window.Height() - client.Height());
    m_grid.MoveWindow(window.left, window.top, width, height);

    for (unsigned c = 4; c <= 15; ++c) {
        m_grid.SetCellText(static_cast<int>(c) - 3, 0, Format("%Xx", c));
    }
    for (unsigned r = 0; r <= 15; ++r) {
        m_grid.SetCellText(0, static_cast<int>(r) + 1, Format("x%X", r));
    }

    if (m_bCodesOnly) {
        m_btnSymbol.ShowWindow(SW_HIDE);
        m_btnCode.ShowWindow(SW_HIDE);
    } else {
        SetDisplayMode(FALSE);
    }
    return TRUE;
}

void CTranslationTableDlg::SetDisplayMode(BOOL bSymbol) {
    m_grid.SetSymbolMode(bSymbol);
    CButton& shown = bSymbol ? m_btnCode : m_btnSymbol;
    CButton& hidden = bSymbol ? m_btnSymbol : m_btnCode;
    // The two buttons share one spot: the keyboard focus goes with the visible one.
    const bool hadFocus = GetFocus() != nullptr && hidden.GetSafeHwnd() != nullptr &&
                          GetFocus()->GetSafeHwnd() == hidden.GetSafeHwnd();
    shown.ShowWindow(SW_SHOW);
    hidden.ShowWindow(SW_HIDE);
    if (hadFocus) {
        GotoDlgCtrl(&shown);
    }
}

void CTranslationTableDlg::OnSymbol() {
    SetDisplayMode(TRUE);
}

void CTranslationTableDlg::OnCode() {
    if (!m_bCodesOnly) {
        SetDisplayMode(FALSE);
    }
}

BOOL CTranslationTableDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    static const CommandEntry<CTranslationTableDlg> kCommands[] = {
        {IDC_TRANSLATION_CODE, BN_CLICKED, &CTranslationTableDlg::OnCode},
        {IDC_TRANSLATION_SYMBOL, BN_CLICKED, &CTranslationTableDlg::OnSymbol},
    };
    return DispatchCommand(this, kCommands, wParam) || CDialog::OnCommand(wParam, lParam);
}

BOOL CTranslationTableDlg::PreTranslateMessage(MSG* msg) {
    // A character typed with Alt is a mnemonic (the system character of the
    // window system), not a digit for the grid.
    if (msg != nullptr && msg->message == WM_CHAR && (msg->lParam & KF_ALTDOWN_LPARAM) == 0 &&
        msg->hwnd != nullptr && m_grid.GetSafeHwnd() != nullptr &&
        msg->hwnd->GetSafeHwnd() == m_grid.GetSafeHwnd()) {
        UINT ch = static_cast<UINT>(msg->wParam);
        OnGridChar(ch);
        if (ch == 0) {
            // The grid ignores the zeroed character.
            msg->wParam = 0;
            return FALSE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CTranslationTableDlg::OnGridChar(UINT& ch) {
    if (!IsHexDigit(ch)) {
        return;
    }
    const int col = m_grid.m_nCurCol;
    const int row = m_grid.m_nCurRow;
    // Only the data cells edit entries: 0x00 to 0x3F are never changed.
    if (col < 1 || col >= kGridColumns || row < 1 || row >= kGridRows) {
        return;
    }
    if (col != m_nLastCol || row != m_nLastRow) {
        m_bFirstDigit = TRUE;
    }
    m_nLastCol = col;
    m_nLastRow = row;
    BYTE& value = m_grid.m_table[static_cast<size_t>(CTranslationGrid::EntryOf(col, row))];
    CString text;
    if (m_bFirstDigit) {
        text = {static_cast<char>(ch), '0'};
        m_bFirstDigit = FALSE;
    } else {
        text = {Format("%.2X", value)[0], static_cast<char>(ch)};
        m_bFirstDigit = TRUE;
    }
    value = static_cast<BYTE>(HexToInt(text));
    m_grid.InvalidateCell(col, row);
    ch = 0;
}
