// The program, arguments and environment that run a stored connection's session.
#pragma once

#include "host/start/SessionModels.h"
#include "host/start/StoredConnection.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qorvel::host::start {

// What the machine offers the session, as seen from where qorvel start runs.
struct StartSurroundings {
    bool onTerminal = true;        // standard input and output are terminals
    bool graphicalDisplay = false; // DISPLAY names an X display
    std::string term;              // the current TERM
    // The print command of the printer clients: qorvel's own print mode. nullopt
    // when qorvel's own path holds characters a shell would read.
    std::optional<std::string> printCommand;
    std::string lineDevice = "/dev/lp0";     // LPT1:
    std::string serialDevice = "/dev/ttyS0"; // COM1:
};

struct ProgramNeed {
    std::string program;
    std::string package; // the Debian package that carries it
};

struct SessionCommand {
    ProgramNeed emulator;
    std::vector<std::string> arguments; // after the program's name
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<ProgramNeed> helpers; // programs the session starts in its turn
    std::vector<std::string> warnings;
    bool needsTerminal = false; // c3270, which x3270 replaces on a graphical display
    // TN5250: the settings a client needs, one per line, for when none is installed.
    std::vector<std::string> clientSettings;
};

struct StartRefusal {
    std::string message;
};

std::variant<SessionCommand, StartRefusal> BuildSessionCommand(const StoredConnection& connection,
                                                               const StartSurroundings& around);

// The text for a message: control characters as \xNN, in single quotes.
std::string Shown(const std::string& text);

// The environment names through which the print mode learns its destination.
inline constexpr const char* kPrintDeviceVariable = "QORVEL_PRINT_DEVICE";
inline constexpr const char* kPrintPortSettingVariable = "QORVEL_PRINT_PORT_SETTING";
inline constexpr const char* kPrintLpdHostVariable = "QORVEL_PRINT_LPD_HOST";
inline constexpr const char* kPrintLpdQueueVariable = "QORVEL_PRINT_LPD_QUEUE";

} // namespace qorvel::host::start
