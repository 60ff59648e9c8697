#pragma once

// A modal dialog that holds one grid control (a CLiteGrid that records what it
// draws) and an OK button, for the grid's tests. The grid is configured and
// then sized in pixels when the dialog initialises, which sends its first
// WM_SIZE. Steps run inside the modal loop, one after the other, each after
// the input the step before it queued.

#include <functional>
#include <vector>

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "support/UiTestHarness.h"
#include "xlate/LiteGrid.h"

namespace xlate_test {

constexpr int kGridId = 300;

class CRecordingGrid : public CLiteGrid {
public:
    struct Drawn {
        int col;
        int row;
        UINT state;
    };
    void DrawCell(int col, int row, CRect rect, UINT state, CDC* pDC) override {
        drawn.push_back({col, row, state});
        CLiteGrid::DrawCell(col, row, rect, state, pDC);
    }
    // The state the last paint handed to DrawCell for a cell; -1 when it was not drawn.
    int LastState(int col, int row) const;
    void Scroll(int bar, UINT code, int thumb) { OnScroll(bar, code, thumb); }

    std::vector<Drawn> drawn;
};

class CGridHostDialog : public CDialog {
public:
    // The grid's client size in pixels, before any scroll bar shows.
    CGridHostDialog(UiTestHarness& ui, int width, int height);

    std::function<void(CRecordingGrid&)> configure;
    void Then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    intptr_t Run();

    BOOL OnInitDialog() override;

    // Inside a step: the screen cell where a grid cell starts, and a click on its centre.
    CPoint ScreenCellOf(int col, int row) const;
    void ClickCell(int col, int row);
    // Inside a step: paints now and reads the screen cells from a grid cell on.
    std::string ScreenText(int col, int row, int cells);
    const Cell& ScreenCell(int col, int row);

    CRecordingGrid grid;

private:
    void RunStep(size_t index);

    UiTestHarness& m_ui;
    int m_nWidth;
    int m_nHeight;
    std::vector<DialogControlTemplate> m_controls;
    DialogTemplate m_template{};
    std::vector<std::function<void()>> m_steps;
};

} // namespace xlate_test
