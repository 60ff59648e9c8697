#pragma once

// The one decoder of what a terminal sends: the bytes, as they arrived, become
// input events (keys with their characters, clicks, Ctrl+C as a close).
//
// Escape sequences come from a table: the terminal description's own key
// sequences first, then the common xterm, VT220, rxvt and Linux console forms
// of the cursor keys, Home, End, Insert, Delete, Page Up/Down and the function
// keys with their Shift/Alt/Ctrl forms, whatever the terminal type says. Any
// other complete sequence is dropped, never typed as text. Mouse reports (X10
// and SGR forms) give a click for a press of the first button.
//
// Terminals send Alt+key as ESC and the key, so ESC is Alt only for what came
// with it: in the same read, or within kAltWindow. An ESC with nothing after
// it in that time is Escape itself. Under UTF-8 bytes that make no character
// are dropped.

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backends/Backend.h"
#include "platform/backends/KeyNames.h"

class TerminalKeys {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kAltWindow{10};
    // How long the rest of a sequence may take to come.
    static constexpr std::chrono::milliseconds kSequenceWindow{50};

    // known: the terminal description's sequences (each starting with ESC) and their keys.
    TerminalKeys(std::vector<std::pair<std::string, KeyStroke>> known, bool utf8);

    // Bytes of one read, and when they came.
    void Feed(std::string_view bytes, Clock::time_point at);
    // The next event the bytes make as of now; nullopt while none is complete.
    std::optional<InputEvent> Take(Clock::time_point now);
    // When Take may have more without new bytes (a lone ESC turning into
    // Escape, a cut sequence being given up); nullopt when nothing waits.
    std::optional<Clock::time_point> Deadline() const;

    // The key of a complete escape sequence, if the table knows it (no mouse).
    std::optional<KeyStroke> SequenceKey(std::string_view sequence) const;

private:
    enum class Scan { Complete, Partial, Invalid };
    // The length of the escape sequence at the start of text, or Partial.
    Scan ScanSequence(std::string_view text, size_t& length) const;
    void Drop(size_t count);
    std::optional<InputEvent> Character(Clock::time_point now);

    std::vector<std::pair<std::string, KeyStroke>> m_known;
    bool m_bUtf8;
    std::string m_bytes;
    // When each byte of m_bytes came, and whether it came in the same read as the one before.
    std::deque<Clock::time_point> m_times;
    std::deque<bool> m_sameRead;
};
