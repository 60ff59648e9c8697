/*
 * Reads the terminal on a thread and hands each chunk over with its arrival time. Run waits in
 * poll for input or the stop pipe, queues each read under the mutex, then writes a byte to the
 * wake pipe, whose read end the back end polls. Take empties that pipe and moves the queue out.
 * The destructor writes to the stop pipe and joins the thread.
 */
#include "platform/backends/TerminalInput.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace {
void CloseBoth(const int fds[2]) {
    close(fds[0]);
    close(fds[1]);
}
} // namespace

std::unique_ptr<TerminalInput> TerminalInput::Start(int terminal) {
    int wake[2];
    // Non-blocking at both ends: Take can drain until nothing is left, and the thread never hangs
    // on a full pipe.
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        return nullptr;
    }
    int stop[2];
    if (pipe2(stop, O_CLOEXEC) != 0) {
        CloseBoth(wake);
        return nullptr;
    }
    // The thread takes no signals: SIGINT, SIGWINCH and the fatal ones belong to the program.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    // A new thread inherits its creator's mask, so signals are blocked before it is made.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::unique_ptr<TerminalInput> input;
    try {
        input = std::make_unique<TerminalInput>(StartToken{}, terminal, wake[0], wake[1], stop[0],
                                                stop[1]);
    } catch (const std::system_error&) {
        input.reset();
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // When the constructor threw, no destructor runs, so the pipes are closed here.
    if (!input) {
        CloseBoth(wake);
        CloseBoth(stop);
    }
    return input;
}

TerminalInput::TerminalInput(StartToken, int terminal, int wakeRead, int wakeWrite, int stopRead,
                             int stopWrite)
    : m_nTerminal(terminal), m_nWakeRead(wakeRead), m_nWakeWrite(wakeWrite), m_nStopRead(stopRead),
      m_nStopWrite(stopWrite), m_thread([this] { Run(); }) {}

TerminalInput::~TerminalInput() {
    const char stop = 0;
    while (write(m_nStopWrite, &stop, 1) < 0 && errno == EINTR) {
    }
    // Joined before the closes, as the thread still uses these descriptors.
    m_thread.join();
    close(m_nStopRead);
    close(m_nStopWrite);
    close(m_nWakeRead);
    close(m_nWakeWrite);
}

std::vector<TerminalInput::Read> TerminalInput::Take(bool& ended) {
    char drain[256];
    // Drained before the queue is taken: the thread queues first and wakes second, so the other
    // order could swallow the wake-up of a read left behind.
    while (read(m_nWakeRead, drain, sizeof drain) > 0) {
    }
    const std::lock_guard lock(m_mutex);
    std::vector<Read> reads(std::make_move_iterator(m_reads.begin()),
                            std::make_move_iterator(m_reads.end()));
    m_reads.clear();
    ended = m_bEnded;
    return reads;
}

void TerminalInput::Run() {
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{m_nTerminal, POLLIN, 0}, {m_nStopRead, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Checked before reading, since a read with nothing waiting could block and hold up the
        // join.
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        const ssize_t n = read(m_nTerminal, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            break; // the terminal's input ended (hang-up, end of file)
        }
        {
            const std::lock_guard lock(m_mutex);
            m_reads.push_back(
                {std::string(buffer, static_cast<size_t>(n)), std::chrono::steady_clock::now()});
        }
        const char wake = 1;
        (void)!write(m_nWakeWrite, &wake, 1); // a full pipe is awake already
    }
    {
        const std::lock_guard lock(m_mutex);
        m_bEnded = true;
    }
    const char wake = 1;
    (void)!write(m_nWakeWrite, &wake, 1);
}
