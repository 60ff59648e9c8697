#include "support/HeadlessBackend.h"

#include "platform/Utf8Text.h"

HeadlessBackend::HeadlessBackend(int cols, int rows) : m_nCols(cols), m_nRows(rows) {}

void HeadlessBackend::Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) {
    m_lastScreen = screen;
    m_lastCaret = caret;
    m_lastCursor = cursor;
    ++m_nPresents;
}

InputEvent HeadlessBackend::NextEvent() {
    if (m_events.empty()) {
        ++m_nEndOfInput;
        return InputEvent{};
    }
    InputEvent event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

void HeadlessBackend::SetSize(int cols, int rows) {
    m_nCols = cols;
    m_nRows = rows;
    InputEvent event;
    event.kind = InputEvent::Kind::Resize;
    m_events.push_back(std::move(event));
}

void HeadlessBackend::QueueKey(UINT vk, KeyMods mods, char32_t ch) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.vk = vk;
    event.shift = mods.shift;
    event.ctrl = mods.ctrl;
    event.alt = mods.alt;
    event.ch = ch;
    m_events.push_back(std::move(event));
}

void HeadlessBackend::QueueChar(char32_t ch, KeyMods mods) {
    InputEvent event;
    event.kind = InputEvent::Kind::Char;
    event.ch = ch;
    event.shift = mods.shift;
    event.ctrl = mods.ctrl;
    event.alt = mods.alt;
    m_events.push_back(std::move(event));
}

void HeadlessBackend::QueueText(const std::string& text) {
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
    m_events.push_back(std::move(event));
}

void HeadlessBackend::QueueClose() {
    InputEvent event;
    event.kind = InputEvent::Kind::Close;
    m_events.push_back(std::move(event));
}

void HeadlessBackend::QueueCall(std::function<void()> call) {
    InputEvent event;
    event.kind = InputEvent::Kind::Call;
    event.call = std::move(call);
    m_events.push_back(std::move(event));
}

void HeadlessBackend::QueueEndOfInput() {
    m_events.push_back(InputEvent{});
}
