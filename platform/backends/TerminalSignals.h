#pragma once

// The signal handlers of a full-screen terminal session. SIGINT only raises a
// flag (the back end turns it into a Close event, which cancels the wizard like
// its close box), and SIGWINCH one that the terminal changed size. Signals that end the process
// (SIGTERM, SIGHUP, SIGQUIT) and crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) first
// give the terminal back (restore), then run the disposition that was there before. A signal the
// host ignores (a background job, nohup) stays ignored. The previous handlers come back when the
// object goes.

#include <array>
#include <csignal>

class TerminalSignals {
public:
    // restore must be safe to call from a signal handler as far as the terminal
    // library allows; it runs at most once a signal.
    explicit TerminalSignals(void (*restore)());
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // True once, for each SIGINT since the last call.
    static bool TakeInterrupt();
    // True once, for each change of the terminal's size (SIGWINCH) since the last call.
    static bool TakeResize();

private:
    static constexpr std::array<int, 10> kSignals = {SIGINT,  SIGWINCH, SIGTERM, SIGHUP, SIGQUIT,
                                                     SIGSEGV, SIGBUS,   SIGFPE,  SIGILL, SIGABRT};
    std::array<struct sigaction, kSignals.size()> m_previous{};
};
