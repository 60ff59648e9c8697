// qorvel start running the real 3270 clients against a small TN3270 host, and
// fake ASCII and TN5250 clients that record what they were given.
#include "host/Tn3270Host.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

// Runs the built qorvel binary as a separate process and checks what arrives at the far end of
// each connection it starts. A test first stores a connection by importing a generated .reg file
// through the binary, then starts that connection by name, so Store has to come before the start.
// Results come from the sessions the TN3270 host recorded, from a pseudo-terminal, or from files
// that shell scripts on the test's PATH leave beside themselves. Child bounds the life of a
// process, and the fixture keeps the store, the scripts and the redirected output in one temporary
// directory; Out and Err show the latest Run alone.
extern char** environ;

namespace qorvel::host {
namespace {

using qorvel::test::ReadFile;
using test::Tn3270Host;

const std::string kQorvel = QORVEL_BINARY_DIR "/host/qorvel";

// A process in a group of its own, with its standard files redirected; the
// group (the emulator and whatever it started) is killed when the object goes.
class Child {
public:
    // The first entry of argv must be a path, since posix_spawn does not search PATH. Later
    // entries of the child's environment come from the caller and replace inherited ones of the
    // same name.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::string& in, const std::string& out, const std::string& err) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child the leader of a new group whose number is its own pid, which is
        // what lets the destructor signal the group as -m_pid.
        posix_spawnattr_setpgroup(&attributes, 0);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // The name keeps its equals sign, so that a caller's "PATH=..." replaces PATH but not
            // a variable whose name merely begins with those letters.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            // The desktop's DISPLAY and locale must not influence the run: DISPLAY is dropped, and
            // LC_ALL is set below to a UTF-8 locale, because the expected texts hold letters
            // beyond ASCII.
            bool replaced = name == "DISPLAY=" || name == "LC_ALL=";
            for (const auto& mine : environment) {
                replaced = replaced || mine.starts_with(name);
            }
            if (!replaced) {
                env.push_back(entry);
            }
        }
        env.push_back("LC_ALL=C.UTF-8");
        env.insert(env.end(), environment.begin(), environment.end());
        // posix_spawn wants pointers to writable characters, so the strings are copied. Both
        // vectors must be complete before their pointers are taken, as growing one could move its
        // strings; each pointer list ends with a null.
        std::vector<std::string> args = argv;
        std::vector<char*> argp, envp;
        for (auto& a : args) {
            argp.push_back(a.data());
        }
        argp.push_back(nullptr);
        for (auto& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argp[0], &files, &attributes, argp.data(), envp.data()) != 0) {
            // The pid is not defined after a failed spawn. With -1 Wait returns -1 at once and the
            // destructor signals nothing.
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
    }
    ~Child() {
        if (m_pid > 0) {
            // Sent even when Wait has already collected the leader, because programs it started
            // may still be running in the group. Only a leader not yet collected is waited for, so
            // that no zombie stays.
            kill(-m_pid, SIGKILL);
            if (!m_status) {
                waitpid(m_pid, nullptr, 0);
            }
        }
    }
    // A copy would kill and collect the same process a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The exit status (128 plus a signal), or -1 when it had not ended in time.
    int Wait(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // The child is asked before the clock, so one that ended just at the limit still gives its
        // status. The status is kept, and a later call returns it without waiting. An exit with 7
        // gives 7; an end by SIGKILL, signal 9, gives 137.
        while (m_pid > 0 && !m_status) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else if (std::chrono::steady_clock::now() > end) {
                return -1;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return m_status.value_or(-1);
    }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

constexpr std::chrono::seconds kLimit{30};

class StartEmulatorTest : public ::testing::Test {
protected:
    StartEmulatorTest() { std::filesystem::create_directory(m_bin); }

    // Stores one connection: values of the connection key, then of its
    // Printer Setting and Display Setting keys.
    void Store(const std::string& name,
               const std::vector<std::pair<std::string, std::string>>& values,
               const std::vector<std::pair<std::string, std::string>>& printer = {},
               const std::vector<std::pair<std::string, std::string>>& display = {}) {
        // The bracket stays open here so that the subkeys' names can be added to it; write closes
        // it.
        const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\" + name;
        std::ofstream reg(m_dir / "c.reg");
        reg << "REGEDIT4\n";
        const auto write = [&](const std::string& header, const auto& list) {
            reg << header << "]\n";
            for (const auto& [value, text] : list) {
                std::string escaped;
                for (const char c : text) {
                    // Quotes and backslashes get a backslash before them, as .reg strings need:
                    // 20,"3278-2-E" is written as 20,\"3278-2-E\".
                    escaped += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
                }
                reg << '"' << value << "\"=\"" << escaped << "\"\n";
            }
        };
        // The subkeys' headers are written even when their lists are empty, so every stored
        // connection names all three keys.
        write(key, values);
        write(key + "\\Printer Setting", printer);
        write(key + "\\Display Setting", display);
        // The import is another process, so the text has to be flushed to the file before it
        // starts.
        reg.close();
        ASSERT_EQ(Run({"import", m_dir / "c.reg"}), 0) << Err();
    }

    // qorvel --registry R ARGS, with standard input from `input`.
    int Run(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
            const std::string& input = "") {
        // The unnamed stream is closed at the end of this statement, before the child opens the
        // file. Standard input is therefore a file and not a terminal, and it ends after the given
        // text.
        std::ofstream(m_dir / "stdin") << input;
        std::vector<std::string> argv = {kQorvel, "--registry", m_store};
        argv.insert(argv.end(), args.begin(), args.end());
        Child child(argv, environment, m_dir / "stdin", m_dir / "stdout", m_dir / "stderr");
        // The result is taken before child is destroyed; its destructor then kills whatever is
        // left of the group, so no emulator outlives its Run, not even one that reached the limit.
        return child.Wait(kLimit);
    }
    std::string Out() { return ReadFile(m_dir / "stdout"); }
    std::string Err() { return ReadFile(m_dir / "stderr"); }

    // A program on the test's PATH that writes its arguments, one a line, and
    // the variables it is asked about to FILE.record, then ends with `status`.
    void FakeProgram(const std::string& name, int status) {
        // The script finds its record's folder from its own path. The loop's redirection empties
        // the record, even with no arguments, so the TERM line must be appended after it.
        const std::string path = m_bin + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n"
                               "out=\"$(dirname \"$0\")/"
                            << name
                            << ".record\"\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$out\"\n"
                               "printf 'TERM=%s\\n' \"$TERM\" >>\"$out\"\n"
                               "exit "
                            << status << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::string Record(const std::string& name) { return ReadFile(m_bin + "/" + name + ".record"); }
    // The fakes' folder comes first and hides installed programs of the same names, while the
    // system folders still supply dirname, cat and mv to the scripts.
    std::string PathWithFakes() { return "PATH=" + m_bin + ":/usr/bin:/bin"; }

    // Declared first because the two paths below are built from it.
    qorvel::test::TempDirectory m_dir;
    const std::string m_store = m_dir / "registry.sqlite";
    const std::string m_bin = m_dir / "bin";
};

// "QORVEL " and three characters that the two code pages read differently.
const std::vector<std::uint8_t> kText = {0xD8, 0xD6, 0xD9, 0xE5, 0xC5,
                                         0xD3, 0x40, 0x4A, 0x5A, 0xC0};

struct Language {
    const char* stored;
    const char* text; // kText as that language's host code page reads it
};
// The texts differ in their last three characters, so a client started with the other language's
// code page fails the search for its text.
const Language kLanguages[] = {{"00,\"U.S. English\"", "QORVEL ¢!{"},
                               {"04,\"Austrian/German\"", "QORVEL ÄÜä"}};

TEST_F(StartEmulatorTest, DisplaysOfEveryModelReachTheHostWithTheirModelLuAndCodePage) {
    const std::pair<const char*, const char*> models[] = {{"20,\"3278-2-E\"", "3278-2-E"},
                                                          {"21,\"3278-3-E\"", "3278-3-E"},
                                                          {"22,\"3278-4-E\"", "3278-4-E"},
                                                          {"23,\"3278-5-E\"", "3278-5-E"}};
    // Counts across both loops, giving LU1 to LU8, so a device name left over from an earlier
    // round cannot pass for the current one.
    int n = 0;
    for (const auto& [model, name] : models) {
        for (const auto& language : kLanguages) {
            SCOPED_TRACE(std::string(model) + " " + language.stored);
            Tn3270Host host(kText);
            const std::string lu = "LU" + std::to_string(++n);
            // The same key is stored each round with the same five value names, so each round
            // gives every one of them anew.
            Store("Display", {{"Host Address", "127.0.0.1"},
                              {"Port Number", std::to_string(host.Port())},
                              {"Device ID", model},
                              {"Device Name", lu},
                              {"Language", language.stored}});
            // The input is a script for s3270: wait for an input field, print ten characters (the
            // length of kText) from row 0, column 1, and quit. Its wait of 20 seconds is shorter
            // than kLimit, so s3270 gives up before it would be killed.
            const int status = Run({"start", "--emulator", "s3270", "Display"}, {},
                                   "Wait(20,InputField)\nAscii(0,1,10)\nQuit()\n");
            EXPECT_EQ(status, 0) << Err();
            EXPECT_NE(Out().find(std::string("data: ") + language.text), std::string::npos)
                << Out();
            const auto sessions = host.WaitForSessions(1, std::chrono::seconds(5));
            // Stops the test here, since the lines below index the first session.
            ASSERT_EQ(sessions.size(), 1u);
            EXPECT_TRUE(sessions[0].tn3270e);
            EXPECT_EQ(sessions[0].terminalType, std::string("IBM-") + name);
            EXPECT_EQ(sessions[0].requestedLu, lu);
            EXPECT_FALSE(sessions[0].associate);
        }
    }
}

TEST_F(StartEmulatorTest, PrintersPrintTheJobWhereThePrinterPortSays) {
    // COM1: is a pseudo-terminal here, so that the line settings can be read back.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string serial = ptsname(master);
    // Held open for the whole test: on Linux, reading the master fails once no slave is open, and
    // the line settings are read back through this descriptor after the printer client has gone.
    // O_NOCTTY keeps it from becoming the test's controlling terminal.
    const int slave = open(serial.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    const std::string line = m_dir / "lp0";
    // The file stands where LPT1: leads and exists before the client opens it, as a device would.
    std::ofstream(line).close();

    // Each round pairs one port with one language: LPT1: with the first, COM1: with the second.
    for (const bool onSerialLine : {false, true}) {
        const auto& language = kLanguages[onSerialLine ? 1 : 0];
        SCOPED_TRACE(language.stored);
        Tn3270Host host(kText);
        // Of the Port Setting 19200,E,7,2,H the serial round checks the speed as B19200, the two
        // stop bits as CSTOPB and the H as CRTSCTS with IXON and IXOFF off.
        Store("Printer",
              {{"Host Address", "127.0.0.1"},
               {"Port Number", std::to_string(host.Port())},
               {"Device ID", "30,\"3287-1\""},
               {"Device Name", "PRT01"},
               {"Language", language.stored}},
              {{"Printer Port", onSerialLine ? "00,\"COM1:\"" : "00,\"LPT1:\""},
               {"Port Setting", "19200,E,7,2,H"}});
        // Both variables are given in both rounds, so the stored Printer Port alone decides where
        // the job goes.
        const int status =
            Run({"start", "Printer"}, {"QORVEL_LPT1=" + line, "QORVEL_COM1=" + serial});
        const auto sessions = host.WaitForSessions(1, std::chrono::seconds(5));
        ASSERT_EQ(sessions.size(), 1u) << Err();
        EXPECT_EQ(sessions[0].terminalType, "IBM-3287-1");
        EXPECT_EQ(sessions[0].requestedLu, "PRT01");
        // The client ends because the host closes the connection, so its exact status is left
        // open; only -1, the time limit, fails.
        EXPECT_NE(status, -1) << "pr3287 did not end when the host closed";
        std::string printed;
        if (onSerialLine) {
            char buffer[256];
            // Run has returned, so the client's output is already queued in the pseudo-terminal. A
            // failed read gives an empty text, which the search below then reports.
            const auto got = read(master, buffer, sizeof buffer);
            printed.assign(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
            termios settings{};
            ASSERT_EQ(tcgetattr(slave, &settings), 0);
            EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B19200));
            // A pseudo-terminal keeps 8 data bits without parity whatever it is
            // told; the framing is checked where the settings are made.
            EXPECT_NE(settings.c_cflag & CSTOPB, 0u);
            EXPECT_NE(settings.c_cflag & CRTSCTS, 0u);
            EXPECT_EQ(settings.c_iflag & (IXON | IXOFF), 0u);
        } else {
            printed = ReadFile(line);
        }
        EXPECT_NE(printed.find(language.text), std::string::npos) << printed << Err();
    }
    close(slave);
    close(master);
}

TEST_F(StartEmulatorTest, AsciiAndTn5250ClientsGetTheirArgumentsAndTheirExitStatusIsStarts) {
    struct ClientCase {
        const char* what;
        std::vector<std::pair<std::string, std::string>> values;
        const char* program;
        int status;
        // The arguments in order, one a line, and then TERM as the client saw it.
        std::string record;
    };
    // The exit statuses 7, 0 and 3 differ, so a fixed one could not pass. Port 992 puts ssl:
    // before the host and port 23 does not. The VT220 case expects its own TERM in place of the
    // xterm that Run passes, while the TN5250 clients keep xterm; the printer case stores no
    // Device Name and so expects no env.DEVNAME.
    const std::vector<ClientCase> cases = {
        {"VT220 display",
         {{"Host Address", "unix.example"}, {"Port Number", "2323"}, {"Device ID", "41,\"VT220\""}},
         "telnet",
         7,
         "unix.example\n2323\nTERM=vt220\n"},
        {"TN5250 display",
         {{"Host Address", "as400.example"},
          {"Port Number", "23"},
          {"Device ID", "06,\"3477-FG\""},
          {"Device Name", "QPADEV0001"},
          {"Language", "08,\"Spanish\""}},
         "tn5250",
         0,
         "env.DEVNAME=QPADEV0001\nenv.TERM=IBM-3477-FG\nmap=284\nas400.example:23\nTERM=xterm\n"},
        {"TN5250 printer",
         {{"Host Address", "as400.example"},
          {"Port Number", "992"},
          {"Device ID", "10,\"3812-1\""},
          {"Language", "02,\"U.K. English\""}},
         "lp5250d",
         3,
         "env.TERM=IBM-3812-1\nmap=285\noutputcommand=" + kQorvel +
             " print\nssl:as400.example:992\nTERM=xterm\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProgram(c.program, c.status);
        // The connection is named after its client, so the cases use separate keys.
        Store(c.program, c.values);
        EXPECT_EQ(Run({"start", c.program}, {PathWithFakes(), "TERM=xterm"}), c.status) << Err();
        EXPECT_EQ(Record(c.program), c.record);
    }
}

TEST_F(StartEmulatorTest, PrintModeSendsAJobToAnLpdQueueThroughRlpr) {
    const std::string rlpr = m_bin + "/rlpr";
    std::ofstream(rlpr) << "#!/bin/sh\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$0.args\"\n"
                           "cat >\"$0.job\"\n";
    std::filesystem::permissions(rlpr, std::filesystem::perms::owner_all);
    // The queue name holds a blank and a shell substitution and must reach rlpr as one unchanged
    // argument. The job holds an escape and a form feed, which must pass through byte for byte.
    EXPECT_EQ(Run({"print"},
                  {PathWithFakes(), "QORVEL_PRINT_LPD_HOST=printsrv",
                   "QORVEL_PRINT_LPD_QUEUE=raw $(queue)"},
                  "line 1\n\x1b(s3B\f"),
              0)
        << Err();
    EXPECT_EQ(ReadFile(rlpr + ".args"), "--printhost=printsrv\n--queue=raw $(queue)\n-l\n");
    EXPECT_EQ(ReadFile(rlpr + ".job"), "line 1\n\x1b(s3B\f");

    // Naming no printer at all gives status 2, while a named device that cannot be opened gives 1;
    // the folder none does not exist.
    EXPECT_EQ(Run({"print"}, {PathWithFakes()}, "x"), 2);
    EXPECT_NE(Err().find("no printer is named"), std::string::npos) << Err();
    EXPECT_EQ(Run({"print"}, {PathWithFakes(), "QORVEL_PRINT_DEVICE=" + m_dir / "none/lp0"}, "x"),
              1);
    EXPECT_NE(Err().find("cannot open the printer"), std::string::npos) << Err();
}

TEST_F(StartEmulatorTest, AnAssociatedPrinterPrintsBesideTheDisplayToItsLpdQueue) {
    // rlpr stands in for the queue: it keeps the job it is handed.
    const std::string rlpr = m_bin + "/rlpr";
    // The job is written under another name and then renamed, so once the .job file exists it is
    // complete. The arguments are written before it and are complete by then too.
    std::ofstream(rlpr) << "#!/bin/sh\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$0.args\"\n"
                           "cat >\"$0.part\" && mv \"$0.part\" \"$0.job\"\n";
    std::filesystem::permissions(rlpr, std::filesystem::perms::owner_all);
    Tn3270Host host(kText);
    Store("Main",
          {{"Host Address", "127.0.0.1"},
           {"Port Number", std::to_string(host.Port())},
           {"Device ID", "20,\"3278-2-E\""},
           {"Language", "04,\"Austrian/German\""}},
          {},
          {{"Associated Printer", "1"},
           {"LPD Host Address", "printsrv"},
           {"LPD Printer Name", "raw"}});

    // c3270 runs in a terminal of its own.
    int terminal = -1;
    // forkpty makes the child a session leader with the new terminal as its controlling one, so
    // its group number is pid and the group can be killed below.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string path = PathWithFakes();
        // Skips the five characters of "PATH=", as setenv takes the name and the value apart.
        setenv("PATH", path.c_str() + 5, 1);
        setenv("TERM", "xterm", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("DISPLAY");
        execl(kQorvel.c_str(), kQorvel.c_str(), "--registry", m_store.c_str(), "start", "Main",
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the destructors and exit handlers of the
        // copied test process.
        _exit(127);
    }
    // Reads what c3270 draws, so that it never waits for its terminal.
    const auto end = std::chrono::steady_clock::now() + kLimit;
    std::string screen;
    while (!std::filesystem::exists(rlpr + ".job") && std::chrono::steady_clock::now() < end) {
        // The poll waits at most 100 ms, so the job file and the time limit are looked at again
        // even while the screen is quiet.
        pollfd fd = {terminal, POLLIN, 0};
        if (poll(&fd, 1, 100) > 0) {
            char buffer[4096];
            const auto got = read(terminal, buffer, sizeof buffer);
            // Nothing more can come once the other side of the terminal is closed, so the wait for
            // the job ends early.
            if (got <= 0) {
                break;
            }
            screen.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // c3270 would go on running, so it is killed before waitpid, which could otherwise block
    // without limit. The second signal reaches the process itself should it not be in that group.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(terminal);

    const auto sessions = host.WaitForSessions(2, std::chrono::seconds(1));
    // On failure the collected screen text is shown, as this start has no redirected output files.
    ASSERT_EQ(sessions.size(), 2u) << screen;
    EXPECT_EQ(sessions[0].terminalType, "IBM-3278-2-E");
    EXPECT_EQ(sessions[1].terminalType, "IBM-3287-1");
    EXPECT_TRUE(sessions[1].associate);
    // The printer must ask for the LU the host gave the display, since the connection stores no
    // Device Name of its own.
    EXPECT_EQ(sessions[1].requestedLu, sessions[0].lu);
    EXPECT_EQ(ReadFile(rlpr + ".args"), "--printhost=printsrv\n--queue=raw\n-l\n");
    EXPECT_NE(ReadFile(rlpr + ".job").find("QORVEL ÄÜä"), std::string::npos)
        << ReadFile(rlpr + ".job");
}

} // namespace
} // namespace qorvel::host
