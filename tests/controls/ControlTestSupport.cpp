#include "ControlTestSupport.h"

#include <algorithm>

#include "platform/StandardControls.h"
#include "platform/Utf8Text.h"

namespace controls_test {

void ScriptedBackend::Present(const Screen& screen, std::optional<CPoint> caret, Cursor) {
    m_screen = screen;
    m_caret = caret;
}

InputEvent ScriptedBackend::NextEvent() {
    if (m_events.empty()) {
        return InputEvent{};
    }
    InputEvent event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

size_t ScriptedBackend::Pending() const {
    return static_cast<size_t>(std::count_if(m_events.begin(), m_events.end(), [](const auto& e) {
        return e.kind != InputEvent::Kind::Char;
    }));
}

void ScriptedBackend::Press(UINT vk, bool shift, bool ctrl, bool alt) {
    InputEvent key;
    key.kind = InputEvent::Kind::Key;
    key.vk = vk;
    key.shift = shift;
    key.ctrl = ctrl;
    key.alt = alt;
    const char32_t typed = vk == VK_SPACE    ? U' '
                           : vk == VK_RETURN ? U'\r'
                           : vk == VK_TAB    ? U'\t'
                           : vk == VK_BACK   ? U'\b'
                                             : 0;
    if (!alt && !ctrl) {
        key.ch = typed;
    }
    m_events.push_back(key);
}

void ScriptedBackend::Char(char32_t ch) {
    InputEvent event;
    event.kind = InputEvent::Kind::Char;
    event.ch = ch;
    m_events.push_back(event);
}

void ScriptedBackend::Type(const std::string& utf8) {
    for (const char32_t ch : DecodeUtf8(utf8)) {
        Char(ch);
    }
}

void ScriptedBackend::Click(int col, int row) {
    InputEvent event;
    event.kind = InputEvent::Kind::Click;
    event.col = col;
    event.row = row;
    m_events.push_back(event);
}

void ScriptedBackend::Call(std::function<void()> call) {
    InputEvent event;
    event.kind = InputEvent::Kind::Call;
    event.call = std::move(call);
    m_events.push_back(std::move(event));
}

CControlTestDialog::CControlTestDialog(std::vector<DialogControlTemplate> controls, int cols,
                                       int rows)
    : CDialog(0), m_controls(std::move(controls)) {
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
    if (onInit) {
        onInit(*this);
    }
    return result;
}

BOOL CControlTestDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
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
    auto scripted = std::make_unique<ScriptedBackend>();
    backend = scripted.get();
    session = std::make_unique<CUiSession>(std::move(scripted));
}

void ControlTest::TearDown() {
    // Every queued event was taken: no dialog ended before its script did.
    EXPECT_EQ(backend->Pending(), 0U);
    m_attached.clear();
    session.reset();
    backend = nullptr;
}

std::string ControlTest::CellsText(int col, int row, int n) const {
    const Screen& screen = backend->LastScreen();
    std::u32string text;
    for (int c = col; c < col + n; ++c) {
        if (c >= 0 && c < screen.Cols() && row >= 0 && row < screen.Rows()) {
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
    backend->Click(box.col0 + col, box.row0 + (row < 0 ? box.MiddleRow() : row));
}

} // namespace controls_test
