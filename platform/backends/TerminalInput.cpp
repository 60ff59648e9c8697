#include "platform/backends/TerminalInput.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr char kEsc = '\033';

void CloseBoth(const int fds[2]) {
    close(fds[0]);
    close(fds[1]);
}

} // namespace

std::unique_ptr<TerminalInput> TerminalInput::Start(int terminal, int escapeDelayMs, bool utf8) {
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
        input = std::make_unique<TerminalInput>(StartToken{}, terminal, escapeDelayMs, utf8, stream,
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

TerminalInput::TerminalInput(StartToken, int terminal, int escapeDelayMs, bool utf8, FILE* stream,
                             int pipeWrite, int stopRead, int stopWrite)
    : m_nTerminal(terminal), m_nEscapeDelayMs(escapeDelayMs), m_bUtf8(utf8), m_pStream(stream),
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

namespace {

enum class Scan { Complete, Partial, NotMouse };

// A mouse report at the start of text: the X10 form (ESC [ M and three bytes)
// or the SGR form (ESC [ < b ; x ; y M or m). length and the press of the
// first button, if it is one, are filled in for a complete report.
Scan ScanMouse(std::string_view text, size_t& length, std::optional<MouseClick>& click) {
    constexpr std::string_view kX10 = "\033[M";
    constexpr std::string_view kSgr = "\033[<";
    click.reset();
    const auto isPrefix = [&](std::string_view intro) {
        return text.size() < intro.size() && intro.substr(0, text.size()) == text;
    };
    if (isPrefix(kX10) || isPrefix(kSgr)) {
        return Scan::Partial;
    }
    const auto firstPress = [](int button) { return (button & (3 | 32 | 64)) == 0; };
    if (text.substr(0, kX10.size()) == kX10) {
        if (text.size() < kX10.size() + 3) {
            return Scan::Partial;
        }
        length = kX10.size() + 3;
        const int button = static_cast<unsigned char>(text[3]) - 32;
        if (firstPress(button)) {
            click = MouseClick{static_cast<unsigned char>(text[4]) - 33,
                               static_cast<unsigned char>(text[5]) - 33};
        }
        return Scan::Complete;
    }
    if (text.substr(0, kSgr.size()) != kSgr) {
        return Scan::NotMouse;
    }
    int fields[3] = {0, 0, 0};
    int field = 0;
    for (size_t i = kSgr.size(); i < text.size() && i < 32; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            fields[field] = std::min(fields[field] * 10 + (c - '0'), 100000);
        } else if (c == ';' && field < 2) {
            ++field;
        } else if ((c == 'M' || c == 'm') && field == 2) {
            length = i + 1;
            if (c == 'M' && firstPress(fields[0])) {
                click = MouseClick{fields[1] - 1, fields[2] - 1};
            }
            return Scan::Complete;
        } else {
            return Scan::NotMouse;
        }
    }
    return text.size() < 32 ? Scan::Partial : Scan::NotMouse;
}

// How many bytes of text make a whole UTF-8 character: 0 when its first byte
// cannot start one or a byte after it does not belong, -1 when it may still be
// completed by what comes next.
int Utf8Length(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // No overlong forms, no surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (size_t i = 1; i < static_cast<size_t>(length); ++i) {
        if (i >= text.size()) {
            return -1;
        }
        const unsigned char c = byte(i);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::optional<MouseClick> TerminalInput::TakeClick() {
    const std::lock_guard lock(m_mutex);
    if (m_clicks.empty()) {
        return std::nullopt;
    }
    const MouseClick click = m_clicks.front();
    m_clicks.pop_front();
    return click;
}

std::string TerminalInput::Alone(const std::string& held) {
    if (held == std::string(1, kEsc)) {
        return kLoneEscape;
    }
    // An ESC prefix goes on as it is; a character that was never completed is dropped.
    return held.front() == kEsc ? held : std::string();
}

bool TerminalInput::Pass(std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (m_bUtf8 && static_cast<unsigned char>(text[i]) >= 0x80) {
            // ncurses would take the keys after a broken character as part of it.
            const int length = Utf8Length(std::string_view(text).substr(i));
            if (length < 0) {
                break; // the rest may still come
            }
            if (length == 0) {
                ++i; // not text: dropped
                continue;
            }
            out.append(text, i, static_cast<size_t>(length));
            i += static_cast<size_t>(length);
            continue;
        }
        if (text[i] != kEsc) {
            out += text[i++];
            continue;
        }
        size_t length = 0;
        std::optional<MouseClick> click;
        const Scan scan = ScanMouse(std::string_view(text).substr(i), length, click);
        if (scan == Scan::Partial) {
            break; // the rest may still come
        }
        if (scan == Scan::NotMouse) {
            out += text[i++];
            continue;
        }
        // Mouse reports never reach ncurses, which drops them when more input follows.
        if (click) {
            const std::lock_guard lock(m_mutex);
            m_clicks.push_back(*click);
            out += kClick;
        }
        i += length;
    }
    text.erase(0, i);
    return Forward(out.data(), out.size());
}

void TerminalInput::Run() {
    char buffer[4096];
    // What came last and may be the start of more: an ESC (Escape itself, or
    // Alt and a key, or a sequence) or part of a mouse report.
    std::string held;
    for (;;) {
        pollfd fds[2] = {{m_nTerminal, POLLIN, 0}, {m_nStopRead, POLLIN, 0}};
        const int ready = poll(fds, 2, held.empty() ? -1 : m_nEscapeDelayMs);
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
            // Nothing more within the delay: what is held stands alone.
            const std::string alone = Alone(held);
            held.clear();
            if (!Forward(alone.data(), alone.size())) {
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
        held.append(buffer, static_cast<size_t>(n));
        if (!Pass(held)) {
            break;
        }
    }
    if (!held.empty()) {
        const std::string alone = Alone(held);
        Forward(alone.data(), alone.size());
    }
    // The reader sees the end of its input.
    close(m_nPipeWrite);
}
