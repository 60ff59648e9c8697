/*
 * Runs the translation table dialog on the harness's back end and translates between grid cells,
 * pixels and screen cells for the test. Steps are stored by Then and started by Run, each one
 * queued as a call into the modal loop, where it can click on or read the live dialog. The dialog
 * is a member, so its table can still be read after the loop has ended.
 */
#include "support/TranslationDialogDriver.h"

#include <span>

#include "catalog/TranslationRows.h"
#include "platform/Utf8Text.h"

TranslationDialogDriver::TranslationDialogDriver(UiTestHarness& ui, BOOL bCodesOnly)
    : m_ui(ui), m_dialog(bCodesOnly) {}

void TranslationDialogDriver::SetEntries(int first, std::initializer_list<BYTE> values) {
    int entry = first;
    for (BYTE v : values) {
        m_dialog.GetTable()[entry++] = v;
    }
}

// The span covers the table's 256 entries, one for each byte value.
void TranslationDialogDriver::SetRows(const CStringArray& rows) {
    HexRowsToTableEnd(rows, std::span<BYTE>(m_dialog.GetTable(), 256));
}

void TranslationDialogDriver::Then(std::function<void()> step) {
    m_steps.push_back(std::move(step));
}

intptr_t TranslationDialogDriver::Run() {
    if (!m_steps.empty()) {
        m_ui.QueueCall([this] { RunStep(0); });
    }
    return m_dialog.DoModal();
}

// Queues the next step after the current one has returned, so input queued by step 0 sits ahead of
// step 1 in the queue. Queuing the steps up front would run them before that input.
void TranslationDialogDriver::RunStep(size_t index) {
    m_steps[index]();
    if (index + 1 < m_steps.size()) {
        m_ui.QueueCall([this, index] { RunStep(index + 1); });
    }
}

std::array<BYTE, 256> TranslationDialogDriver::Table() const {
    std::array<BYTE, 256> table{};
    const BYTE* entries = m_dialog.GetTable();
    std::copy(entries, entries + 256, table.begin());
    return table;
}

namespace {
// Integer division: any pixel inside a screen cell gives that cell's column and row.
CPoint PixelToCell(CPoint pixel) {
    return {pixel.x / kCellWidth, pixel.y / kCellHeight};
}
} // namespace

CPoint TranslationDialogDriver::ScreenCellOf(int col, int row) const {
    const CRect rect = m_dialog.Grid().GetCellRect(col, row);
    CPoint origin(rect.left, rect.top);
    m_dialog.Grid().ClientToScreen(&origin);
    return PixelToCell(origin);
}

// Aims at the middle of the rectangle, so the click lands within the grid cell even where its
// edges do not fall on screen cell borders. The position is worked out at the time of the call, so
// later movement of the grid is not followed.
void TranslationDialogDriver::ClickCell(int col, int row) {
    const CRect rect = m_dialog.Grid().GetCellRect(col, row);
    CPoint centre(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
    m_dialog.Grid().ClientToScreen(&centre);
    const CPoint cell = PixelToCell(centre);
    m_ui.QueueClick(cell.x, cell.y);
}

void TranslationDialogDriver::ClickButton(int id) {
    CWnd* control = m_dialog.GetDlgItem(id);
    if (control == nullptr) {
        return;
    }
    CRect rect;
    control->GetWindowRect(&rect);
    const CPoint cell =
        PixelToCell(CPoint(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2));
    m_ui.QueueClick(cell.x, cell.y);
}

std::string TranslationDialogDriver::CellText(int col, int row) {
    m_ui.PaintNow();
    const CTranslationGrid& grid = m_dialog.Grid();
    const CRect rect = grid.GetCellRect(col, row);
    CPoint origin(rect.left, rect.top);
    grid.ClientToScreen(&origin);
    // The cells whose centre pixels the cell's rectangle covers.
    std::string text;
    const int y = origin.y + rect.Height() / 2;
    for (int x = origin.x; x < origin.x + rect.Width(); ++x) {
        // True for one pixel column in each screen cell, so a character is taken once however many
        // pixels wide the cell is.
        if (x % kCellWidth == kCellWidth / 2) {
            const Cell& cell = m_ui.CellAt(x / kCellWidth, y / kCellHeight);
            text += EncodeUtf8(cell.ch);
        }
    }
    return text;
}

const Cell& TranslationDialogDriver::CellLook(int col, int row) {
    m_ui.PaintNow();
    const CPoint cell = ScreenCellOf(col, row);
    return m_ui.CellAt(cell.x, cell.y);
}

bool TranslationDialogDriver::IsShown(int id) const {
    const CWnd* control = m_dialog.GetDlgItem(id);
    return control != nullptr && control->IsWindowVisible();
}

int TranslationDialogDriver::FocusId() const {
    const CWnd* focus = CWnd::GetFocus();
    // Focus on an object without a window counts as no focus and gives 0.
    return focus != nullptr && focus->GetSafeHwnd() != nullptr ? focus->GetDlgCtrlID() : 0;
}
