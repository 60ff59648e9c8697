#pragma once

// The tests' one back end, without a terminal. Input events are queued in
// advance (a list, key and text helpers, or the lines of an event script) or
// from a Call event while the loop runs; the last presented screen, caret and
// cursor are kept for inspection, and a script's "dump" lines keep the screen
// shown at that point, as the script back end writes it. When the queue runs
// dry the back end answers EndOfInput, so every modal run ends. With chaos
// switched on it also changes the screen size and presses the close box at
// random moments among the queued events (what a script cannot ask for).

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/backends/Backend.h"

struct KeyMods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// Random resizes and close requests mixed into the queued events.
struct ChaosOptions {
    std::uint32_t seed = 0;
    // A resize picks one of these sizes (cols, rows).
    std::vector<std::pair<int, int>> sizes;
    // Chances in a thousand, per event asked for.
    int resizePerMille = 20;
    int closePerMille = 5;
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int cols = 80, int rows = 24);
    // Plays the events, then ends the input.
    explicit HeadlessBackend(std::vector<InputEvent> events, int cols = 80, int rows = 24);

    int Cols() const override { return m_nCols; }
    int Rows() const override { return m_nRows; }
    void Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) override;
    InputEvent NextEvent() override;

    // Changes the size and queues a Resize event.
    void SetSize(int cols, int rows);

    // ch: the character the key types, if any.
    void QueueKey(UINT vk, KeyMods mods = {}, char32_t ch = 0);
    // A named key (VK_TAB, VK_F4, VK_HOME...) as the terminal delivers it:
    // Space, Enter, Tab and Backspace type their character unless Ctrl or Alt
    // is held.
    void QueueNamedKey(UINT vk, KeyMods mods = {});
    void QueueChar(char32_t ch, KeyMods mods = {});
    // One Char event a code point of the UTF-8 text.
    void QueueText(const std::string& text);
    void QueueClick(int col, int row, KeyMods mods = {});
    void QueueClose();
    void QueueCall(std::function<void()> call);
    void QueueEndOfInput();
    void QueueEvent(InputEvent event);
    // The lines of an event script in the QORVEL_UI=script language, read by
    // the script back end's own line reader. Throws std::invalid_argument,
    // naming the line, for a line that reader refuses.
    void QueueScript(const std::string& script);

    // From now on, every event asked for may instead be a resize or a close.
    void SetChaos(const ChaosOptions& options);

    size_t PendingEvents() const;
    // Queued events other than characters.
    size_t PendingEventsBesidesChars() const;

    const Screen& LastScreen() const { return m_lastScreen; }
    std::optional<CPoint> LastCaret() const { return m_lastCaret; }
    Cursor LastCursor() const { return m_lastCursor; }
    int PresentCount() const { return m_nPresents; }
    // How many times the queue was found empty (each answered with EndOfInput).
    int EndOfInputCount() const { return m_nEndOfInput; }
    // The screens the dump lines asked for, each followed by a line "----",
    // as the script back end appends them to its dump file.
    const std::string& DumpText() const { return m_dumpText; }

private:
    struct Queued {
        InputEvent event;
        bool dump = false; // a dump line's place among the events
    };

    // A random resize or close while chaos is on, or nothing.
    std::optional<InputEvent> ChaosEvent();

    int m_nCols;
    int m_nRows;
    std::deque<Queued> m_events;
    Screen m_lastScreen;
    std::optional<CPoint> m_lastCaret;
    Cursor m_lastCursor = Cursor::Arrow;
    int m_nPresents = 0;
    int m_nEndOfInput = 0;
    std::string m_dumpText;
    std::optional<ChaosOptions> m_chaos;
    std::mt19937 m_chaosEngine;
};

namespace qorvel::test {

// Events for a list given to the back end at construction.
// A key-down with no character.
InputEvent Key(UINT vk, bool shift = false, bool alt = false);
InputEvent Call(std::function<void()> fn);
// The characters of text, one event each.
std::vector<InputEvent> Type(const std::string& text);

} // namespace qorvel::test
