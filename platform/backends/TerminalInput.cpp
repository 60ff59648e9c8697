#include "platform/backends/TerminalInput.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace {

constexpr char kEsc = '\033';

void CloseBoth(const int fds[2]) {
    close(fds[0]);
    close(fds[1]);
}

} // namespace

std::unique_ptr<TerminalInput> TerminalInput::Start(int terminal, int escapeDelayMs) {
    int data[2];
    if (pipe2(data, O_CLOEXEC) != 0) {
        return nullptr;
    }
    int stop[2];
    if (pipe2(stop, O_CLOEXEC) != 0) {
        CloseBoth(data);
        return nullptr;
    }
    FILE* stream = fdopen(data[0], "r");
    if (stream == nullptr) {
        CloseBoth(data);
        CloseBoth(stop);
        return nullptr;
    }
    // The thread takes no signals: SIGINT, SIGWINCH and the fatal ones belong to the program.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::unique_ptr<TerminalInput> input;
    try {
        input = std::make_unique<TerminalInput>(StartToken{}, terminal, escapeDelayMs, stream,
                                                data[1], stop[0], stop[1]);
    } catch (const std::system_error&) {
        input.reset();
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!input) {
        std::fclose(stream);
        close(data[1]);
        CloseBoth(stop);
    }
    return input;
}

TerminalInput::TerminalInput(StartToken, int terminal, int escapeDelayMs, FILE* stream,
                             int pipeWrite, int stopRead, int stopWrite)
    : m_nTerminal(terminal), m_nEscapeDelayMs(escapeDelayMs), m_pStream(stream),
      m_nPipeWrite(pipeWrite), m_nStopRead(stopRead), m_nStopWrite(stopWrite),
      m_thread([this] { Run(); }) {}

TerminalInput::~TerminalInput() {
    const char stop = 0;
    while (write(m_nStopWrite, &stop, 1) < 0 && errno == EINTR) {
    }
    // Closing the reading end first frees a thread blocked on a full pipe.
    std::fclose(m_pStream);
    m_thread.join();
    close(m_nStopRead);
    close(m_nStopWrite);
}

bool TerminalInput::Forward(const char* data, size_t size) const {
    while (size > 0) {
        const ssize_t n = write(m_nPipeWrite, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return false; // the reader is gone
    }
    return true;
}

void TerminalInput::Run() const {
    char buffer[4096];
    // An ESC that ended what came so far, held until the escape delay shows what it is.
    bool escapeHeld = false;
    for (;;) {
        pollfd fds[2] = {{m_nTerminal, POLLIN, 0}, {m_nStopRead, POLLIN, 0}};
        const int ready = poll(fds, 2, escapeHeld ? m_nEscapeDelayMs : -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            break;
        }
        if (ready == 0) {
            escapeHeld = false;
            if (!Forward(kLoneEscape, std::strlen(kLoneEscape))) {
                break;
            }
            continue;
        }
        const ssize_t n = read(m_nTerminal, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            break; // the terminal's input ended (hang-up, end of file)
        }
        std::string chunk;
        if (escapeHeld) {
            chunk += kEsc; // what came within the delay belongs to it
            escapeHeld = false;
        }
        chunk.append(buffer, static_cast<size_t>(n));
        if (chunk.back() == kEsc) {
            chunk.pop_back();
            escapeHeld = true;
        }
        if (!Forward(chunk.data(), chunk.size())) {
            break;
        }
    }
    if (escapeHeld) {
        Forward(kLoneEscape, std::strlen(kLoneEscape));
    }
    // The reader sees the end of its input.
    close(m_nPipeWrite);
}
