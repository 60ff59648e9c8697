#include "platform/backends/TerminalBackend.h"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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
constexpr int kEscapeDelayMs = 25;
// Reads wake up this often to see a SIGINT even where the terminal library restarts reads.
constexpr int kReadTimeoutMs = 200;
constexpr wint_t kCtrlC = 3;
constexpr wint_t kEscape = 27;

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

// Gives the sequence a key code that no sequence of this terminal has; 0 when none is left.
int DefineKey(const char* sequence) {
    for (int code = KEY_MAX + 1; code < KEY_MAX + 4096; ++code) {
        char* bound = keybound(code, 0);
        if (bound == nullptr) {
            return define_key(sequence, code) == OK ? code : 0;
        }
        std::free(bound);
    }
    return 0;
}

bool CanPlaceTheCursor() {
    const char* move = tigetstr("cup");
    return move != nullptr && move != reinterpret_cast<char*>(-1);
}

struct ModifiedKey {
    std::string_view cap; // terminfo name without the modifier digit
    UINT vk;
};

constexpr std::array kModifiedKeys = {
    ModifiedKey{"kUP", VK_UP},     ModifiedKey{"kDN", VK_DOWN},   ModifiedKey{"kLFT", VK_LEFT},
    ModifiedKey{"kRIT", VK_RIGHT}, ModifiedKey{"kHOM", VK_HOME},  ModifiedKey{"kEND", VK_END},
    ModifiedKey{"kDC", VK_DELETE}, ModifiedKey{"kIC", VK_INSERT}, ModifiedKey{"kNXT", VK_NEXT},
    ModifiedKey{"kPRV", VK_PRIOR},
};

std::optional<KeyStroke> PlainKeyCode(wint_t code) {
    switch (code) {
    case KEY_UP:
        return NamedKeyStroke(VK_UP);
    case KEY_DOWN:
        return NamedKeyStroke(VK_DOWN);
    case KEY_LEFT:
        return NamedKeyStroke(VK_LEFT);
    case KEY_RIGHT:
        return NamedKeyStroke(VK_RIGHT);
    case KEY_HOME:
        return NamedKeyStroke(VK_HOME);
    case KEY_END:
        return NamedKeyStroke(VK_END);
    case KEY_PPAGE:
        return NamedKeyStroke(VK_PRIOR);
    case KEY_NPAGE:
        return NamedKeyStroke(VK_NEXT);
    case KEY_DC:
        return NamedKeyStroke(VK_DELETE);
    case KEY_IC:
        return NamedKeyStroke(VK_INSERT);
    case KEY_BACKSPACE:
        return NamedKeyStroke(VK_BACK);
    case KEY_ENTER:
        return NamedKeyStroke(VK_RETURN);
    case KEY_BTAB:
        return NamedKeyStroke(VK_TAB, true);
    case KEY_SR:
        return NamedKeyStroke(VK_UP, true);
    case KEY_SF:
        return NamedKeyStroke(VK_DOWN, true);
    case KEY_SLEFT:
        return NamedKeyStroke(VK_LEFT, true);
    case KEY_SRIGHT:
        return NamedKeyStroke(VK_RIGHT, true);
    case KEY_SHOME:
        return NamedKeyStroke(VK_HOME, true);
    case KEY_SEND:
        return NamedKeyStroke(VK_END, true);
    case KEY_SDC:
        return NamedKeyStroke(VK_DELETE, true);
    default:
        break;
    }
    // xterm numbers F13..F24 for Shift, then Ctrl, Ctrl+Shift, Alt with F1..F12.
    if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(60))) {
        const int n = static_cast<int>(code) - KEY_F(1);
        const int group = n / 12;
        const UINT vk = VK_F1 + static_cast<UINT>(n % 12);
        return NamedKeyStroke(vk, group == 1 || group == 3, group == 2 || group == 3, group == 4);
    }
    return std::nullopt;
}

// The key a control character after ESC stands for with Alt.
std::optional<UINT> AltControlKey(wint_t code) {
    switch (code) {
    case L'\r':
    case L'\n':
        return VK_RETURN;
    case L'\t':
        return VK_TAB;
    case 0x08:
    case 0x7F:
        return VK_BACK;
    default:
        return std::nullopt;
    }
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
    std::unique_ptr<TerminalInput> reader =
        TerminalInput::Start(fileno(input), kEscapeDelayMs, utf8);
    // The terminal's modes are set through the output, which is the same terminal.
    screen* terminal = reader ? newterm(nullptr, output, reader->Stream()) : nullptr;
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
    set_escdelay(kEscapeDelayMs);
    wtimeout(stdscr, kReadTimeoutMs);
    curs_set(0);
    int colors = 0;
    if (has_colors()) {
        start_color();
        colors = COLORS >= 256 ? 256 : (COLORS >= 16 ? 16 : 8);
    }
    m_pCanvas = std::make_unique<TerminalCanvas>(colors, m_bUtf8);
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
    FindModifiedKeys();
    m_nLoneEscapeKey = DefineKey(TerminalInput::kLoneEscape);
    m_nClickKey = DefineKey(TerminalInput::kClick);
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

void TerminalBackend::FindModifiedKeys() {
    // xterm's modifier digits: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift,
    // 7 Ctrl+Alt, 8 all three.
    for (const ModifiedKey& key : kModifiedKeys) {
        for (int digit = 2; digit <= 8; ++digit) {
            const std::string cap = std::string(key.cap) + static_cast<char>('0' + digit);
            const char* sequence = tigetstr(cap.c_str());
            if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) {
                continue;
            }
            const int code = key_defined(sequence);
            if (code <= 0) {
                continue;
            }
            const int bits = digit - 1;
            m_modifiedKeys[code] =
                NamedKeyStroke(key.vk, (bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0);
        }
    }
}

int TerminalBackend::Cols() const {
    return std::max(COLS, kMinCols);
}

int TerminalBackend::Rows() const {
    return std::max(LINES, kMinRows);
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

void TerminalBackend::DrawStatus(int row, int cols, bool tooSmall) {
    std::string text;
    if (tooSmall) {
        text = "Terminal too small: the wizard needs " + std::to_string(m_screen.Cols()) + "x" +
               std::to_string(m_screen.Rows()) + ", this one is " + std::to_string(COLS) + "x" +
               std::to_string(LINES) + ". ";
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
        m_picture.At(col, row) =
            StatusCell(i < text.size() ? static_cast<char32_t>(text[i]) : U' ');
    }
}

void TerminalBackend::Draw() {
    const int termCols = std::max(COLS, 0);
    const int termRows = std::max(LINES, 0);
    const bool tooSmall = m_screen.Cols() > termCols || m_screen.Rows() > termRows;
    const int shownRows = std::min(m_screen.Rows(), tooSmall ? termRows - 1 : termRows);
    const int shownCols = std::min(m_screen.Cols(), termCols);
    if (m_picture.Cols() != termCols || m_picture.Rows() != termRows) {
        m_picture.Resize(termCols, termRows);
    }
    for (int row = 0; row < termRows; ++row) {
        for (int col = 0; col < termCols; ++col) {
            m_picture.At(col, row) =
                row < shownRows && col < shownCols ? m_screen.At(col, row) : Cell{};
        }
        // A wide character that the edge cuts in half is not shown.
        if (row < shownRows && shownCols > 0 &&
            m_picture.At(shownCols - 1, row).ch != kWideCharTail && shownCols < m_screen.Cols() &&
            m_screen.At(shownCols, row).ch == kWideCharTail) {
            m_picture.At(shownCols - 1, row).ch = U' ';
        }
    }
    if (termRows > 0 && termCols > 0) {
        DrawStatus(tooSmall ? termRows - 1 : std::max(shownRows - 1, 0), termCols, tooSmall);
    }
    m_pCanvas->Show(m_picture);
    const bool caretShown = m_caret && m_cursor != Cursor::Wait && m_caret->x >= 0 &&
                            m_caret->y >= 0 && m_caret->x < shownCols && m_caret->y < shownRows;
    if (caretShown) {
        wmove(stdscr, m_caret->y, m_caret->x);
    }
    if (caretShown != m_bCaretShown) {
        curs_set(caretShown ? 1 : 0);
        m_bCaretShown = caretShown;
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::Queue(const KeyStroke& stroke) {
    m_pending.push_back(KeyStrokeEvent(stroke));
}

bool TerminalBackend::TranslateKeyCode(wint_t code, bool alt) {
    std::optional<KeyStroke> stroke = PlainKeyCode(code);
    if (!stroke) {
        if (const auto it = m_modifiedKeys.find(static_cast<int>(code));
            it != m_modifiedKeys.end()) {
            stroke = it->second;
        }
    }
    if (!stroke) {
        return false;
    }
    if (alt) {
        stroke = NamedKeyStroke(stroke->vk, stroke->shift, stroke->ctrl, true);
    }
    Queue(*stroke);
    return true;
}

bool TerminalBackend::Translate(int result, wint_t code) {
    if (result == KEY_CODE_YES) {
        if (code == KEY_RESIZE) {
            m_pCanvas->Invalidate();
            Draw(); // the old picture, cut to the new size, until the windows present again
            InputEvent resize;
            resize.kind = InputEvent::Kind::Resize;
            m_pending.push_back(resize);
            return true;
        }
        if (m_nLoneEscapeKey != 0 && code == static_cast<wint_t>(m_nLoneEscapeKey)) {
            Queue(NamedKeyStroke(VK_ESCAPE));
            return true;
        }
        if (m_nClickKey != 0 && code == static_cast<wint_t>(m_nClickKey)) {
            const std::optional<MouseClick> mouse = m_pReader->TakeClick();
            return mouse && QueueClick(mouse->col, mouse->row);
        }
        if (code == KEY_MOUSE) {
            MEVENT mouse{};
            if (getmouse(&mouse) != OK ||
                (mouse.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) == 0) {
                return false;
            }
            return QueueClick(mouse.x, mouse.y);
        }
        return TranslateKeyCode(code, false);
    }
    switch (code) {
    case kCtrlC: {
        InputEvent close;
        close.kind = InputEvent::Kind::Close;
        m_pending.push_back(close);
        return true;
    }
    case kEscape: {
        // The input thread passes a lone Escape on as a key of its own, so an
        // ESC here came together with what follows it: a key after it is that
        // key with Alt (what terminals send for Alt+key).
        wint_t next = 0;
        wtimeout(stdscr, 0);
        const int nextResult = wget_wch(stdscr, &next);
        wtimeout(stdscr, kReadTimeoutMs);
        if (nextResult == ERR || (nextResult == OK && next == kEscape)) {
            if (nextResult == OK) {
                unget_wch(static_cast<wchar_t>(next));
            }
            Queue(NamedKeyStroke(VK_ESCAPE));
            return true;
        }
        if (nextResult == KEY_CODE_YES) {
            if (TranslateKeyCode(next, true)) {
                return true;
            }
        } else if (next >= 0x20 && next != 0x7F) {
            KeyStroke stroke = CharKeyStroke(static_cast<char32_t>(next));
            stroke.alt = true;
            stroke.ch = 0;
            Queue(stroke);
            return true;
        } else if (const std::optional<UINT> vk = AltControlKey(next)) {
            Queue(NamedKeyStroke(*vk, false, false, true));
            return true;
        }
        // Nothing Alt can go with (a click, a resize, a lone Escape): two events.
        Queue(NamedKeyStroke(VK_ESCAPE));
        Translate(nextResult, next);
        return true;
    }
    case L'\t':
        Queue(NamedKeyStroke(VK_TAB));
        return true;
    case L'\r':
    case L'\n':
        Queue(NamedKeyStroke(VK_RETURN));
        return true;
    case 0x08:
    case 0x7F:
        Queue(NamedKeyStroke(VK_BACK));
        return true;
    default:
        break;
    }
    if (code >= 1 && code <= 26) {
        Queue(NamedKeyStroke(static_cast<UINT>('A' + code - 1), false, true, false));
        return true;
    }
    if (code < 0x20 || (code >= 0x80 && code < 0xA0)) {
        return false;
    }
    Queue(CharKeyStroke(static_cast<char32_t>(code)));
    return true;
}

bool TerminalBackend::QueueClick(int col, int row) {
    const bool bottomLineTaken = m_screen.Cols() > COLS || m_screen.Rows() > LINES;
    if (col < 0 || row < 0 || (bottomLineTaken && row >= LINES - 1)) {
        return false;
    }
    InputEvent click;
    click.kind = InputEvent::Kind::Click;
    click.col = col;
    click.row = row;
    m_pending.push_back(click);
    return true;
}

bool TerminalBackend::InputHungUp() {
    pollfd fd{fileno(m_pReader->Stream()), POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) {
        m_nIdleErrors = 0;
        return false;
    }
    if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return true;
    }
    // Readable, yet the read gave nothing, again and again: the end of the input.
    return ++m_nIdleErrors > 3;
}

bool TerminalBackend::ReadInput() {
    wint_t code = 0;
    const int result = wget_wch(stdscr, &code);
    if (result == ERR) {
        if (InputHungUp()) {
            m_pending.push_back(InputEvent{}); // EndOfInput: every dialog closes
            return true;
        }
        return false;
    }
    m_nIdleErrors = 0;
    return Translate(result, code);
}

InputEvent TerminalBackend::NextEvent() {
    while (m_pending.empty()) {
        if (TerminalSignals::TakeInterrupt()) {
            InputEvent close;
            close.kind = InputEvent::Kind::Close;
            return close;
        }
        ReadInput();
    }
    InputEvent event = std::move(m_pending.front());
    m_pending.pop_front();
    return event;
}
