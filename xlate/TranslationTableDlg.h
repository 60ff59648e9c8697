#pragma once

// CTranslationTableDlg: the modal dialog (template 138) that edits entries
// 0x40 to 0xFF of an EBCDIC-to-ASCII translation table in a 12 x 16 grid, as
// two-digit hexadecimal codes or as the characters they stand for.
//
// Every entry starts as 0x00, so entries the caller does not fill stay 0x00.
// Pages open it through EditTranslationRows (xlate/TranslationTableEdit.h).

#include <span>

#include "platform/Button.h"
#include "platform/Dialog.h"
#include "xlate/TranslationGrid.h"

class CTranslationTableDlg : public CDialog {
public:
    // bCodesOnly: only the code view is offered (no Symbol or Code button).
    explicit CTranslationTableDlg(BOOL bCodesOnly, CWnd* pParent = nullptr);

    // The 256-entry table, indexed by EBCDIC code.
    BYTE* GetTable() { return m_grid.m_table.data(); }
    const BYTE* GetTable() const { return m_grid.m_table.data(); }
    std::span<BYTE, kTranslationTableSize> Table() { return m_grid.m_table; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CString KeyHelp() const override;
    // The grid, for tests and owners that read the current cell.
    CTranslationGrid& Grid() { return m_grid; }
    const CTranslationGrid& Grid() const { return m_grid; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void SetDisplayMode(BOOL bSymbol);
    // A character typed into the grid; sets ch to 0 when it takes it.
    void OnGridChar(UINT& ch);
    void OnSymbol();
    void OnCode();

    CButton m_btnSymbol;
    CButton m_btnCode;
    int m_nLastCol = -1;
    int m_nLastRow = -1;
    BOOL m_bFirstDigit = TRUE;
    BOOL m_bCodesOnly;
    CTranslationGrid m_grid;
};
