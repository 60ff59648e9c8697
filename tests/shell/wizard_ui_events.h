#pragma once

// Input for the wizard's headless tests: a back end that plays a list of
// events (keys, characters, calls into the running dialog) and then reports
// the end of input, so that every run ends.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "platform/UiSession.h"
#include "platform/backends/Backend.h"

namespace wizard_test {

inline InputEvent Key(UINT vk, bool shift = false, bool alt = false) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.vk = vk;
    e.shift = shift;
    e.alt = alt;
    return e;
}

inline InputEvent Call(std::function<void()> fn) {
    InputEvent e;
    e.kind = InputEvent::Kind::Call;
    e.call = std::move(fn);
    return e;
}

inline std::vector<InputEvent> Type(const std::string& text) {
    std::vector<InputEvent> events;
    for (const char c : text) {
        InputEvent e;
        e.kind = InputEvent::Kind::Char;
        e.ch = static_cast<char32_t>(static_cast<unsigned char>(c));
        events.push_back(e);
    }
    return events;
}

class PlayedBackend : public Backend {
public:
    explicit PlayedBackend(std::vector<InputEvent> events)
        : m_events(events.begin(), events.end()) {}
    int Cols() const override { return 80; }
    int Rows() const override { return 24; }
    void Present(const Screen& screen, std::optional<CPoint>, Cursor) override { m_last = screen; }
    InputEvent NextEvent() override {
        if (m_events.empty()) {
            return InputEvent{};
        }
        InputEvent e = std::move(m_events.front());
        m_events.pop_front();
        return e;
    }
    const Screen& LastScreen() const { return m_last; }

private:
    std::deque<InputEvent> m_events;
    Screen m_last;
};

// Opens a UI session that plays the events.
inline std::unique_ptr<CUiSession> OpenSession(std::vector<InputEvent> events) {
    return std::make_unique<CUiSession>(std::make_unique<PlayedBackend>(std::move(events)));
}

// Runs the dialog modally on a session that plays the events.
inline intptr_t RunModal(CDialog& dialog, std::vector<InputEvent> events) {
    const auto session = OpenSession(std::move(events));
    return dialog.DoModal();
}

// The ID of the control that has the focus, or 0.
inline int FocusedId() {
    CWnd* focus = CWnd::GetFocus();
    return focus != nullptr ? focus->GetDlgCtrlID() : 0;
}

} // namespace wizard_test
