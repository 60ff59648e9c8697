#pragma once

// The terminal's input, read on a thread of its own as soon as it comes, so
// that each read keeps the time it arrived even while the wizard is busy: an
// Escape typed apart from the key after it stays apart (TerminalKeys decides
// by those times). The thread only reads; the decoding is TerminalKeys'. The
// back end polls WakeFd, which is readable while reads wait to be taken.

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TerminalInput {
    struct StartToken {
        explicit StartToken() = default;
    };

public:
    struct Read {
        std::string bytes;
        std::chrono::steady_clock::time_point at;
    };

    // Null when the pipe or the thread cannot be had.
    static std::unique_ptr<TerminalInput> Start(int terminal);
    ~TerminalInput();
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    int WakeFd() const { return m_nWakeRead; }
    // The reads so far, oldest first; ended turns true once the terminal's input has ended.
    std::vector<Read> Take(bool& ended);

    TerminalInput(StartToken, int terminal, int wakeRead, int wakeWrite, int stopRead,
                  int stopWrite);

private:
    void Run();

    int m_nTerminal;
    int m_nWakeRead;
    int m_nWakeWrite;
    int m_nStopRead;
    int m_nStopWrite;
    std::mutex m_mutex;
    std::deque<Read> m_reads;
    bool m_bEnded = false;
    std::thread m_thread; // last: it starts when everything else is there
};
