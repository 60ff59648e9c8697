/*
 * Runs a grid inside a modal dialog and lets tests act on it from queued steps. Run queues the
 * first step and enters the modal loop, where OnInitDialog attaches, configures and sizes the
 * grid; the helpers then turn grid cells into screen cells for clicks and reads.
 */
#include "GridHost.h"

#include "platform/Utf8Text.h"
#include "resources/DialogTemplates.h"

namespace xlate_test {

int CRecordingGrid::LastState(int col, int row) const {
    // Entries pile up over successive paints, so the search starts at the newest.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (it->col == col && it->row == row) {
            return static_cast<int>(it->state);
        }
    }
    return -1;
}

CGridHostDialog::CGridHostDialog(UiTestHarness& ui, int width, int height)
    : CDialog(0), m_ui(ui), m_nWidth(width), m_nHeight(height) {
    m_controls = {
        dlg::DefPushButton(IDOK, "OK", 200, 8, 32, 8),
        {kGridId, "LiteGrid", "", dlg::kVisibleChild | WS_TABSTOP, 4, 8, 0, 0},
    };
    m_template = {0, "Grid", kModalStyle, 0, 240, 160, "Tahoma", 10, m_controls};
}

intptr_t CGridHostDialog::Run() {
    if (!m_steps.empty()) {
        m_ui.QueueCall([this] { RunStep(0); });
    }
    return DoModalIndirect(m_template);
}

void CGridHostDialog::RunStep(size_t index) {
    m_steps[index]();
    // Queuing the next step only now places it behind the input this step has queued, so it sees
    // the result.
    if (index + 1 < m_steps.size()) {
        m_ui.QueueCall([this, index] { RunStep(index + 1); });
    }
}

BOOL CGridHostDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    grid.SubclassDlgItem(kGridId, this);
    // The grid is attached by now, so the setters act on a live window.
    if (configure) {
        configure(grid);
    }
    CRect rect;
    grid.GetWindowRect(&rect);
    // MoveWindow takes the parent's client coordinates, not screen ones.
    ScreenToClient(&rect);
    grid.MoveWindow(rect.left, rect.top, m_nWidth, m_nHeight);
    return TRUE;
}

CPoint CGridHostDialog::ScreenCellOf(int col, int row) const {
    const CRect rect = grid.GetCellRect(col, row);
    CPoint origin(rect.left, rect.top);
    grid.ClientToScreen(&origin);
    return {origin.x / kCellWidth, origin.y / kCellHeight};
}

void CGridHostDialog::ClickCell(int col, int row) {
    const CRect rect = grid.GetCellRect(col, row);
    CPoint centre(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
    grid.ClientToScreen(&centre);
    m_ui.QueueClick(centre.x / kCellWidth, centre.y / kCellHeight);
}

std::string CGridHostDialog::ScreenText(int col, int row, int cells) {
    // Pending changes must reach the screen before it is read.
    m_ui.PaintNow();
    const CPoint start = ScreenCellOf(col, row);
    std::string text;
    for (int i = 0; i < cells; ++i) {
        text += EncodeUtf8(m_ui.CellAt(start.x + i, start.y).ch);
    }
    return text;
}

const Cell& CGridHostDialog::ScreenCell(int col, int row) {
    m_ui.PaintNow();
    const CPoint start = ScreenCellOf(col, row);
    return m_ui.CellAt(start.x, start.y);
}

} // namespace xlate_test
