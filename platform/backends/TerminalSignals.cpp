#include "platform/backends/TerminalSignals.h"

#include <cstddef>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
volatile std::sig_atomic_t g_resized = 0;
void (*g_restore)() = nullptr;
// The dispositions before ours, for re-raising; written before the handlers go in.
struct sigaction g_previous[NSIG];

void OnInterrupt(int signal) {
    if (signal == SIGWINCH) {
        g_resized = 1;
    } else {
        g_interrupted = 1;
    }
}

void OnFatal(int signal) {
    if (void (*restore)() = g_restore; restore != nullptr) {
        g_restore = nullptr;
        restore();
    }
    sigaction(signal, &g_previous[signal], nullptr);
    // Re-raised with the old disposition: the default ends the process (with a
    // core dump where it would have made one); a handler of the host runs.
    raise(signal);
}

} // namespace

TerminalSignals::TerminalSignals(void (*restore)()) {
    g_restore = restore;
    g_interrupted = 0;
    g_resized = 0;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        const int signal = kSignals[i];
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a blocked read returns, so an interrupt is seen at once.
        action.sa_flags = 0;
        action.sa_handler = signal == SIGINT || signal == SIGWINCH ? OnInterrupt : OnFatal;
        sigaction(signal, nullptr, &m_previous[i]);
        g_previous[signal] = m_previous[i];
        if (m_previous[i].sa_handler == SIG_IGN && (m_previous[i].sa_flags & SA_SIGINFO) == 0) {
            continue; // the host wants this one ignored (a background job, nohup)
        }
        sigaction(signal, &action, nullptr);
    }
}

TerminalSignals::~TerminalSignals() {
    for (size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &m_previous[i], nullptr);
    }
    g_restore = nullptr;
    g_interrupted = 0;
}

bool TerminalSignals::TakeInterrupt() {
    if (g_interrupted == 0) {
        return false;
    }
    g_interrupted = 0;
    return true;
}

bool TerminalSignals::TakeResize() {
    if (g_resized == 0) {
        return false;
    }
    g_resized = 0;
    return true;
}
