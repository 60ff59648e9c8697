#pragma once

// The terminal's input, read on a thread of its own and handed to ncurses
// through a pipe. Terminals send Alt+key as ESC and the key, so an ESC followed
// by a key can only be told from Escape and then the key by when the bytes
// came: together is Alt+key, apart is two keys. ncurses can judge that only
// while it waits for input; keys typed while the wizard is busy (a page being
// set up) wait in the terminal together and would merge. The thread is never
// busy: an ESC with nothing after it within the escape delay goes on as
// kLoneEscape, a sequence of its own that no later byte can join. Mouse reports
// are taken out here too (ncurses loses a click when a key follows it at once):
// a press of the first button goes on as kClick, and TakeClick gives its cell.
// Under a UTF-8 locale bytes that make no UTF-8 character are dropped: ncurses
// would swallow the keys after them into the broken character.

#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// A press of the first mouse button on a cell, counted from 0 at the top left.
struct MouseClick {
    int col = 0;
    int row = 0;
};

class TerminalInput {
    struct StartToken {
        explicit StartToken() = default;
    };

public:
    // What a lone Escape becomes; the back end defines it as a key of its own.
    static constexpr const char* kLoneEscape = "\033[27;0~";
    // Stands for the next click TakeClick gives; also a key of its own.
    static constexpr const char* kClick = "\033[27;1~";

    // Null when the pipe or the thread cannot be had.
    // utf8: the locale's text is UTF-8, and bytes that are not are dropped.
    static std::unique_ptr<TerminalInput> Start(int terminal, int escapeDelayMs, bool utf8);
    ~TerminalInput();
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    // The stream ncurses reads; it ends when the terminal's input ends.
    FILE* Stream() const { return m_pStream; }

    // The click the next kClick stands for.
    std::optional<MouseClick> TakeClick();

    TerminalInput(StartToken, int terminal, int escapeDelayMs, bool utf8, FILE* stream,
                  int pipeWrite, int stopRead, int stopWrite);

private:
    void Run();
    // Passes on what text holds up to what may still be the start of more,
    // which stays in text; false when the reader went away.
    bool Pass(std::string& text);
    // What held becomes when nothing follows it in time.
    static std::string Alone(const std::string& held);
    // False when the reader went away or the thread is asked to stop.
    bool Forward(const char* data, size_t size) const;

    int m_nTerminal;
    int m_nEscapeDelayMs;
    bool m_bUtf8;
    FILE* m_pStream;
    int m_nPipeWrite;
    int m_nStopRead;
    int m_nStopWrite;
    std::mutex m_mutex;
    std::deque<MouseClick> m_clicks;
    std::thread m_thread; // last: it starts when everything else is there
};
