// qorvel start run in-process up to the point where it would become the
// emulator: what it reads from the store, what it refuses and what it prints.
#include "host/Program.h"
#include "support/ReadFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace qorvel::host {
namespace {

using qorvel::test::ReadFile;

using qorvel::test::ScopedEnv;

// Calls RunProgram inside the test process with string streams for its output and compares the
// status and the texts it returns. Each test begins with a store filled by an import, and PATH is
// a single folder of the test's own, so a case decides which clients seem to be installed. A start
// that passed every check would replace the test process, so each start here is a dry run, asks
// for help or is meant to end in a refusal.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class StartProgramTest : public ::testing::Test {
protected:
    // The members are set before this body runs, so the paths and the changed environment are
    // already in place. The connections differ in what a start needs: Main has no associated
    // printer, WithPrinter has one with an LPD queue, AS400 is a TN5250 printer, and Broken has a
    // port beyond 65535.
    StartProgramTest() {
        std::filesystem::create_directory(m_bin);
        // The unnamed stream is closed at the end of the statement, so the import below reads the
        // whole file.
        std::ofstream(m_dir / "c.reg")
            << "REGEDIT4\n"
               "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main]\n"
               "\"Host Address\"=\"mvs.example\"\n"
               "\"Port Number\"=\"23\"\n"
               "\"Device ID\"=\"20,\\\"3278-2-E\\\"\"\n"
               "\"Device Name\"=\"LU01\"\n"
               "\"Language\"=\"00,\\\"U.S. English\\\"\"\n"
               "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main\\Display Setting]\n"
               "\"Associated Printer\"=\"0\"\n"
               "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\WithPrinter]\n"
               "\"Host Address\"=\"mvs.example\"\n"
               "\"Port Number\"=\"23\"\n"
               "\"Device ID\"=\"20,\\\"3278-2-E\\\"\"\n"
               "\"Language\"=\"02,\\\"U.K. English\\\"\"\n"
               "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\WithPrinter\\Display Setting]\n"
               "\"Associated Printer\"=\"1\"\n"
               "\"LPD Host Address\"=\"printsrv\"\n"
               "\"LPD Printer Name\"=\"raw\"\n"
               "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\AS400]\n"
               "\"Host Address\"=\"as400.example\"\n"
               "\"Port Number\"=\"992\"\n"
               "\"Device ID\"=\"10,\\\"3812-1\\\"\"\n"
               "\"Device Name\"=\"PRT01\"\n"
               "\"Language\"=\"0C,\\\"Danish\\\"\"\n"
               "[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Broken]\n"
               "\"Host Address\"=\"mvs.example\"\n"
               "\"Port Number\"=\"70000\"\n"
               "\"Device ID\"=\"40,\\\"VT100\\\"\"\n";
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_EQ(Run({"import", m_dir / "c.reg"}).status, 0);
    }

    Result Run(std::vector<std::string> args) {
        // The store option goes in front, so the tests write only what follows it on a command
        // line.
        args.insert(args.begin(), {"--registry", m_store});
        std::ostringstream out;
        std::ostringstream err;
        Result result;
        result.status = RunProgram(
            args, [](const char*, const RegistryHostTable*) { return 1; }, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }
    // A program in the test's own PATH folder.
    void Install(const std::string& name) {
        // What counts is a file of this name that its owner may execute; putting one in place
        // moves a refusal on to the next thing that is absent.
        const std::string path = m_bin + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    qorvel::test::TempDirectory m_dir;
    const std::string m_store = m_dir / "registry.sqlite";
    const std::string m_bin = m_dir / "bin";
    // Replaces the whole PATH, so clients installed on the machine are not found. It uses m_bin
    // and must stay declared after it.
    ScopedEnv m_path{"PATH", m_bin};
    // A desktop's display could satisfy the check that otherwise asks for a terminal, so the tests
    // run without one.
    ScopedEnv m_display{"DISPLAY", std::nullopt};
};

TEST_F(StartProgramTest, DryRunPrintsTheCommandLineAndWritesNothing) {
    // The store is compared byte for byte after two dry runs and one refused start.
    const std::string before = ReadFile(m_store);
    // The name is given in small letters and still finds Main. No client is installed at this
    // point, so a dry run must not require one.
    const auto result = Run({"start", "--dry-run", "main"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "c3270 -model 3278-2-E -codepage cp037 LU01@mvs.example:23\n");
    EXPECT_EQ(result.err, "");
    // The program's path holds a blank, so it is expected in quotes that make the printed line
    // usable in a shell.
    const auto other = Run({"start", "--emulator", "/opt/my 3270/s3270", "--dry-run", "Main"});
    EXPECT_EQ(other.out,
              "'/opt/my 3270/s3270' -model 3278-2-E -codepage cp037 LU01@mvs.example:23\n");
    EXPECT_EQ(Run({"start", "Broken"}).status, 1);
    EXPECT_EQ(ReadFile(m_store), before);
}

TEST_F(StartProgramTest, RefusesWhatCannotRun) {
    struct Case {
        const char* what;
        // Names of the programs put into the PATH folder before the run; whatever is not listed
        // counts as not installed.
        std::vector<std::string> install;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Status 1 is for a connection or a machine that cannot be used, 2 for a wrong command line.
    // The WithPrinter cases add one program at a time and so pin the order of the checks: pr3287
    // is asked for once c3270 is there, then rlpr, then a terminal.
    const std::vector<Case> cases = {
        {"no such connection",
         {},
         {"start", "Nope"},
         1,
         "qorvel: there is no connection named 'Nope'\n"},
        {"damaged port",
         {},
         {"start", "--dry-run", "Broken"},
         1,
         "qorvel: cannot start 'Broken': \"Port Number\" '70000' is not a port from 1 to 65535\n"},
        {"missing emulator",
         {},
         {"start", "Main"},
         1,
         "qorvel: c3270 is not installed; it comes in the Debian package c3270 (apt-get install "
         "c3270)\n"},
        {"missing printer client of the display",
         {"c3270"},
         {"start", "WithPrinter"},
         1,
         "qorvel: pr3287 is not installed; it comes in the Debian package pr3287 (apt-get "
         "install pr3287)\n"},
        {"missing LPD client of the display's printer",
         {"c3270", "pr3287"},
         {"start", "WithPrinter"},
         1,
         "qorvel: rlpr is not installed; it comes in the Debian package rlpr (apt-get install "
         "rlpr)\n"},
        {"a display without a terminal",
         {"c3270", "pr3287", "rlpr"},
         {"start", "WithPrinter"},
         1,
         "qorvel: c3270 needs a terminal (or a graphical display for x3270); standard input and "
         "output are not one\n"},
        {"missing --emulator program",
         {},
         {"start", "--emulator", "nosuch", "Main"},
         1,
         "qorvel: the emulator 'nosuch' is not found\n"},
        {"no TN5250 client",
         {},
         {"start", "AS400"},
         1,
         "qorvel: no TN5250 client is installed; 'AS400' needs a client with these settings:\n"
         "host: as400.example\n"
         "port: 992\n"
         "TLS: yes\n"
         "device name: PRT01\n"
         "terminal type: IBM-3812-1\n"
         "host code page: 277\n"
         "print to: /dev/lp0\n"},
        {"start without a name",
         {},
         {"start"},
         2,
         "qorvel: usage: qorvel start [--dry-run] [--emulator PROGRAM] NAME\n"},
        {"--dry-run elsewhere",
         {},
         {"list", "--dry-run"},
         2,
         "qorvel: --dry-run and --emulator go with start only\n"},
        {"--emulator without a program",
         {},
         {"start", "Main", "--emulator"},
         2,
         "qorvel: --emulator needs a program\n"},
    };
    // On a terminal the last check passes and the test would become the program.
    const bool onTerminal = isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case is recognised by its expected message, so rewording that message in the table
        // must keep these words.
        if (onTerminal && c.err.find("needs a terminal") != std::string::npos) {
            continue;
        }
        // The folder is made anew for each case, so programs installed for one are not found by
        // the next.
        std::filesystem::remove_all(m_bin);
        std::filesystem::create_directory(m_bin);
        for (const auto& program : c.install) {
            Install(program);
        }
        const auto result = Run(c.args);
        EXPECT_EQ(result.status, c.status);
        // The whole error text is compared, so additional output on that stream fails the case
        // too.
        EXPECT_EQ(result.err, c.err);
    }
}

TEST_F(StartProgramTest, HelpOfStart) {
    const auto result = Run({"start", "--help"});
    EXPECT_EQ(result.status, 0);
    // Only the beginning is fixed, which leaves the rest of the help free to change.
    EXPECT_TRUE(result.out.starts_with("usage: qorvel [--registry PATH] start [--dry-run]"))
        << result.out;
}

} // namespace
} // namespace qorvel::host
