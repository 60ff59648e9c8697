#pragma once

// TranslationDialogDriver: runs the translation table dialog headless with a
// given table, drives it with keys and clicks, and reads back the table and
// what the grid drew.
//
//   UiTestHarness ui;
//   TranslationDialogDriver drv(ui, FALSE);
//   drv.SetEntries(0x40, {0x41, 0x42});
//   drv.Then([&] { drv.ClickCell(2, 3); ui.QueueText("af"); });
//   drv.Then([&] { EXPECT_EQ(drv.CellText(2, 3), "AF "); drv.ClickButton(IDOK); });
//   EXPECT_EQ(drv.Run(), IDOK);
//   EXPECT_EQ(drv.Table()[0x52], 0xAF);
//
// Steps run in order inside the dialog's modal loop; the input a step queues
// is delivered before the next step runs, so a step can click where the dialog
// really is. When the steps and their input run out the dialog closes as by
// its close box (IDCANCEL).

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/UiTestHarness.h"
#include "xlate/TranslationTableDlg.h"

class TranslationDialogDriver {
public:
    TranslationDialogDriver(UiTestHarness& ui, BOOL bCodesOnly);

    CTranslationTableDlg& Dialog() { return m_dialog; }
    CTranslationGrid& Grid() { return m_dialog.Grid(); }

    // Before Run: entries from first on get the values; rows go in as a caller puts them.
    void SetEntries(int first, std::initializer_list<BYTE> values);
    void SetRows(const CStringArray& rows);

    void Then(std::function<void()> step);
    // DoModal with the steps; the table stays readable afterwards.
    intptr_t Run();
    std::array<BYTE, 256> Table() const;

    // Inside a step: queue a click on the centre of a grid cell or of a control.
    void ClickCell(int col, int row);
    void ClickButton(int id);
    // Inside a step: paints now, then the characters of the screen cells that a
    // grid cell covers (three cells a column), and the first of those cells.
    std::string CellText(int col, int row);
    const Cell& CellLook(int col, int row);
    // The screen cell (column, row) where a grid cell starts.
    CPoint ScreenCellOf(int col, int row) const;
    bool IsShown(int id) const;
    // The control with the keyboard focus (its ID), or 0.
    int FocusId() const;

private:
    void RunStep(size_t index);

    UiTestHarness& m_ui;
    CTranslationTableDlg m_dialog;
    std::vector<std::function<void()>> m_steps;
};
