/*
 * Builds input events for a test and plays them back in order to the code that asks for them.
 * Present keeps a copy of the latest screen for the test to look at, and ignores caret and cursor.
 */
#include "support/PlayedBackend.h"

#include <iterator>
#include <utility>

namespace qorvel::test {

InputEvent Key(UINT vk, bool shift, bool alt) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.vk = vk;
    e.shift = shift;
    e.alt = alt;
    return e;
}

InputEvent Call(std::function<void()> fn) {
    InputEvent e;
    e.kind = InputEvent::Kind::Call;
    e.call = std::move(fn);
    return e;
}

std::vector<InputEvent> Type(const std::string& text) {
    std::vector<InputEvent> events;
    for (const char c : text) {
        InputEvent e;
        e.kind = InputEvent::Kind::Char;
        // Going through unsigned char keeps a byte such as 0x80 at 128 instead of sign-extending
        // it.
        e.ch = static_cast<char32_t>(static_cast<unsigned char>(c));
        events.push_back(e);
    }
    return events;
}

PlayedBackend::PlayedBackend(std::vector<InputEvent> events)
    : m_events(std::make_move_iterator(events.begin()), std::make_move_iterator(events.end())) {}

void PlayedBackend::Present(const Screen& screen, std::optional<CPoint>, Cursor) {
    m_last = screen;
}

InputEvent PlayedBackend::NextEvent() {
    if (m_events.empty()) {
        // Answered as often as asked once the list is used up.
        return InputEvent{};
    }
    InputEvent e = std::move(m_events.front());
    m_events.pop_front();
    return e;
}

} // namespace qorvel::test
