/*
 * Stands in for a real screen and keyboard: it keeps what was last presented and feeds prepared
 * events to the loop under test. The Queue methods and scripts append to one queue, which
 * NextEvent empties from the front. Script dump lines wait in that same queue and are turned into
 * text when they are reached, so they show the screen as it was at that point. With chaos switched
 * on, random resizes and closes are slipped in ahead of the queue.
 */
#include "support/HeadlessBackend.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/Utf8Text.h"
#include "platform/backends/KeyNames.h"
#include "platform/backends/ScriptLine.h"

HeadlessBackend::HeadlessBackend(int cols, int rows) : m_nCols(cols), m_nRows(rows) {}

// Delegates first, so the size is set before any event is queued. The vector is the constructor's
// own copy, so its events can be moved out.
HeadlessBackend::HeadlessBackend(std::vector<InputEvent> events, int cols, int rows)
    : HeadlessBackend(cols, rows) {
    for (InputEvent& event : events) {
        QueueEvent(std::move(event));
    }
}

void HeadlessBackend::Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) {
    // Only the latest screen, caret and cursor are kept; the counter tells how often the loop has
    // drawn.
    m_lastScreen = screen;
    m_lastCaret = caret;
    m_lastCursor = cursor;
    ++m_nPresents;
}

InputEvent HeadlessBackend::NextEvent() {
    // A chaos event leaves the queue untouched, so prepared events are delayed by it but not lost.
    if (std::optional<InputEvent> chaos = ChaosEvent()) {
        return std::move(*chaos);
    }
    // A dump line writes what the loop presented before it asked for the next event.
    while (!m_events.empty() && m_events.front().dump) {
        m_dumpText += m_lastScreen.ToText() + "----\n";
        m_events.pop_front();
    }
    // An exhausted queue gives a default event on each call and counts it, so a test can see how
    // often the loop asked for more.
    if (m_events.empty()) {
        ++m_nEndOfInput;
        return InputEvent{};
    }
    InputEvent event = std::move(m_events.front().event);
    m_events.pop_front();
    return event;
}

std::optional<InputEvent> HeadlessBackend::ChaosEvent() {
    if (!m_chaos) {
        return std::nullopt;
    }
    // One roll decides between both kinds. With 20 and 5 per mille and sizes given, 0 to 19
    // resizes, 20 to 24 closes, and the rest goes on to the queue.
    const int roll = static_cast<int>(m_chaosEngine() % 1000);
    if (roll < m_chaos->resizePerMille && !m_chaos->sizes.empty()) {
        const auto [cols, rows] = m_chaos->sizes[m_chaosEngine() % m_chaos->sizes.size()];
        // The new size is in place before the event goes out, so the loop finds it when it reacts.
        m_nCols = cols;
        m_nRows = rows;
        InputEvent resize;
        resize.kind = InputEvent::Kind::Resize;
        return resize;
    }
    if (roll < m_chaos->resizePerMille + m_chaos->closePerMille) {
        InputEvent close;
        close.kind = InputEvent::Kind::Close;
        return close;
    }
    return std::nullopt;
}

void HeadlessBackend::SetChaos(const ChaosOptions& options) {
    m_chaos = options;
    // Seeding anew makes a run repeatable: the same options and the same calls give the same
    // events.
    m_chaosEngine.seed(options.seed);
}

// The size changes at once, but the Resize event waits its turn behind what is already queued.
void HeadlessBackend::SetSize(int cols, int rows) {
    m_nCols = cols;
    m_nRows = rows;
    InputEvent event;
    event.kind = InputEvent::Kind::Resize;
    QueueEvent(std::move(event));
}

void HeadlessBackend::QueueEvent(InputEvent event) {
    m_events.push_back({std::move(event), false});
}

void HeadlessBackend::QueueKey(UINT vk, KeyMods mods, char32_t ch) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.vk = vk;
    event.shift = mods.shift;
    event.ctrl = mods.ctrl;
    event.alt = mods.alt;
    event.ch = ch;
    QueueEvent(std::move(event));
}

void HeadlessBackend::QueueNamedKey(UINT vk, KeyMods mods) {
    QueueEvent(KeyStrokeEvent(NamedKeyStroke(vk, mods.shift, mods.ctrl, mods.alt)));
}

void HeadlessBackend::QueueChar(char32_t ch, KeyMods mods) {
    InputEvent event;
    event.kind = InputEvent::Kind::Char;
    event.ch = ch;
    event.shift = mods.shift;
    event.ctrl = mods.ctrl;
    event.alt = mods.alt;
    QueueEvent(std::move(event));
}

void HeadlessBackend::QueueText(const std::string& text) {
    // One event for each code point and not for each byte, so "ü" is a single Char.
    for (char32_t ch : DecodeUtf8(text)) {
        QueueChar(ch);
    }
}

void HeadlessBackend::QueueClick(int col, int row, KeyMods mods) {
    InputEvent event;
    event.kind = InputEvent::Kind::Click;
    event.col = col;
    event.row = row;
    event.shift = mods.shift;
    event.ctrl = mods.ctrl;
    event.alt = mods.alt;
    QueueEvent(std::move(event));
}

void HeadlessBackend::QueueClose() {
    InputEvent event;
    event.kind = InputEvent::Kind::Close;
    QueueEvent(std::move(event));
}

void HeadlessBackend::QueueCall(std::function<void()> call) {
    QueueEvent(qorvel::test::Call(std::move(call)));
}

void HeadlessBackend::QueueEndOfInput() {
    // Ends the input at a chosen place with more events behind it; unlike an empty queue, this is
    // not counted in m_nEndOfInput.
    QueueEvent(InputEvent{});
}

void HeadlessBackend::QueueScript(const std::string& script) {
    std::istringstream lines(script);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Skipped lines count too, so the number in the error message matches the script's text.
        // Events from lines before a bad one are already queued when it throws.
        ++number;
        ScriptLine parsed = ParseScriptLine(line);
        switch (parsed.kind) {
        case ScriptLine::Kind::Skip:
            break;
        case ScriptLine::Kind::Dump:
            // The event is only a filler; the flag makes NextEvent write the screen and go on to
            // the next entry.
            m_events.push_back({InputEvent{}, true});
            break;
        case ScriptLine::Kind::Events:
            for (InputEvent& event : parsed.events) {
                QueueEvent(std::move(event));
            }
            break;
        case ScriptLine::Kind::Bad:
            throw std::invalid_argument("event script line " + std::to_string(number) +
                                        " cannot be read: " + line);
        }
    }
}

size_t HeadlessBackend::PendingEvents() const {
    return m_events.size();
}

size_t HeadlessBackend::PendingEventsBesidesChars() const {
    return static_cast<size_t>(std::count_if(m_events.begin(), m_events.end(), [](const Queued& q) {
        // Dump entries count whatever their filler event's kind is.
        return q.dump || q.event.kind != InputEvent::Kind::Char;
    }));
}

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
    for (const char32_t ch : DecodeUtf8(text)) {
        InputEvent e;
        e.kind = InputEvent::Kind::Char;
        e.ch = ch;
        events.push_back(e);
    }
    return events;
}

} // namespace qorvel::test
