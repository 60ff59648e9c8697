/*
 * Starts a stored connection by replacing this process with the emulator. StartConnection reads
 * the connection, gathers the surroundings, has the command built, and either prints it or checks
 * that the programs it needs are there and runs it. Each failure writes a message to err and
 * returns 1. On success a real start does not return at all, so anything that must happen before
 * the emulator runs has to come before execve.
 */
#include "host/start/StartCommand.h"

#include "host/start/ProgramSearch.h"
#include "host/start/SessionCommand.h"
#include "host/start/ShellQuote.h"
#include "host/start/StoredConnection.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace qorvel::host::start {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;

std::string Getenv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The print command is later read by a shell and is not quoted, so a path with a blank or any
// other special character is turned down instead.
bool IsShellLiteralPath(const std::string& path) {
    for (const char c : path) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && std::strchr("/._+-", c) == nullptr) {
            return false;
        }
    }
    return !path.empty();
}

StartSurroundings Surroundings() {
    StartSurroundings around;
    around.onTerminal = isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
    around.graphicalDisplay = !Getenv("DISPLAY").empty();
    around.term = Getenv("TERM");
    // Otherwise printCommand stays empty, which stops only the sessions that print, in
    // PrintDestination.
    if (const auto own = OwnProgramPath(); own && IsShellLiteralPath(*own)) {
        around.printCommand = *own + " print";
    }
    if (const std::string device = Getenv("QORVEL_LPT1"); !device.empty()) {
        around.lineDevice = device;
    }
    if (const std::string device = Getenv("QORVEL_COM1"); !device.empty()) {
        around.serialDevice = device;
    }
    return around;
}

// This process's environment with the command's variables set over it.
std::vector<std::string> ChildEnvironment(const SessionCommand& command) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [variable, value] : command.environment) {
            replaced = replaced || variable == name;
        }
        if (!replaced) {
            entries.push_back(text);
        }
    }
    for (const auto& [variable, value] : command.environment) {
        entries.push_back(variable + "=" + value);
    }
    return entries;
}

// The pointers lead into the strings, so the vector passed in must outlive them and stay
// unchanged. The closing null is the end mark that execve requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::string NotInstalled(const ProgramNeed& need) {
    return "qorvel: " + need.program + " is not installed; it comes in the Debian package " +
           need.package + " (apt-get install " + need.package + ")\n";
}

} // namespace

int StartConnection(std::unique_ptr<RegistryReader> store, const StartOptions& options,
                    std::ostream& out, std::ostream& err) {
    const auto connection = ReadStoredConnection(*store, options.name);
    // Released here because a successful execve runs no destructors.
    store.reset();
    if (!connection) {
        err << "qorvel: there is no connection named " << Shown(options.name) << '\n';
        return kExitFailed;
    }
    const StartSurroundings around = Surroundings();
    auto built = BuildSessionCommand(*connection, around);
    if (const auto* refusal = std::get_if<StartRefusal>(&built)) {
        err << "qorvel: " << refusal->message << '\n';
        return kExitFailed;
    }
    const SessionCommand& command = std::get<SessionCommand>(built);
    for (const auto& warning : command.warnings) {
        err << "qorvel: warning: " << warning << '\n';
    }
    // A named emulator replaces only the program; the arguments stay those built for the default
    // one.
    const std::string program = options.emulator.value_or(command.emulator.program);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), command.arguments.begin(), command.arguments.end());
    // Comes before the searches, so the line can be shown on a machine where nothing is installed.
    // Warnings have already gone to err and do not mix with it.
    if (options.dryRun) {
        out << ShellCommandLine(command.environment, argv) << '\n';
        out.flush();
        // A failed write, as to a full disk, shows in the stream only after the flush.
        return out ? kExitDone : kExitFailed;
    }

    const auto path = FindProgram(program);
    if (!path) {
        if (options.emulator) {
            err << "qorvel: the emulator " << Shown(program) << " is not found\n";
        } else if (!command.clientSettings.empty()) {
            err << "qorvel: no TN5250 client is installed; " << Shown(connection->name)
                << " needs a client with these settings:\n";
            for (const auto& line : command.clientSettings) {
                err << line << '\n';
            }
        } else {
            err << NotInstalled(command.emulator);
        }
        return kExitFailed;
    }
    // Helpers are started later by the emulator, so a missing one is reported now instead of at
    // the first print job.
    for (const auto& helper : command.helpers) {
        if (!FindProgram(helper.program)) {
            err << NotInstalled(helper);
            return kExitFailed;
        }
    }
    // Not applied to an emulator the user named, which may open a window of its own.
    if (command.needsTerminal && !options.emulator && !around.onTerminal) {
        err << "qorvel: " << program
            << " needs a terminal (or a graphical display for x3270); standard input and output "
               "are not one\n";
        return kExitFailed;
    }
    for (const auto& [variable, value] : command.environment) {
        struct stat info {};
        // Only a warning, since the device may turn up later and the display session works without
        // it.
        if (variable == kPrintDeviceVariable && stat(value.c_str(), &info) != 0) {
            err << "qorvel: warning: the printer device " << value
                << " does not exist; print jobs will fail until it does\n";
        }
    }

    // execve discards whatever is still buffered in this process, so warnings not flushed by now
    // would be lost.
    out.flush();
    err.flush();
    std::cout.flush();
    std::cerr.flush();
    // These strings must live until execve, because envp and args only point into environment and
    // argv.
    auto environment = ChildEnvironment(command);
    auto envp = Pointers(environment);
    auto args = Pointers(argv);
    // Returns only on failure. It does no search of PATH, which is why it gets the path that
    // FindProgram found.
    execve(path->c_str(), args.data(), envp.data());
    err << "qorvel: cannot run " << *path << ": " << std::strerror(errno) << '\n';
    return kExitFailed;
}

} // namespace qorvel::host::start
