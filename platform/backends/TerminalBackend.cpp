#include "platform/backends/TerminalBackend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include <curses.h>
#include <term.h>

#include "platform/Utf8Text.h"
#include "platform/backends/TerminalCanvas.h"
#include "platform/backends/TerminalInput.h"

// term.h defines macros named like terminfo capabilities; these collide with our names.
#undef columns
#undef lines

namespace {

constexpr int kMinCols = 80;
constexpr int kMinRows = 24;
// The top row shows what the keys do; no window covers it.
constexpr int kKeyHelpRows = 1;
// Reads wake up this often to see a SIGINT even where the terminal library restarts reads.
constexpr int kReadTimeoutMs = 200;

// The one terminal session; the signal handlers give its terminal back.
bool g_bOpen = false;

void RestoreTerminal() {
    endwin();
}

bool IsUtf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool CanPlaceTheCursor() {
    const char* move = tigetstr("cup");
    return move != nullptr && move != reinterpret_cast<char*>(-1);
}

const char* Capability(const std::string& name) {
    const char* value = tigetstr(name.c_str());
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// The string capabilities that the terminal description adds to the standard
// ones, with their names, as ncurses shows them read-only: after their
// names, its own names list those of its booleans and numbers first.
std::vector<std::pair<std::string_view, const char*>> OwnStringCapabilities() {
    std::vector<std::pair<std::string_view, const char*>> caps;
    if (cur_term == nullptr) {
        return caps;
    }
    const auto& type = *reinterpret_cast<const TERMTYPE*>(cur_term);
    const int first = type.num_Strings - type.ext_Strings;
    const int firstName = type.ext_Booleans + type.ext_Numbers;
    for (int i = 0; i < type.ext_Strings; ++i) {
        const char* name = type.ext_Names[firstName + i];
        const char* value = type.Strings[first + i];
        if (name != nullptr && *name != '\0' && value != nullptr &&
            value != reinterpret_cast<const char*>(-1)) {
            caps.emplace_back(name, value);
        }
    }
    return caps;
}

// The key sequences the terminal description knows, with their keys.
std::vector<std::pair<std::string, KeyStroke>> KnownSequences() {
    std::vector<std::pair<std::string, KeyStroke>> known;
    const auto add = [&known](const std::string& cap, const KeyStroke& stroke) {
        if (const char* sequence = Capability(cap)) {
            known.emplace_back(sequence, stroke);
        }
    };
    struct Plain {
        const char* cap;
        UINT vk;
        bool shift;
    };
    static constexpr std::array kPlain = {
        Plain{"kcuu1", VK_UP, false},     Plain{"kcud1", VK_DOWN, false},
        Plain{"kcub1", VK_LEFT, false},   Plain{"kcuf1", VK_RIGHT, false},
        Plain{"khome", VK_HOME, false},   Plain{"kend", VK_END, false},
        Plain{"kich1", VK_INSERT, false}, Plain{"kdch1", VK_DELETE, false},
        Plain{"kpp", VK_PRIOR, false},    Plain{"knp", VK_NEXT, false},
        Plain{"kcbt", VK_TAB, true},      Plain{"kent", VK_RETURN, false},
        Plain{"kLFT", VK_LEFT, true},     Plain{"kRIT", VK_RIGHT, true},
        Plain{"kHOM", VK_HOME, true},     Plain{"kEND", VK_END, true},
        Plain{"kDC", VK_DELETE, true},    Plain{"kIC", VK_INSERT, true},
        Plain{"kri", VK_UP, true},        Plain{"kind", VK_DOWN, true},
    };
    for (const Plain& key : kPlain) {
        add(key.cap, NamedKeyStroke(key.vk, key.shift));
    }
    // xterm numbers F13..F24 for Shift, then Ctrl, Ctrl+Shift, Alt with F1..F12.
    for (int n = 0; n < 60; ++n) {
        const int group = n / 12;
        add("kf" + std::to_string(n + 1),
            NamedKeyStroke(static_cast<UINT>(VK_F1 + n % 12), group == 1 || group == 3,
                           group == 2 || group == 3, group == 4));
    }
    // xterm's modifier digits: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt, 8
    // all.
    struct Modified {
        const char* cap;
        UINT vk;
    };
    static constexpr std::array kModified = {
        Modified{"kUP", VK_UP},     Modified{"kDN", VK_DOWN},   Modified{"kLFT", VK_LEFT},
        Modified{"kRIT", VK_RIGHT}, Modified{"kHOM", VK_HOME},  Modified{"kEND", VK_END},
        Modified{"kDC", VK_DELETE}, Modified{"kIC", VK_INSERT}, Modified{"kNXT", VK_NEXT},
        Modified{"kPRV", VK_PRIOR},
    };
    // These are capabilities of the terminal's own (kUP3 and the like), which
    // tigetstr finds only by comparing the name with each of them in turn:
    // one pass over them finds all.
    constexpr int kDigits = 7;
    std::array<std::array<const char*, kDigits>, kModified.size()> modified{};
    for (const auto& [name, sequence] : OwnStringCapabilities()) {
        const int digit = name.back() - '2';
        if (digit < 0 || digit >= kDigits) {
            continue;
        }
        const std::string_view base = name.substr(0, name.size() - 1);
        for (size_t key = 0; key < kModified.size(); ++key) {
            if (base == kModified[key].cap) {
                modified[key][static_cast<size_t>(digit)] = sequence;
            }
        }
    }
    for (size_t key = 0; key < kModified.size(); ++key) {
        for (int digit = 2; digit <= 8; ++digit) {
            const int bits = digit - 1;
            if (const char* sequence = modified[key][static_cast<size_t>(digit - 2)]) {
                known.emplace_back(sequence, NamedKeyStroke(kModified[key].vk, (bits & 1) != 0,
                                                            (bits & 4) != 0, (bits & 2) != 0));
            }
        }
    }
    return known;
}

// What the terminal description says the terminal can show.
TerminalAbilities Abilities(int colors, bool utf8) {
    TerminalAbilities abilities;
    abilities.colors = colors;
    abilities.utf8 = utf8;
    struct Video {
        const char* cap;
        attr_t attr;
    };
    static constexpr std::array kVideo = {Video{"smul", A_UNDERLINE}, Video{"rev", A_REVERSE},
                                          Video{"bold", A_BOLD}, Video{"dim", A_DIM}};
    for (const Video& video : kVideo) {
        if (Capability(video.cap) != nullptr) {
            abilities.attributes |= video.attr;
        }
    }
    abilities.noColorVideo = TerminalAbilities::FromNoColorVideo(tigetnum("ncv"));
    return abilities;
}

} // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::Open(std::string& error) {
    if (g_bOpen) {
        error = "The terminal is already in use by another wizard window.";
        return nullptr;
    }
    FILE* input = stdin;
    FILE* output = stdout;
    bool ownFiles = false;
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        // Redirected: the controlling terminal still shows the wizard.
        output = std::fopen("/dev/tty", "w");
        input = output != nullptr ? std::fopen("/dev/tty", "r") : nullptr;
        if (input == nullptr) {
            if (output != nullptr) {
                std::fclose(output);
            }
            error = "QORVEL_UI=terminal, but this process has no terminal.";
            return nullptr;
        }
        ownFiles = true;
    }
    // ncursesw writes UTF-8 only under a UTF-8 locale; the host's own locale comes back later.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = current != nullptr ? current : "C";
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = IsUtf8Locale();
    auto signals = std::make_unique<TerminalSignals>(&RestoreTerminal);
    std::unique_ptr<TerminalInput> reader = TerminalInput::Start(fileno(input));
    // ncurses only draws and sets the terminal's modes; the keys are read and decoded here.
    screen* terminal = reader ? newterm(nullptr, output, input) : nullptr;
    if (terminal != nullptr && !CanPlaceTheCursor()) {
        // A "dumb" terminal: nothing could be drawn where it belongs.
        endwin();
        delscreen(terminal);
        terminal = nullptr;
    }
    if (terminal == nullptr) {
        const bool readable = reader != nullptr;
        reader.reset();
        signals.reset();
        std::setlocale(LC_CTYPE, saved.c_str());
        if (ownFiles) {
            std::fclose(input);
            std::fclose(output);
        }
        if (!readable) {
            error = "Cannot read the terminal's keys (no pipe or thread could be had).";
            return nullptr;
        }
        const char* term = std::getenv("TERM");
        error = std::string("Cannot show the wizard on this terminal (TERM=") +
                (term != nullptr ? term : "") + "): it needs one that can place the cursor.";
        return nullptr;
    }
    g_bOpen = true;
    auto backend = std::make_unique<TerminalBackend>(OpenToken{}, terminal, input, output, ownFiles,
                                                     std::move(saved), utf8);
    backend->m_pSignals = std::move(signals);
    backend->m_pReader = std::move(reader);
    return backend;
}

TerminalBackend::TerminalBackend(OpenToken, screen* terminal, FILE* input, FILE* output,
                                 bool ownFiles, std::string savedLocale, bool utf8)
    : m_pTerminal(terminal), m_pInput(input), m_pOutput(output), m_bOwnFiles(ownFiles),
      m_strSavedLocale(std::move(savedLocale)), m_bUtf8(utf8) {
    set_term(m_pTerminal);
    cbreak(); // Ctrl+C stays a SIGINT, which cancels like the close box
    // Ctrl+S would stop the output until Ctrl+Q: let both through as keys.
    if (termios modes{}; tcgetattr(fileno(m_pInput), &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
        tcsetattr(fileno(m_pInput), TCSANOW, &modes);
        def_prog_mode(); // endwin gives back the modes from before newterm, IXON included
    }
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    curs_set(0);
    int colors = 0;
    if (has_colors()) {
        start_color();
        colors = COLORS >= 256 ? 256 : (COLORS >= 16 ? 16 : 8);
    }
    m_pCanvas = std::make_unique<TerminalCanvas>(Abilities(colors, m_bUtf8));
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
    m_pKeys = std::make_unique<TerminalKeys>(KnownSequences(), m_bUtf8);
    m_screen.Resize(Cols(), Rows());
    // The wait cursor is set and reset inside one handler (while the settings
    // are saved), with no presenting in between: show the busy mark at once.
    SetCursorObserver([this](Cursor cursor) {
        if (cursor != m_cursor) {
            m_cursor = cursor;
            Draw();
        }
    });
}

TerminalBackend::~TerminalBackend() {
    SetCursorObserver({});
    if (Capability("smcup") == nullptr) {
        // No alternate screen to give back (vt100): the wizard's picture goes,
        // and the prompt comes below on a clear screen.
        wclear(stdscr);
        wmove(stdscr, 0, 0);
        wrefresh(stdscr);
    }
    curs_set(1);
    endwin();
    delscreen(m_pTerminal);
    m_pReader.reset();
    m_pSignals.reset();
    if (m_bOwnFiles) {
        std::fclose(m_pInput);
        std::fclose(m_pOutput);
    }
    std::setlocale(LC_CTYPE, m_strSavedLocale.c_str());
    g_bOpen = false;
}

int TerminalBackend::Cols() const {
    return std::max(COLS, kMinCols);
}

int TerminalBackend::Rows() const {
    return std::max(LINES, kMinRows) - kKeyHelpRows;
}

void TerminalBackend::ShowKeyHelp(const std::string& help) {
    m_strKeyHelp = help;
}

void TerminalBackend::Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) {
    m_screen = screen;
    m_caret = caret;
    m_cursor = cursor;
    Draw();
}

namespace {
// The status line's look: light on dark, which a terminal without colours shows reversed.
Cell StatusCell(char32_t ch) {
    Cell cell;
    cell.ch = ch;
    cell.fg = RGB(255, 255, 255);
    cell.bg = RGB(0, 0, 0);
    return cell;
}
} // namespace

void TerminalBackend::DrawStatus(Cell* row, int cols, bool tooSmall) {
    std::string text;
    if (tooSmall) {
        // Short enough for a narrow terminal; the longer form where it fits.
        const std::string need =
            std::to_string(m_screen.Cols()) + "x" + std::to_string(m_screen.Rows() + kKeyHelpRows);
        const std::string have = std::to_string(COLS) + "x" + std::to_string(LINES);
        text = "Terminal too small: the wizard needs " + need + ", this one is " + have + ". ";
        if (static_cast<int>(text.size()) > cols) {
            text = "Terminal too small: needs " + need + ", is " + have + " ";
        }
        if (static_cast<int>(text.size()) > cols) {
            text = "Too small: " + need + " ";
        }
    }
    if (m_cursor == Cursor::Wait) {
        text += "[Busy]";
    }
    if (text.empty()) {
        return;
    }
    text.resize(std::min(text.size(), static_cast<size_t>(cols)));
    const int start = tooSmall ? 0 : cols - static_cast<int>(text.size());
    const int end = tooSmall ? cols : start + static_cast<int>(text.size());
    for (int col = start; col < end; ++col) {
        const size_t i = static_cast<size_t>(col - start);
        row[col] = StatusCell(i < text.size() ? static_cast<char32_t>(text[i]) : U' ');
    }
}

void TerminalBackend::Draw() {
    const int termCols = std::max(COLS, 0);
    const int termRows = std::max(LINES, 0);
    const int top = std::min(kKeyHelpRows, termRows);
    const bool tooSmall = m_screen.Cols() > termCols || m_screen.Rows() > termRows - top;
    const int shownRows =
        std::max(std::min(m_screen.Rows(), (tooSmall ? termRows - 1 : termRows) - top), 0);
    const int shownCols = std::min(m_screen.Cols(), termCols);
    const int statusRow = tooSmall ? termRows - 1 : std::max(top + shownRows - 1, 0);
    const bool status = tooSmall || m_cursor == Cursor::Wait;
    m_pCanvas->Begin(termCols, termRows);
    m_row.resize(static_cast<size_t>(termCols));
    for (int row = 0; row < termRows && termCols > 0; ++row) {
        const int from = row - top;
        const bool onScreen = from >= 0 && from < shownRows;
        if (onScreen && m_screen.Cols() == termCols && !(status && row == statusRow)) {
            // A whole row of the windows' screen, as it is.
            m_pCanvas->ShowRow(row, &m_screen.At(0, from));
            continue;
        }
        if (row < top) {
            const std::u32string help = DecodeUtf8(m_strKeyHelp);
            for (int col = 0; col < termCols; ++col) {
                const auto i = static_cast<size_t>(col);
                m_row[i] = StatusCell(i < help.size() ? help[i] : U' ');
            }
        } else {
            for (int col = 0; col < termCols; ++col) {
                m_row[static_cast<size_t>(col)] =
                    onScreen && col < shownCols ? m_screen.At(col, from) : Cell{};
            }
            // A wide character that the edge cuts in half is not shown.
            if (onScreen && shownCols > 0 &&
                m_row[static_cast<size_t>(shownCols - 1)].ch != kWideCharTail &&
                shownCols < m_screen.Cols() && m_screen.At(shownCols, from).ch == kWideCharTail) {
                m_row[static_cast<size_t>(shownCols - 1)].ch = U' ';
            }
        }
        if (status && row == statusRow) {
            DrawStatus(m_row.data(), termCols, tooSmall);
        }
        m_pCanvas->ShowRow(row, m_row.data());
    }
    const bool caretShown = m_caret && m_cursor != Cursor::Wait && m_caret->x >= 0 &&
                            m_caret->y >= 0 && m_caret->x < shownCols && m_caret->y < shownRows;
    if (caretShown) {
        wmove(stdscr, m_caret->y + top, m_caret->x);
    }
    if (caretShown != m_bCaretShown) {
        curs_set(caretShown ? 1 : 0);
        m_bCaretShown = caretShown;
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::Resized() {
    if (winsize size{};
        ioctl(fileno(m_pOutput), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
    m_pCanvas->Invalidate();
    Draw(); // the old picture, cut to the new size, until the windows present again
}

bool TerminalBackend::Accept(InputEvent& event) const {
    if (event.kind != InputEvent::Kind::Click) {
        return true;
    }
    const bool bottomLineTaken = m_screen.Cols() > COLS || m_screen.Rows() > LINES - kKeyHelpRows;
    if (event.col < 0 || event.row < kKeyHelpRows || (bottomLineTaken && event.row >= LINES - 1)) {
        return false;
    }
    event.row -= kKeyHelpRows; // the windows' screen starts below the key-help row
    return true;
}

InputEvent TerminalBackend::NextEvent() {
    for (;;) {
        if (TerminalSignals::TakeInterrupt()) {
            InputEvent close;
            close.kind = InputEvent::Kind::Close;
            return close;
        }
        if (TerminalSignals::TakeResize()) {
            Resized();
            InputEvent resize;
            resize.kind = InputEvent::Kind::Resize;
            return resize;
        }
        const TerminalKeys::Clock::time_point now = TerminalKeys::Clock::now();
        while (std::optional<InputEvent> event = m_pKeys->Take(now)) {
            if (Accept(*event)) {
                return std::move(*event);
            }
        }
        const std::optional<TerminalKeys::Clock::time_point> deadline = m_pKeys->Deadline();
        if (m_bInputEnded && !deadline) {
            return InputEvent{}; // EndOfInput: every dialog closes
        }
        int timeout = kReadTimeoutMs;
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now).count();
            timeout = static_cast<int>(std::clamp<long long>(left + 1, 0, kReadTimeoutMs));
        }
        pollfd fd{m_pReader->WakeFd(), POLLIN, 0};
        if (m_bInputEnded) {
            poll(nullptr, 0, timeout);
            continue;
        }
        if (poll(&fd, 1, timeout) <= 0) {
            continue; // a signal, or the time is up
        }
        bool ended = false;
        for (const TerminalInput::Read& read : m_pReader->Take(ended)) {
            m_pKeys->Feed(read.bytes, read.at);
        }
        m_bInputEnded = ended;
    }
}
