// The terminal back end on a real terminal: a tmux session runs this test
// program as a child that opens the back end, shows a screen and writes every
// event it gets to a log; the test types with tmux send-keys, reads the screen
// with capture-pane, resizes the window, interrupts and kills the child, and
// checks afterwards that the terminal was given back (stty). Skipped when tmux
// is missing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "EventText.h"
#include "PaneCapture.h"
#include "platform/Utf8Text.h"
#include "platform/backends/TerminalBackend.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

// The terminal library keeps a block it allocated for a terminal it then
// could not set up (no TERM), and under TERM=linux its mouse set-up loads the
// console mouse library, which keeps a block of its own and is unloaded
// again; their leaks, not ours. The slow unwinder sees through the unloaded
// library to the call that made the block.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:new_prescr\nleak:mousemask_sp\n";
}

extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

namespace {

constexpr const char* kChildVariable = "QORVEL_TERMINAL_TEST_LOG";
constexpr const char* kChildMode = "QORVEL_TERMINAL_TEST_MODE";
// Milliseconds the child spends on its first event, like a wizard setting up a
// page: keys typed meanwhile wait in the terminal's input together.
constexpr const char* kChildBusy = "QORVEL_TERMINAL_TEST_BUSY_MS";

void Log(const std::string& path, const std::string& line) {
    std::ofstream(path, std::ios::app) << line << "\n";
}

void PresentTestScreen(TerminalBackend& backend) {
    Screen screen(backend.Cols(), backend.Rows());
    const std::u32string title = U"QORVEL-TERMINAL-TEST \u2502[x] (*) \u2588";
    for (size_t i = 0; i < title.size(); ++i) {
        Cell& cell = screen.At(static_cast<int>(i), 0);
        cell.ch = title[i];
        cell.bg = RGB(0, 0, 128);
        cell.fg = RGB(255, 255, 255);
    }
    const std::u32string field = U"FIELD";
    for (size_t i = 0; i < field.size(); ++i) {
        Cell& cell = screen.At(static_cast<int>(i), 1);
        cell.ch = field[i];
        cell.bg = RGB(255, 255, 255);
    }
    const std::u32string corner = U"END";
    for (size_t i = 0; i < corner.size(); ++i) {
        screen.At(screen.Cols() - 3 + static_cast<int>(i), screen.Rows() - 1).ch = corner[i];
    }
    backend.Present(screen, CPoint{3, 2}, Cursor::Arrow);
}

// The child: runs before the tests when the test starts it inside tmux.
int RunChild(const std::string& log) {
    std::string error;
    const std::unique_ptr<TerminalBackend> backend = TerminalBackend::Open(error);
    if (!backend) {
        Log(log, "error " + error);
        return 2;
    }
    const char* mode = std::getenv(kChildMode);
    const std::string modeName = mode != nullptr ? mode : "";
    const char* busy = std::getenv(kChildBusy);
    int busyMs = busy != nullptr ? std::atoi(busy) : 0;
    PresentTestScreen(*backend);
    Log(log, "ready " + std::to_string(backend->Cols()) + "x" + std::to_string(backend->Rows()) +
                 " " + std::to_string(getpid()));
    for (;;) {
        const InputEvent event = backend->NextEvent();
        Log(log, EventText(event));
        if (busyMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
            busyMs = 0;
        }
        if (modeName == "crash") {
            std::raise(SIGSEGV);
        }
        if (event.kind == InputEvent::Kind::Key && (event.ch == U'w' || event.ch == U'n')) {
            SetCursor(event.ch == U'w' ? Cursor::Wait : Cursor::Arrow);
            Log(log, event.ch == U'w' ? "busy" : "not busy");
        }
        if (event.kind == InputEvent::Kind::Resize) {
            PresentTestScreen(*backend);
            Log(log,
                "size " + std::to_string(backend->Cols()) + "x" + std::to_string(backend->Rows()));
        }
        const bool escape = event.kind == InputEvent::Kind::Key && event.vk == VK_ESCAPE &&
                            !event.alt && !event.ctrl && !event.shift;
        // In "keys" mode Escape is a key like the others; Ctrl+C ends the child.
        if ((escape && modeName != "keys") || event.kind == InputEvent::Kind::Close ||
            event.kind == InputEvent::Kind::EndOfInput) {
            break;
        }
    }
    return 0;
}

const bool g_childRan = [] {
    if (const char* log = std::getenv(kChildVariable)) {
        std::exit(RunChild(log));
    }
    return false;
}();

using qorvel::test::ReadFile;

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string SelfPath() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

class TerminalTmuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)g_childRan;
        if (std::system("tmux -V > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }

    void TearDown() override {
        if (m_bStarted) {
            Tmux("kill-server");
        }
    }

    // Ends the last run's server and starts the next run on a socket and files
    // of its own, so that no run reads what the one before it left.
    void NextRun() {
        TearDown();
        socket = dir / ("tmux" + std::to_string(++m_nRun));
        for (const std::string& file : {log, status, stty}) {
            std::remove(file.c_str());
        }
    }

    int Tmux(const std::string& args) {
        const std::string command =
            "LC_ALL=C.UTF-8 tmux -S " + Quote(socket) + " " + args + " > /dev/null 2>&1";
        return std::system(command.c_str());
    }

    // Starts the child in a new tmux session of cols x rows, with the
    // environment assignments of env.
    void Start(int cols, int rows, const std::string& mode = "", const std::string& env = "") {
        ASSERT_NO_FATAL_FAILURE(StartCommand(cols, rows,
                                             env + " " + kChildVariable + "=" + Quote(log) + " " +
                                                 kChildMode + "=" + Quote(mode) + " " +
                                                 Quote(SelfPath())));
        ASSERT_TRUE(WaitFor(log, "ready")) << ReadFile(log);
    }

    // The build's qorvel program, or nothing when it was not built.
    static std::string QorvelProgram() {
        const std::string qorvel = std::string(QORVEL_BINARY_DIR) + "/host/qorvel";
        return access(qorvel.c_str(), X_OK) == 0 ? qorvel : std::string();
    }

    // qorvel new at 80x24 on a store of the test's own.
    void StartNewConnection(const std::string& qorvel) {
        ASSERT_NO_FATAL_FAILURE(StartCommand(80, 24,
                                             "QORVEL_WBT_KEYBOARD_TYPE=4 " + Quote(qorvel) +
                                                 " --registry " + Quote(dir / "reg") + " new"));
    }

    // Runs a command in a new tmux session; its status and the terminal modes
    // after it go to files.
    void StartCommand(int cols, int rows, const std::string& command) {
        const std::string shell = "LC_ALL=C.UTF-8 TERM=tmux-256color QORVEL_UI= " + command +
                                  "; echo $? > " + Quote(status) + "; stty -a > " + Quote(stty) +
                                  "; sleep 30";
        const std::string args = "-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " +
                                 std::to_string(rows) + " " + Quote(shell);
        ASSERT_EQ(Tmux(args), 0);
        m_bStarted = true;
    }

    // Waits until the screen shows the text (up to ten seconds); returns the last screen.
    std::string WaitForScreen(const std::string& text) {
        std::string screen;
        for (int i = 0; i < 200; ++i) {
            screen = Capture();
            if (screen.find(text) != std::string::npos) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return screen;
    }

    // tmux's idea of the cursor: "x,y visible" or "x,y hidden".
    std::string CursorState() {
        const std::string file = dir / "cursor";
        const std::string command =
            "LC_ALL=C.UTF-8 tmux -S " + Quote(socket) +
            " display-message -p '#{cursor_x},#{cursor_y} #{?cursor_flag,visible,hidden}' > " +
            Quote(file) + " 2>/dev/null";
        std::system(command.c_str());
        std::string state = ReadFile(file);
        while (!state.empty() && state.back() == '\n') {
            state.pop_back();
        }
        return state;
    }

    // Waits until the file holds the text (up to ten seconds).
    static bool WaitFor(const std::string& path, const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (ReadFile(path).find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The screen's text; with attributes, also its colours and attributes as escape sequences.
    std::string Capture(bool attributes = false) {
        const std::string file = dir / "capture";
        const std::string command = "LC_ALL=C.UTF-8 tmux -S " + Quote(socket) +
                                    " capture-pane -p " + (attributes ? "-e " : "") + "> " +
                                    Quote(file) + " 2>/dev/null";
        std::system(command.c_str());
        return ReadFile(file);
    }

    // The child's process id, from its "ready" line.
    int ChildPid() {
        const std::string text = ReadFile(log);
        const size_t end = text.find('\n');
        const size_t space = text.rfind(' ', end);
        return std::atoi(text.substr(space + 1, end - space - 1).c_str());
    }

    // The child's events after its "ready" line.
    std::string Events() {
        std::string text = ReadFile(log);
        const size_t ready = text.find('\n');
        return ready == std::string::npos ? std::string() : text.substr(ready + 1);
    }

    // Checks that the child ended with the status and gave the terminal back.
    void ExpectEndedAndRestored(const std::string& expectedStatus) {
        ASSERT_TRUE(WaitFor(stty, "speed")) << ReadFile(log);
        EXPECT_EQ(ReadFile(status), expectedStatus + "\n");
        const std::string modes = " " + ReadFile(stty);
        EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
        EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
        EXPECT_NE(modes.find(" ixon"), std::string::npos) << modes;
        EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
    }

    qorvel::test::TempDirectory dir;
    std::string socket = dir / "tmux";
    int m_nRun = 0;
    const std::string log = dir / "log";
    const std::string status = dir / "status";
    const std::string stty = dir / "stty";

private:
    bool m_bStarted = false;
};

TEST_F(TerminalTmuxTest, ShowsTheScreenAndTurnsKeysIntoTheSameEventsAsTheScript) {
    ASSERT_NO_FATAL_FAILURE(Start(90, 30));
    // The top row is the key-help row: the windows get the rows below it.
    EXPECT_NE(ReadFile(log).find("ready 90x29"), std::string::npos);
    const std::string screen = Capture();
    EXPECT_NE(screen.find("QORVEL-TERMINAL-TEST \u2502[x] (*) \u2588"), std::string::npos)
        << screen;
    EXPECT_EQ(CursorState(), "3,3 visible"); // the caret cell, below the key-help row
    ASSERT_EQ(Tmux("send-keys Tab BTab Enter BSpace DC Home End Up Down Left Right PPage NPage "
                   "F1 F4 F12 M-Down M-n C-a C-s C-q a Z 7 Space"),
              0);
    ASSERT_EQ(Tmux("send-keys -l 'é-'"), 0);
    ASSERT_TRUE(WaitFor(log, "char '-'")) << Events();
    ASSERT_EQ(Tmux("send-keys Escape"), 0);
    ASSERT_TRUE(WaitFor(log, "key 1B\n")) << Events();
    EXPECT_EQ(Events(), "key 09 char U+0009\n"
                        "key 09 S char U+0009\n"
                        "key 0D char U+000D\n"
                        "key 08 char U+0008\n"
                        "key 2E\nkey 24\nkey 23\nkey 26\nkey 28\nkey 25\nkey 27\nkey 21\nkey 22\n"
                        "key 70\nkey 73\nkey 7B\n"
                        "key 28 A\nkey 4E A\nkey 41 C\nkey 53 C\nkey 51 C\n"
                        "key 41 char 'a'\nkey 5A S char 'Z'\nkey 37 char '7'\n"
                        "key 20 char ' '\n"
                        "key E7 char 'é'\nkey BD char '-'\n"
                        "key 1B\n");
    ExpectEndedAndRestored("0");
}

// With 256 or 16 colours white ground has a colour of its own; with 8 or none
// it looks like the grey face, so it is underlined.
// Keys typed one after the other while the program is busy wait in the
// terminal together: an Escape among them stays an Escape and does not turn
// the key after it into Alt+key, while Alt+key sent as one stays Alt+key, and
// a word typed at once arrives whole and in order, and a click followed by
// more input is not lost.
TEST_F(TerminalTmuxTest, KeysTypedApartWhileBusyStayApart) {
    ASSERT_NO_FATAL_FAILURE(Start(80, 24, "keys", std::string(kChildBusy) + "=3000"));
    struct Case {
        const char* keys; // one send-keys command
        const char* events;
    };
    const Case cases[] = {
        {"x", "key 58 char 'x'\n"}, // the child is busy after this one
        {"Escape", "key 1B\n"},
        {"Up", "key 26\n"},
        {"Escape", "key 1B\n"},
        {"a", "key 41 char 'a'\n"},
        {"Escape", "key 1B\n"},
        {"Tab", "key 09 char U+0009\n"},
        {"Escape", "key 1B\n"},
        {"Enter", "key 0D char U+000D\n"},
        {"Escape", "key 1B\n"},
        {"Escape", "key 1B\n"},
        {"BTab", "key 09 S char U+0009\n"},
        {"M-n", "key 4E A\n"},
        {"Escape", "key 1B\n"},
        {"-l 'Zq7 as400.example.com'",
         "key 5A S char 'Z'\nkey 51 char 'q'\nkey 37 char '7'\nkey 20 char ' '\n"
         "key 41 char 'a'\nkey 53 char 's'\nkey 34 char '4'\nkey 30 char '0'\n"
         "key 30 char '0'\nkey BE char '.'\nkey 45 char 'e'\nkey 58 char 'x'\n"
         "key 41 char 'a'\nkey 4D char 'm'\nkey 50 char 'p'\nkey 4C char 'l'\n"
         "key 45 char 'e'\nkey BE char '.'\nkey 43 char 'c'\nkey 4F char 'o'\n"
         "key 4D char 'm'\n"},
        {"Escape", "key 1B\n"},
        // A press and a release of the first button at column 11, row 6, in
        // the X10 form and in the SGR form.
        {"-l \"$(printf '\\033[M +&\\033[M#+&')\"", "click 10 4\n"},
        {"Escape", "key 1B\n"},
        {"-l \"$(printf '\\033[<0;12;7M\\033[<0;12;7m')\"", "click 11 5\n"},
        {"-l '~'", "key C0 S char '~'\n"},
    };
    std::string expected;
    for (const Case& c : cases) {
        ASSERT_EQ(Tmux(std::string("send-keys ") + c.keys), 0) << c.keys;
        // Apart by far more than the escape delay.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        expected += c.events;
    }
    ASSERT_TRUE(WaitFor(log, "char '~'")) << Events();
    EXPECT_EQ(Events(), expected);
    ASSERT_EQ(Tmux("send-keys C-c"), 0);
    ExpectEndedAndRestored("0");
}

// Bytes that make no UTF-8 character (a terminal sending Latin-1, a character
// cut short) are dropped; the keys after them still arrive.
TEST_F(TerminalTmuxTest, BytesThatAreNoTextDoNotSwallowTheKeysAfterThem) {
    ASSERT_NO_FATAL_FAILURE(Start(80, 24, "keys"));
    for (const char* keys : {"-l \"$(printf 'a\\351b\\342\\202')\"", "c",
                             "-l \"$(printf '\\377\\303\\251d')\"", "-l '~'"}) {
        ASSERT_EQ(Tmux(std::string("send-keys ") + keys), 0) << keys;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(WaitFor(log, "char '~'")) << Events();
    EXPECT_EQ(Events(), "key 41 char 'a'\nkey 42 char 'b'\nkey 43 char 'c'\n"
                        "key E7 char '\u00e9'\nkey 44 char 'd'\nkey C0 S char '~'\n");
    ASSERT_EQ(Tmux("send-keys C-c"), 0);
    ExpectEndedAndRestored("0");
}

TEST_F(TerminalTmuxTest, WhiteGroundStaysVisibleWithFewColours) {
    struct Case {
        const char* term;
        bool underlined;
    };
    const Case cases[] = {{"tmux-256color", false}, {"xterm", true}, {"vt100", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        NextRun();
        ASSERT_NO_FATAL_FAILURE(Start(80, 24, "", std::string("TERM=") + c.term));
        const std::string screen = Capture(true);
        const size_t field = screen.find("FIELD");
        ASSERT_NE(field, std::string::npos) << screen;
        const size_t lineStart = screen.rfind('\n', field);
        const std::string before = screen.substr(lineStart + 1, field - lineStart - 1);
        EXPECT_EQ(before.find("4m") != std::string::npos, c.underlined) << before;
        ASSERT_EQ(Tmux("send-keys Escape"), 0);
    }
}

// The keys that tmux sends in its own (xterm) forms are keys under every
// terminal type, never text: Alt+Down under vt100, Home and End under xterm.
TEST_F(TerminalTmuxTest, KeySequencesAreKeysWhateverTheTerminalType) {
    for (const char* term : {"xterm-256color", "tmux-256color", "xterm", "linux", "vt100"}) {
        SCOPED_TRACE(term);
        NextRun();
        ASSERT_NO_FATAL_FAILURE(Start(80, 24, "keys", std::string("TERM=") + term));
        ASSERT_EQ(Tmux("send-keys Home End M-Down C-Up S-Left DC IC PPage NPage F5 F11 M-F2"), 0);
        ASSERT_EQ(Tmux("send-keys -l '~'"), 0);
        ASSERT_TRUE(WaitFor(log, "char '~'")) << Events();
        EXPECT_EQ(Events(), "key 24\nkey 23\nkey 28 A\nkey 26 C\nkey 25 S\nkey 2E\nkey 2D\n"
                            "key 21\nkey 22\nkey 74\nkey 7A\nkey 71 A\nkey C0 S char '~'\n");
        ASSERT_EQ(Tmux("send-keys C-c"), 0);
        ExpectEndedAndRestored("0");
    }
}

// When the back end goes, a terminal with an alternate screen shows again what
// it showed before; one without (vt100) is cleared, so the prompt does not
// land on the wizard's last picture.
TEST_F(TerminalTmuxTest, TheWizardsPictureGoesWhenItEnds) {
    for (const char* term : {"tmux-256color", "vt100"}) {
        SCOPED_TRACE(term);
        NextRun();
        ASSERT_NO_FATAL_FAILURE(Start(80, 24, "", std::string("TERM=") + term));
        EXPECT_NE(Capture().find("QORVEL-TERMINAL-TEST"), std::string::npos);
        ASSERT_EQ(Tmux("send-keys Escape"), 0);
        ExpectEndedAndRestored("0");
        const std::string after = Capture();
        EXPECT_EQ(after.find("QORVEL-TERMINAL-TEST"), std::string::npos) << after;
    }
}

TEST_F(TerminalTmuxTest, ClicksArriveOnTheirCell) {
    ASSERT_NO_FATAL_FAILURE(Start(80, 24));
    // What a terminal in mouse mode sends for a press and a release of the
    // first button at column 11, row 6 (1-based, offset by 32).
    ASSERT_EQ(Tmux("send-keys -l \"$(printf '\\033[M +&\\033[M#+&')\""), 0);
    ASSERT_TRUE(WaitFor(log, "click")) << Events();
    EXPECT_EQ(Events(), "click 10 4\n"); // the windows start below the key-help row
    ASSERT_EQ(Tmux("send-keys Escape"), 0);
    ExpectEndedAndRestored("0");
}

TEST_F(TerminalTmuxTest, ATooSmallTerminalShowsWhatFitsAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(Start(80, 24));
    ASSERT_EQ(Tmux("resize-window -x 60 -y 20"), 0);
    ASSERT_TRUE(WaitFor(log, "size 80x23")) << Events();
    // The desktop keeps the size the wizard needs; the bottom line explains.
    EXPECT_NE(Events().find("resize\nsize 80x23\n"), std::string::npos) << Events();
    const std::string screen = Capture();
    EXPECT_NE(screen.find("QORVEL-TERMINAL-TEST"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Terminal too small"), std::string::npos) << screen;
    // The notice fits in the 60 columns, sizes and all.
    EXPECT_NE(screen.find("needs 80x24, is 60x20"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("END"), std::string::npos) << screen;
    ASSERT_EQ(Tmux("resize-window -x 100 -y 30"), 0);
    ASSERT_TRUE(WaitFor(log, "size 100x29")) << Events();
    const std::string bigger = Capture();
    EXPECT_EQ(bigger.find("Terminal too small"), std::string::npos) << bigger;
    EXPECT_NE(bigger.find("END"), std::string::npos) << bigger;
    ASSERT_EQ(Tmux("send-keys Escape"), 0);
    ExpectEndedAndRestored("0");
}

TEST_F(TerminalTmuxTest, TheWaitCursorShowsABusyMarkAtOnceAndHidesTheCaret) {
    ASSERT_NO_FATAL_FAILURE(Start(80, 24));
    EXPECT_EQ(Capture().find("[Busy]"), std::string::npos);
    ASSERT_EQ(Tmux("send-keys w"), 0);
    ASSERT_TRUE(WaitFor(log, "busy")) << Events();
    // Shown by the cursor change itself: the child presents nothing in between.
    EXPECT_NE(WaitForScreen("[Busy]").find("[Busy]"), std::string::npos);
    EXPECT_EQ(CursorState().substr(CursorState().find(' ') + 1), "hidden");
    ASSERT_EQ(Tmux("send-keys n"), 0);
    ASSERT_TRUE(WaitFor(log, "not busy")) << Events();
    EXPECT_EQ(Capture().find("[Busy]"), std::string::npos);
    EXPECT_EQ(CursorState(), "3,3 visible");
    ASSERT_EQ(Tmux("send-keys Escape"), 0);
    ExpectEndedAndRestored("0");
}

// The whole wizard in the qorvel program (qorvel new): it opens on its first
// page, takes typing, and Ctrl+C cancels it like its close box (result 1),
// leaving the terminal as it was.
TEST_F(TerminalTmuxTest, TheWizardRunsInTheTerminalAndCtrlCCancelsIt) {
    const std::string qorvel = QorvelProgram();
    if (qorvel.empty()) {
        GTEST_SKIP() << "no qorvel program in the build";
    }
    ASSERT_NO_FATAL_FAILURE(StartNewConnection(qorvel));
    const std::string first = WaitForScreen("Terminal Setup Wizard - Connection Information");
    ASSERT_NE(first.find("Terminal Setup Wizard - Connection Information"), std::string::npos)
        << first;
    EXPECT_NE(first.find("Next>"), std::string::npos) << first;
    ASSERT_EQ(Tmux("send-keys -l Zq7"), 0);
    const std::string typed = WaitForScreen("Zq7");
    EXPECT_NE(typed.find("Zq7"), std::string::npos) << typed;
    ASSERT_EQ(Tmux("send-keys C-c"), 0);
    ExpectEndedAndRestored("1");
}

// The top row tells what the keys do in the dialog that has the focus, and F1
// lists them in a dialog of their own; neither changes what the wizard does.
TEST_F(TerminalTmuxTest, TheKeyHelpRowAndF1ShowWhatTheKeysDo) {
    const std::string qorvel = QorvelProgram();
    if (qorvel.empty()) {
        GTEST_SKIP() << "no qorvel program in the build";
    }
    ASSERT_NO_FATAL_FAILURE(StartNewConnection(qorvel));
    const std::string first = WaitForScreen("Terminal Setup Wizard - Connection Information");
    const std::string topRow = first.substr(0, first.find('\n'));
    EXPECT_NE(topRow.find("Tab next"), std::string::npos) << first;
    EXPECT_NE(topRow.find("Enter Next/Finish"), std::string::npos) << first;
    EXPECT_NE(topRow.find("F1 keys"), std::string::npos) << first;
    // The wizard's caption is below the key-help row, not on it.
    EXPECT_EQ(topRow.find("Terminal Setup Wizard"), std::string::npos) << first;
    ASSERT_EQ(Tmux("send-keys F1"), 0);
    // The dialog's caption; the key-help row says "F1 keys" in small letters.
    const std::string help = WaitForScreen(" Keys ");
    EXPECT_NE(help.find(" Keys "), std::string::npos) << help;
    // Its lines list the wizard's keys, one a line, below the key-help row.
    EXPECT_NE(help.find("Enter Next/Finish", help.find('\n')), std::string::npos) << help;
    ASSERT_EQ(Tmux("send-keys Enter"), 0);
    ASSERT_EQ(Tmux("send-keys -l Main"), 0);
    const std::string typed = WaitForScreen("Main");
    EXPECT_NE(typed.find("Main"), std::string::npos) << typed;
    EXPECT_EQ(typed.find(" Keys "), std::string::npos) << typed;
    ASSERT_EQ(Tmux("send-keys C-c"), 0);
    ExpectEndedAndRestored("1");
}

// What a person sees in a cell: its look and its character.
std::string Seen(const PaneCell& cell) {
    return cell.Look() + " '" + EncodeUtf8(cell.ch) + "'";
}

// On every class of terminal (256 colours, 8 colours, the Linux console,
// which cannot underline in colour, and vt100 without colours) the first page
// of the wizard lets a person tell apart an edit field from the dialog face,
// a mnemonic letter from the rest of its label, the focused control from an
// unfocused one of its kind, and a disabled button from an enabled one.
class TerminalVisibilityTest : public TerminalTmuxTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(TerminalVisibilityTest, FieldsMnemonicsFocusAndDisabledControlsStandApart) {
    const std::string qorvel = QorvelProgram();
    if (qorvel.empty()) {
        GTEST_SKIP() << "no qorvel program in the build";
    }
    // Under a sanitizer the console mouse library's leak (TERM=linux) is
    // recognised only by the slow unwinder.
    ASSERT_NO_FATAL_FAILURE(
        StartCommand(80, 24,
                     std::string("TERM=") + GetParam() +
                         " ASAN_OPTIONS=\"$ASAN_OPTIONS:fast_unwind_on_malloc=0\""
                         " QORVEL_WBT_KEYBOARD_TYPE=4 " +
                         Quote(qorvel) + " --registry " + Quote(dir / "reg") + " new"));
    ASSERT_NE(WaitForScreen("Connection Information").find("Cancel"), std::string::npos);
    const PaneCapture first(Capture(true));
    const int nameRow = first.RowOf("Connection Name:");
    const int typeRow = first.RowOf("Session Type:");
    const int buttonRow = first.RowOf("[ Cancel ]");
    ASSERT_GE(nameRow, 0);
    ASSERT_GE(typeRow, 0);
    ASSERT_GE(buttonRow, 0);

    // The name field (empty) lies below the session type's box; the cell after
    // the label is the dialog's face.
    const int label = first.Find(nameRow, "Connection Name:");
    const int fieldCol = first.Find(typeRow, "TN5250") + 2;
    EXPECT_NE(Seen(first.At(fieldCol, nameRow)), Seen(first.At(label + 17, nameRow)));

    // Exactly one letter of "Connection Name:" looks unlike the others: N.
    std::string odd;
    for (int col = label; col < label + 16; ++col) {
        if (first.At(col, nameRow).ch != U' ' &&
            first.At(col, nameRow).Look() != first.At(label + 1, nameRow).Look()) {
            odd += EncodeUtf8(first.At(col, nameRow).ch);
        }
    }
    EXPECT_EQ(odd, "N") << first.RowText(nameRow);

    // "<Back" is disabled on the first page, "Cancel" is not: their brackets,
    // and the cells inside them, differ.
    const int back = first.Find(buttonRow, "<Back");
    const int cancel = first.Find(buttonRow, "Cancel");
    ASSERT_GE(back, 2);
    EXPECT_NE(Seen(first.At(back - 2, buttonRow)) + Seen(first.At(back - 1, buttonRow)),
              Seen(first.At(cancel - 2, buttonRow)) + Seen(first.At(cancel - 1, buttonRow)))
        << first.RowText(buttonRow);

    // Two boxes of one kind look alike until one of them has the focus.
    const int modelRow = first.RowOf("3477-FC");
    const int typeCol = first.Find(typeRow, "TN5250");
    const int modelCol = first.Find(modelRow, "3477-FC");
    EXPECT_EQ(first.At(typeCol, typeRow).Look(), first.At(modelCol, modelRow).Look());
    ASSERT_EQ(Tmux("send-keys Tab"), 0);
    PaneCapture focused(Capture(true));
    for (int i = 0;
         i < 100 && focused.At(typeCol, typeRow).Look() == focused.At(modelCol, modelRow).Look();
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        focused = PaneCapture(Capture(true));
    }
    EXPECT_NE(focused.At(typeCol, typeRow).Look(), focused.At(modelCol, modelRow).Look())
        << focused.RowText(typeRow);
    ASSERT_EQ(Tmux("send-keys C-c"), 0);
    ExpectEndedAndRestored("1");
}

INSTANTIATE_TEST_SUITE_P(TerminalClasses, TerminalVisibilityTest,
                         ::testing::Values("xterm-256color", "xterm", "linux", "vt100"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

// Wide characters typed into the wizard take two cells each on a real
// terminal: the rest of the row (the dialog's right border) stays where it
// is, and a name longer than its field scrolls without showing half a
// character.
TEST_F(TerminalTmuxTest, WideCharactersTakeTwoCellsOnTheTerminal) {
    const std::string qorvel = QorvelProgram();
    if (qorvel.empty()) {
        GTEST_SKIP() << "no qorvel program in the build";
    }
    ASSERT_NO_FATAL_FAILURE(StartNewConnection(qorvel));
    ASSERT_NE(WaitForScreen("Connection Information").find("Cancel"), std::string::npos);
    const PaneCapture before(Capture(true));
    const int nameRow = before.RowOf("Connection Name:");
    ASSERT_GE(nameRow, 0);
    const int border = before.Find(nameRow + 1, "│", 10);
    ASSERT_GT(border, 0);
    ASSERT_EQ(Tmux("send-keys -l '日本語のテスト'"), 0);
    const std::string typed = WaitForScreen("日本語のテスト");
    ASSERT_NE(typed.find("日本語のテスト"), std::string::npos) << typed;
    const PaneCapture shown(Capture(true));
    EXPECT_EQ(shown.Find(nameRow, "│", 10), border) << shown.RowText(nameRow);
    const int at = shown.Find(nameRow, "日本語のテスト");
    EXPECT_EQ(shown.Find(nameRow, "Connection Name:") + 16 < at, true);
    // Far more than the field holds: it scrolls by whole characters.
    ASSERT_EQ(Tmux("send-keys -l '一二三四五六七八九十一二三四五六七八九十'"), 0);
    (void)WaitForScreen("九十");
    const PaneCapture scrolled(Capture(true));
    EXPECT_EQ(scrolled.Find(nameRow, "│", 10), border) << scrolled.RowText(nameRow);
    EXPECT_EQ(scrolled.RowText(nameRow).find('?'), std::string::npos) << scrolled.RowText(nameRow);
    EXPECT_NE(scrolled.RowText(nameRow).find("八九十"), std::string::npos)
        << scrolled.RowText(nameRow);
    ASSERT_EQ(Tmux("send-keys C-c"), 0);
    ExpectEndedAndRestored("1");
}

// The connection manager in the qorvel program: Start hands the terminal to
// qorvel start and takes it back, its message shows in the manager, and Escape
// leaves with 0 and the terminal as it was.
TEST_F(TerminalTmuxTest, TheManagerHandsTheTerminalToStartAndTakesItBack) {
    const std::string qorvel = QorvelProgram();
    if (qorvel.empty()) {
        GTEST_SKIP() << "no qorvel program in the build";
    }
    const std::string store = dir / "reg";
    std::ofstream(dir / "main.reg") << "REGEDIT4\n"
                                       "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main]\n"
                                       "\"Device ID\"=\"07,\\\"3477-FC\\\"\"\n"
                                       "\"Host Address\"=\"as400.example\"\n"
                                       "\"Port Number\"=\"23\"\n";
    const std::string import =
        Quote(qorvel) + " --registry " + Quote(store) + " import " + Quote(dir / "main.reg");
    ASSERT_EQ(std::system(import.c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(StartCommand(
        80, 24, "QORVEL_WBT_KEYBOARD_TYPE=4 " + Quote(qorvel) + " --registry " + Quote(store)));
    const std::string list = WaitForScreen(">Main");
    ASSERT_NE(list.find("Connections"), std::string::npos) << list;
    // Debian has no TN5250 client: start ends with 1 and says so.
    ASSERT_EQ(Tmux("send-keys M-s"), 0);
    const std::string told = WaitForScreen("no TN5250 client");
    EXPECT_NE(told.find("qorvel start ended with 1"), std::string::npos) << told;
    ASSERT_EQ(Tmux("send-keys Enter"), 0);
    // The message box closes before Escape leaves the manager.
    for (int i = 0; i < 200 && Capture().find("no TN5250 client") != std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(Tmux("send-keys Escape"), 0);
    ExpectEndedAndRestored("0");
}

// A terminal that cannot place the cursor, or no terminal type at all, is
// refused with a message, and the terminal stays as it was.
TEST_F(TerminalTmuxTest, RefusesTerminalsItCannotDrawOn) {
    for (const char* prefix : {"TERM=dumb", "env -u TERM"}) {
        SCOPED_TRACE(prefix);
        NextRun();
        ASSERT_NO_FATAL_FAILURE(StartCommand(80, 24,
                                             std::string(prefix) + " " + kChildVariable + "=" +
                                                 Quote(log) + " " + Quote(SelfPath())));
        ASSERT_TRUE(WaitFor(log, "error")) << ReadFile(log);
        EXPECT_NE(ReadFile(log).find("place the cursor"), std::string::npos) << ReadFile(log);
        ExpectEndedAndRestored("2");
    }
}

TEST_F(TerminalTmuxTest, CtrlCIsACloseAndTheTerminalComesBack) {
    ASSERT_NO_FATAL_FAILURE(Start(80, 24));
    ASSERT_EQ(Tmux("send-keys C-c"), 0);
    ASSERT_TRUE(WaitFor(log, "close")) << Events();
    ExpectEndedAndRestored("0");
}

TEST_F(TerminalTmuxTest, TheTerminalComesBackWhenTheProcessIsKilledOrCrashes) {
    struct Case {
        const char* mode;
        const char* signal; // sent from outside, or nullptr
        std::string status;
    };
    const Case cases[] = {
        {"", "TERM", std::to_string(128 + SIGTERM)},
        {"", "HUP", std::to_string(128 + SIGHUP)},
        {"crash", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal != nullptr ? c.signal : c.mode);
        NextRun();
        ASSERT_NO_FATAL_FAILURE(Start(80, 24, c.mode));
        if (c.signal != nullptr) {
            const std::string command =
                "kill -" + std::string(c.signal) + " " + std::to_string(ChildPid());
            ASSERT_EQ(std::system(command.c_str()), 0);
        } else {
            ASSERT_EQ(Tmux("send-keys x"), 0);
        }
        ASSERT_TRUE(WaitFor(stty, "speed")) << ReadFile(log);
        const std::string code = ReadFile(status);
        if (!c.status.empty()) {
            EXPECT_EQ(code, c.status + "\n");
        } else {
            EXPECT_NE(code, "0\n");
        }
        const std::string modes = " " + ReadFile(stty);
        EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
        EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
    }
}

} // namespace
