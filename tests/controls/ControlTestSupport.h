#pragma once

// Test support for the standard controls: a session on the tests' headless
// back end (queued input events, the last presented screen and caret), a modal test
// dialog built from a run-time template that records every WM_COMMAND it gets,
// and screen helpers that read the cells a control covers.
//
// Dialog units: one cell is 4 units across and 8 down, so templates written in
// multiples of those put every control on whole cells.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ControlPaint.h"
#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "platform/UiSession.h"
#include "platform/backends/Backend.h"
#include "support/HeadlessBackend.h"

namespace controls_test {

constexpr int kCol = 4; // dialog units a cell across
constexpr int kRow = 8; // dialog units a cell down

struct Notification {
    int id;
    UINT code;
    bool operator==(const Notification&) const = default;
};

// A modal dialog on a template of the test's own.
class CControlTestDialog : public CDialog {
public:
    explicit CControlTestDialog(std::vector<DialogControlTemplate> controls, int cols = 60,
                                int rows = 16);
    intptr_t Run();

    std::function<void(CControlTestDialog&)> onInit;
    std::vector<Notification> notifications;
    // Notifications of one control, codes only.
    std::vector<UINT> CodesOf(int id) const;
    int Count(int id, UINT code) const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<DialogControlTemplate> m_controls;
    DialogTemplate m_template{};
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The characters of cells (col, row) .. (col + n - 1, row), as UTF-8.
    std::string CellsText(int col, int row, int n) const;
    // The characters of a control's row (its middle row by default).
    std::string ControlRow(const CWnd* wnd, int row = -1) const;
    const Cell& ControlCell(const CWnd* wnd, int col, int row = -1) const;
    // Queues a click on a control's cell (col, row of its covered cells).
    void ClickControl(const CWnd* wnd, int col = 0, int row = -1);

    // The control with that ID as a wrapper object of type T (CButton,
    // CEdit, CComboBox), attached on first use.
    template <class T> T& Control(CWnd& dialog, int id) {
        CWnd* item = dialog.GetDlgItem(id);
        if (auto* attached = dynamic_cast<T*>(CWnd::FromHandlePermanent(item->m_hWnd))) {
            return *attached;
        }
        auto wrapper = std::make_unique<T>();
        wrapper->SubclassWindow(item->m_hWnd);
        T& result = *wrapper;
        m_attached.push_back(std::move(wrapper));
        return result;
    }

    HeadlessBackend* backend = nullptr;
    std::unique_ptr<CUiSession> session;

private:
    std::vector<std::unique_ptr<CWnd>> m_attached;
};

} // namespace controls_test
