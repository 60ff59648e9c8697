// qorvel new in a real window: an X server of its own (Xvfb on a display
// number it picks itself), the wizard with QORVEL_UI=gui, driven by xdotool
// with keys and clicks through every page of a TN5250 display connection, a
// screenshot of each page in gui-pictures/xvfb/, and the store read back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/XErrorProbe.h"
#include "platform/Desktop.h"
#include "platform/GdiObjects.h"
#include "platform/ScreenComposer.h"
#include "platform/UiSession.h"
#include "platform/Utf8Text.h"
#include "platform/backends/GuiBackend.h"
#include "platform/backends/GuiFonts.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

namespace {

bool OnPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A child process, stopped and reaped when the object goes, whatever happened.
class Child {
public:
    Child(std::vector<std::string> argv, const std::vector<std::string>& environment,
          const std::string& output, int keepFd = -1) {
        m_pid = fork();
        if (m_pid != 0) {
            return;
        }
        for (const std::string& entry : environment) {
            putenv(const_cast<char*>(entry.c_str()));
        }
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != keepFd) {
                close(fd);
            }
        }
        std::vector<char*> args;
        for (std::string& arg : argv) {
            args.push_back(arg.data());
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return m_pid > 0; }
    // The exit status once it has ended (waiting for it), or 128 plus a signal.
    int Wait() {
        if (m_status) {
            return *m_status;
        }
        int status = 0;
        if (waitpid(m_pid, &status, 0) != m_pid) {
            return -1;
        }
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return *m_status;
    }
    std::optional<int> Poll() {
        if (!m_status) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return m_status;
    }
    // SIGTERM, and SIGKILL for a process that is still there after it.
    void Stop() {
        if (m_pid <= 0 || Poll()) {
            return;
        }
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 50 && !Poll(); ++i) {
            usleep(100000);
        }
        if (!Poll()) {
            kill(m_pid, SIGKILL);
        }
        Wait();
    }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// Output of a shell command run with the display; nullopt when it fails.
std::optional<std::string> Shell(const std::string& display, const std::string& command) {
    const std::string line = "DISPLAY=" + display + " " + command + " 2>/dev/null";
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        out += buffer.data();
    }
    if (pclose(pipe) != 0) {
        return std::nullopt;
    }
    return out;
}

// The window whose title holds the text, once it shows (xdotool waits for it;
// timeout only keeps a broken run from hanging).
std::optional<std::string> WaitForWindow(const std::string& display, const std::string& title) {
    std::optional<std::string> id =
        Shell(display, "timeout 30 xdotool search --sync --onlyvisible --name '" + title + "'");
    if (!id) {
        return std::nullopt;
    }
    return id->substr(0, id->find('\n'));
}

// Whether the condition comes to hold, asked again and again; the minute only
// keeps a broken run from hanging.
bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        usleep(50000);
    }
    return true;
}

class XvfbWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (!OnPath(tool)) {
                GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
            }
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Xvfb picks a free display number itself and writes it to the pipe.
        // It stays as it is when its last client leaves: by default it would
        // reset then, and drop a client that connects meanwhile (the next
        // xdotool, or the wizard).
        m_xvfb = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp", "-noreset"},
            std::vector<std::string>{}, dir / "xvfb.log", fds[1]);
        close(fds[1]);
        ASSERT_TRUE(m_xvfb->Started());
        std::string number;
        char ch = 0;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') {
            number.push_back(ch);
        }
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << qorvel::test::ReadFile(dir / "xvfb.log");
        display = ":" + number;
        pictures = std::filesystem::path(QORVEL_BINARY_DIR) / "gui-pictures" / "xvfb";
        std::filesystem::create_directories(pictures);
    }
    void TearDown() override {
        m_wizard.reset();
        m_xvfb.reset();
    }

    void StartWizard(const std::vector<std::string>& args) {
        std::vector<std::string> argv{std::string(QORVEL_BINARY_DIR) + "/host/qorvel", "--registry",
                                      dir / "registry.sqlite"};
        argv.insert(argv.end(), args.begin(), args.end());
        m_wizard = std::make_unique<Child>(
            argv,
            std::vector<std::string>{"DISPLAY=" + display, "QORVEL_UI=gui",
                                     "QORVEL_WBT_KEYBOARD_TYPE=4", "QORVEL_WBT_KEYBOARD_ID=1033"},
            dir / "wizard.log");
        ASSERT_TRUE(m_wizard->Started());
    }

    // Waits for the page, photographs it, and gives its window.
    std::string Page(const std::string& caption, int number) {
        const std::optional<std::string> window =
            WaitForWindow(display, "Terminal Setup Wizard - " + caption);
        if (!window) {
            ADD_FAILURE() << "the page " << caption << " did not show; "
                          << qorvel::test::ReadFile(dir / "wizard.log");
            return "";
        }
        Shell(display, "xdotool windowfocus --sync " + *window);
        Shell(display, "xdotool mousemove --window " + *window + " 5 5");
        const std::string file = (pictures / ("page-" + std::to_string(number) + ".png")).string();
        EXPECT_TRUE(Shell(display, "import -window root " + file)) << caption;
        return *window;
    }

    void Keys(const std::string& window, const std::string& keys) {
        EXPECT_TRUE(Shell(display, "xdotool key --delay 30 " + keys)) << keys << " in " << window;
    }
    void Type(const std::string& window, const std::string& text) {
        EXPECT_TRUE(Shell(display, "xdotool type --delay 30 '" + text + "'"))
            << text << " in " << window;
    }
    // A left click on a point given in dialog units of the frame.
    void ClickUnits(const std::string& window, int x, int y) {
        GuiFonts fonts(1.0);
        CFont dialogFont;
        dialogFont.CreatePointFont(100, "Tahoma");
        const CSize base = fonts.BaseUnits(&dialogFont);
        const int px = (x * base.cx * 2 + 4) / 8;
        const int py = (y * base.cy * 2 + 8) / 16;
        EXPECT_TRUE(Shell(display, "xdotool mousemove --sync --window " + window + " " +
                                       std::to_string(px) + " " + std::to_string(py)));
        EXPECT_TRUE(Shell(display, "xdotool click 1"));
    }

    std::string Store(const std::string& args) {
        const std::string command = std::string(QORVEL_BINARY_DIR) + "/host/qorvel --registry " +
                                    (dir / "registry.sqlite") + " " + args;
        return Shell(display, command).value_or("");
    }

    qorvel::test::TempDirectory dir;
    std::string display;
    std::filesystem::path pictures;
    std::unique_ptr<Child> m_xvfb;
    std::unique_ptr<Child> m_wizard;
};

TEST_F(XvfbWizardTest, KeysAndClicksCreateATn5250DisplayConnection) {
    StartWizard({"new"});
    // Connection Information: the name, then the Next button clicked (its
    // centre: 134 + 25, 146 + 7 dialog units in the frame).
    std::string window = Page("Connection Information", 1);
    ASSERT_FALSE(window.empty());
    Type(window, "Main");
    ClickUnits(window, 159, 153);
    // Keyboard Settings: Enter takes the default button, Next.
    window = Page("Keyboard Settings", 2);
    ASSERT_FALSE(window.empty());
    Keys(window, "Return");
    // Host Settings: the host's address, then Next with Enter.
    window = Page("Host Settings", 3);
    ASSERT_FALSE(window.empty());
    Type(window, "192.168.10.20");
    Keys(window, "Return");
    // Printer Settings is the last page: Enter finishes.
    window = Page("Printer Settings", 4);
    ASSERT_FALSE(window.empty());
    Keys(window, "Return");
    EXPECT_EQ(m_wizard->Wait(), 0) << qorvel::test::ReadFile(dir / "wizard.log");

    EXPECT_EQ(Store("list --terse"), "Main\tdisplay\t192.168.10.20\t23\n");
    const std::string shown = Store("show Main");
    EXPECT_NE(shown.find("192.168.10.20"), std::string::npos) << shown;
    EXPECT_NE(shown.find("3477-FC"), std::string::npos) << shown;
}

// The connection manager in a real window: two connections made beforehand
// on the script back end, the second one's row clicked, Delete clicked, the
// question answered with Enter, and the manager closed with its Close button;
// a screenshot of each step, and the store read back.
TEST_F(XvfbWizardTest, TheManagerDeletesTheConnectionWhoseRowIsClicked) {
    for (const auto& [name, host] : {std::pair<std::string, std::string>{"Main", "10.0.0.1"},
                                     std::pair<std::string, std::string>{"beta", "10.0.0.2"}}) {
        const std::filesystem::path events = dir / ("new-" + name);
        std::ofstream(events) << "type " << name << "\nkey Enter\nkey Enter\ntype " << host
                              << "\nkey Enter\nkey Enter\n";
        Child made({std::string(QORVEL_BINARY_DIR) + "/host/qorvel", "--registry",
                    dir / "registry.sqlite", "new"},
                   {"QORVEL_UI=script:" + events.string(), "QORVEL_WBT_KEYBOARD_TYPE=4"},
                   dir / "new.log");
        ASSERT_EQ(made.Wait(), 0) << qorvel::test::ReadFile(dir / "new.log");
    }
    ASSERT_EQ(Store("list --terse"), "beta\tdisplay\t10.0.0.2\t23\nMain\tdisplay\t10.0.0.1\t23\n");

    StartWizard({});
    const std::optional<std::string> manager = WaitForWindow(display, "^Connections$");
    ASSERT_TRUE(manager) << qorvel::test::ReadFile(dir / "wizard.log");
    Shell(display, "xdotool windowfocus --sync " + *manager);
    // A picture of the whole screen: the manager with what covers it.
    const auto snap = [&](const std::string& name) {
        EXPECT_TRUE(Shell(display, "import -window root -trim " + (pictures / name).string()))
            << name;
    };
    snap("manager-1-list.png");

    // The rows lie below the header, each as high as a line of text and its air.
    GuiFonts fonts(1.0);
    CFont dialogFont;
    dialogFont.CreatePointFont(100, "Tahoma");
    const int line = fonts.Metrics(&dialogFont).height;
    const int air = std::max(1, line / 8);
    const int header = line + 2 * air + 4;
    const int rowHeight = line + 2 * air + 1;
    const int listLeft = (4 * fonts.BaseUnits(&dialogFont).cx + 2) / 4;
    // "Main" sorts after "beta": the second row.
    EXPECT_TRUE(Shell(display, "xdotool mousemove --sync --window " + *manager + " " +
                                   std::to_string(listLeft + 30) + " " +
                                   std::to_string(header + rowHeight + rowHeight / 2)));
    EXPECT_TRUE(Shell(display, "xdotool click 1"));
    snap("manager-2-selected.png");
    ClickUnits(*manager, 120, 140); // Delete

    // The question comes in a window of its own, with the manager's caption.
    const auto shownWithTheCaption = [&] {
        std::vector<std::string> shown;
        std::istringstream lines(
            Shell(display, "xdotool search --onlyvisible --name '^Connections$'").value_or(""));
        for (std::string id; std::getline(lines, id);) {
            if (!id.empty() && id != *manager) {
                shown.push_back(id);
            }
        }
        return shown;
    };
    std::optional<std::string> question;
    ASSERT_TRUE(Eventually([&] {
        const std::vector<std::string> shown = shownWithTheCaption();
        if (!shown.empty()) {
            question = shown.front();
        }
        return question.has_value();
    })) << "Delete asked nothing; "
        << qorvel::test::ReadFile(dir / "wizard.log");
    Shell(display, "xdotool windowfocus --sync " + *question);
    Shell(display, "xdotool mousemove --window " + *question + " 5 5");
    snap("manager-3-question.png");
    Keys(*question, "Return");

    // Back in the list, once the question has gone (a click meant for Close
    // would land on it), which shows only the connection that is left.
    ASSERT_TRUE(Eventually([&] { return shownWithTheCaption().empty(); }))
        << "the question stayed; " << qorvel::test::ReadFile(dir / "wizard.log");
    Shell(display, "xdotool windowfocus --sync " + *manager);
    snap("manager-4-after.png");
    ClickUnits(*manager, 276, 140); // Close
    EXPECT_EQ(m_wizard->Wait(), 0) << qorvel::test::ReadFile(dir / "wizard.log");
    EXPECT_EQ(Store("list --terse"), "beta\tdisplay\t10.0.0.2\t23\n");
}

// The graphical back end opened on the test's display.
std::unique_ptr<GuiBackend> OpenOnDisplay(const std::string& display, std::string& error) {
    setenv("DISPLAY", display.c_str(), 1);
    std::unique_ptr<GuiBackend> opened = GuiBackend::Open(error);
    unsetenv("DISPLAY");
    return opened;
}

// The toolkit's id of the window titled TITLE, or 0.
Uint32 WindowIdTitled(const std::string& title) {
    for (Uint32 i = 1; i < 64; ++i) {
        SDL_Window* w = SDL_GetWindowFromID(i);
        if (w != nullptr && SDL_GetWindowTitle(w) == title) {
            return i;
        }
    }
    return 0;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event TextInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    return e;
}

std::string Describe(const InputEvent& e) {
    std::ostringstream out;
    switch (e.kind) {
    case InputEvent::Kind::Key:
        out << "key " << e.vk << (e.alt ? " alt" : "") << (e.ctrl ? " ctrl" : "")
            << (e.shift ? " shift" : "");
        break;
    case InputEvent::Kind::Char:
        out << "char";
        break;
    case InputEvent::Kind::Close:
        out << "close";
        break;
    case InputEvent::Kind::Click: {
        static const char* const kButtons[] = {"click", "press", "move", "release"};
        out << kButtons[static_cast<int>(e.button)] << " " << e.col << " " << e.row
            << (e.shift ? " shift" : "");
        break;
    }
    default:
        out << "other " << static_cast<int>(e.kind);
        break;
    }
    if (e.ch != 0) {
        out << " '" << EncodeUtf8(std::u32string(1, e.ch)) << "'";
    }
    return out.str();
}

// What the toolkit reports becomes the platform's input: a key and the text it
// types as one event (after a dead key, the composed character comes with the
// next key), text without a key as characters, Alt and Ctrl keys without a
// character, and the close box of the dialog that takes input as its close.
TEST_F(XvfbWizardTest, TheToolkitsEventsBecomeThePlatformsInput) {
    std::string error;
    std::unique_ptr<GuiBackend> opened = OpenOnDisplay(display, error);
    ASSERT_NE(opened, nullptr) << error;
    GuiBackend* gui = opened.get();
    const CUiSession session(std::move(opened));

    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::string> delivered;
    };
    const Case cases[] = {
        {"a letter", {KeyDown(SDLK_a), TextInput("a")}, {"key 65 'a'"}},
        {"a capital", {KeyDown(SDLK_a, KMOD_LSHIFT), TextInput("A")}, {"key 65 shift 'A'"}},
        {"a dead key, then e",
         {KeyDown(SDLK_QUOTE), KeyDown(SDLK_e), TextInput("\xC3\xA9")},
         {"key 222", "key 69 '\xC3\xA9'"}},
        {"Alt and a letter", {KeyDown(SDLK_n, KMOD_LALT), TextInput("n")}, {"key 78 alt"}},
        {"Ctrl and a letter", {KeyDown(SDLK_c, KMOD_LCTRL)}, {"key 67 ctrl"}},
        {"Enter", {KeyDown(SDLK_RETURN)}, {"key 13 '\r'"}},
        {"Shift+Tab", {KeyDown(SDLK_TAB, KMOD_LSHIFT)}, {"key 9 shift '\t'"}},
        {"Down", {KeyDown(SDLK_DOWN)}, {"key 40"}},
        {"F4", {KeyDown(SDLK_F4)}, {"key 115"}},
        {"text of an input method",
         {TextInput("\xE6\x97\xA5\xE6\x9C\xAC")},
         {"char '\xE6\x97\xA5'", "char '\xE6\x9C\xAC'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SDL_Event e : c.events) {
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        for (const std::string& expected : c.delivered) {
            EXPECT_EQ(Describe(gui->NextEvent()), expected);
        }
    }

    // A window of its own for a dialog that runs modally; its close box is the dialog's.
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, "Static", "Close me", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                CRect(0, 0, 200, 100), nullptr, 0));
    Desktop::Get().PushModal(window.m_hWnd);
    Desktop::Get().ScreenDirty();
    composer::Present();
    const Uint32 id = WindowIdTitled("Close me");
    ASSERT_NE(id, 0u) << "the window was not made";
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = id;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_EQ(Describe(gui->NextEvent()), "close");
    Desktop::Get().PopModal(window.m_hWnd);
    window.DestroyWindow();
}

// The toolkit wakes its own wait with a message to its newest window, sent over
// a second connection, and a busy server may carry out the closing of that
// window (a dialog that a key ended) before it: the server then answers the
// message with BadWindow. While the graphical back end is open, that error
// does not reach the handler that was there before (Xlib's default one ends
// the process), and other errors still do.
TEST_F(XvfbWizardTest, AMessageToAWindowThatWentIsNoErrorWhileOthersStillAre) {
    const XErrorProbe before;
    {
        std::string error;
        std::unique_ptr<GuiBackend> opened = OpenOnDisplay(display, error);
        ASSERT_NE(opened, nullptr) << error;
        const CUiSession session(std::move(opened));
        ASSERT_TRUE(XErrorProbe::ProvokeTwoBadWindows(display));
        EXPECT_EQ(before.Reached(), std::vector<std::string>{"MapWindow: BadWindow"});
    }
    // Once the back end has closed, every error goes there again.
    ASSERT_TRUE(XErrorProbe::ProvokeTwoBadWindows(display));
    EXPECT_EQ(before.Reached(),
              (std::vector<std::string>{"MapWindow: BadWindow", "SendEvent: BadWindow",
                                        "MapWindow: BadWindow"}));
}

SDL_Event Motion(Uint32 window, int x, int y, Uint32 buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = buttons;
    return e;
}

SDL_Event Button(Uint32 window, int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Wheel(Uint32 window, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// The toolkit's mouse as the platform's input: a press, the moves with the
// button held (a run of them as its latest), and the release; the wheel over
// the list that has the focus steps it as Up and Down do, and the wheel
// anywhere else does nothing. Each case ends with a key, so that what the
// case delivers is known to end before it.
TEST_F(XvfbWizardTest, TheToolkitsMouseAndWheelBecomeThePlatformsInput) {
    std::string error;
    std::unique_ptr<GuiBackend> opened = OpenOnDisplay(display, error);
    ASSERT_NE(opened, nullptr) << error;
    GuiBackend* gui = opened.get();
    const CUiSession session(std::move(opened));

    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, "Static", "Mouse and wheel", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                CRect(0, 0, 300, 200), nullptr, 0));
    CWnd list;
    ASSERT_TRUE(list.CreateEx(0, "ListView", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                              CRect(10, 10, 210, 150), &window, 1));
    Desktop::Get().PushModal(window.m_hWnd);
    list.SetFocus();
    Desktop::Get().ScreenDirty();
    composer::Present();
    const Uint32 id = WindowIdTitled("Mouse and wheel");
    ASSERT_NE(id, 0u) << "the window was not made";
    const CPoint origin = window.m_hWnd->rect.TopLeft();
    const auto at = [&origin](int x, int y) {
        return std::to_string(origin.x + x) + " " + std::to_string(origin.y + y);
    };

    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::string> delivered;
    };
    const Case cases[] = {
        {"a move without the button", {Motion(id, 50, 50, 0)}, {}},
        {"the wheel towards the person over the list", {Wheel(id, -2)}, {"key 40", "key 40"}},
        {"the wheel away over the list", {Wheel(id, 1)}, {"key 38"}},
        {"a press", {Button(id, 50, 50, true)}, {"press " + at(50, 50)}},
        {"moves with the button held",
         {Motion(id, 60, 70, SDL_BUTTON_LMASK), Motion(id, 65, 80, SDL_BUTTON_LMASK)},
         {"move " + at(65, 80)}},
        {"the release", {Button(id, 65, 80, false)}, {"release " + at(65, 80)}},
        {"the wheel beside the list", {Motion(id, 250, 180, 0), Wheel(id, -1)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SDL_Event e : c.events) {
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        SDL_Event end = KeyDown(SDLK_F4);
        ASSERT_EQ(SDL_PushEvent(&end), 1) << SDL_GetError();
        for (const std::string& expected : c.delivered) {
            EXPECT_EQ(Describe(gui->NextEvent()), expected);
        }
        EXPECT_EQ(Describe(gui->NextEvent()), "key 115");
    }
    Desktop::Get().PopModal(window.m_hWnd);
    window.DestroyWindow();
}

} // namespace
