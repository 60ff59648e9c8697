#pragma once

// The tests' back end, without a terminal: input events are queued in advance
// (or from a Call event while the loop runs), and the last presented screen,
// caret and cursor are kept for inspection. When the queue runs dry the back
// end answers EndOfInput, so every modal run ends.

#include <deque>

#include "platform/backends/Backend.h"

struct KeyMods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int cols = 80, int rows = 24);

    int Cols() const override { return m_nCols; }
    int Rows() const override { return m_nRows; }
    void Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) override;
    InputEvent NextEvent() override;

    // Changes the size and queues a Resize event.
    void SetSize(int cols, int rows);

    // ch: the character the key types, if any.
    void QueueKey(UINT vk, KeyMods mods = {}, char32_t ch = 0);
    void QueueChar(char32_t ch, KeyMods mods = {});
    // One Char event a code point of the UTF-8 text.
    void QueueText(const std::string& text);
    void QueueClick(int col, int row, KeyMods mods = {});
    void QueueClose();
    void QueueCall(std::function<void()> call);
    void QueueEndOfInput();
    void QueueEvent(InputEvent event) { m_events.push_back(std::move(event)); }
    size_t PendingEvents() const { return m_events.size(); }

    const Screen& LastScreen() const { return m_lastScreen; }
    std::optional<CPoint> LastCaret() const { return m_lastCaret; }
    Cursor LastCursor() const { return m_lastCursor; }
    int PresentCount() const { return m_nPresents; }
    // How many times the queue was found empty (each answered with EndOfInput).
    int EndOfInputCount() const { return m_nEndOfInput; }

private:
    int m_nCols;
    int m_nRows;
    std::deque<InputEvent> m_events;
    Screen m_lastScreen;
    std::optional<CPoint> m_lastCaret;
    Cursor m_lastCursor = Cursor::Arrow;
    int m_nPresents = 0;
    int m_nEndOfInput = 0;
};
