/*
 * Builds modal test dialogs from a control list, runs them on a scripted back end and reads the
 * result back as notifications, text and cells. SetUp makes the session that a dialog runs in, so
 * dialogs run between it and TearDown. A test queues events and calls, then Run works through
 * them; the queued calls look at the last presented screen with helpers that turn a control's own
 * column and row into screen cells.
 */
#include "ControlTestSupport.h"

#include <algorithm>

#include "platform/StandardControls.h"
#include "platform/Utf8Text.h"

namespace controls_test {

CControlTestDialog::CControlTestDialog(std::vector<DialogControlTemplate> controls, int cols,
                                       int rows)
    : CDialog(0), m_controls(std::move(controls)) {
    // Sizes arrive in cells and go into the template in dialog units: the default 60 by 16 becomes
    // 240 by 128.
    m_template = DialogTemplate{
        0,        "Controls",  DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
        0,        cols * kCol, rows * kRow,
        "Tahoma", 10,          m_controls};
}

intptr_t CControlTestDialog::Run() {
    return DoModalIndirect(m_template);
}

BOOL CControlTestDialog::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    // A test may leave the hook unset, and calling an empty std::function throws.
    if (onInit) {
        onInit(*this);
    }
    return result;
}

BOOL CControlTestDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The cast keeps the sign of the 16-bit ID, so 0xFFFF is recorded as -1. Recording comes
    // before the base class acts on the command.
    notifications.push_back({static_cast<short>(LOWORD(wParam)), HIWORD(wParam)});
    return CDialog::OnCommand(wParam, lParam);
}

std::vector<UINT> CControlTestDialog::CodesOf(int id) const {
    std::vector<UINT> codes;
    for (const Notification& n : notifications) {
        if (n.id == id) {
            codes.push_back(n.code);
        }
    }
    return codes;
}

int CControlTestDialog::Count(int id, UINT code) const {
    return static_cast<int>(
        std::count(notifications.begin(), notifications.end(), Notification{id, code}));
}

void ControlTest::SetUp() {
    RegisterStandardControlClasses();
    auto scripted = std::make_unique<HeadlessBackend>();
    // Taken before the move below, which hands ownership to the session; the pointer is good only
    // as long as the session.
    backend = scripted.get();
    session = std::make_unique<CUiSession>(std::move(scripted));
}

void ControlTest::TearDown() {
    // Every queued event was taken: no dialog ended before its script did.
    EXPECT_EQ(backend->PendingEventsBesidesChars(), 0U);
    // The wrappers are attached to windows of the session, so they go first.
    m_attached.clear();
    session.reset();
    backend = nullptr;
}

std::string ControlTest::CellsText(int col, int row, int n) const {
    const Screen& screen = backend->LastScreen();
    std::u32string text;
    for (int c = col; c < col + n; ++c) {
        // The second cell of a wide character adds nothing: the text reads as it shows.
        if (c >= 0 && c < screen.Cols() && row >= 0 && row < screen.Rows() &&
            screen.At(c, row).ch != kWideCharTail) {
            text.push_back(screen.At(c, row).ch);
        }
    }
    return EncodeUtf8(text);
}

std::string ControlTest::ControlRow(const CWnd* wnd, int row) const {
    const CellBox box = CellBoxOf(wnd);
    return CellsText(box.col0, box.row0 + (row < 0 ? box.MiddleRow() : row), box.cols);
}

const Cell& ControlTest::ControlCell(const CWnd* wnd, int col, int row) const {
    const CellBox box = CellBoxOf(wnd);
    return backend->LastScreen().At(box.col0 + col, box.row0 + (row < 0 ? box.MiddleRow() : row));
}

void ControlTest::ClickControl(const CWnd* wnd, int col, int row) {
    const CellBox box = CellBoxOf(wnd);
    // The screen position is worked out now, not when the click is handled, so the control must
    // already exist and stay where it is.
    backend->QueueClick(box.col0 + col, box.row0 + (row < 0 ? box.MiddleRow() : row));
}

} // namespace controls_test
