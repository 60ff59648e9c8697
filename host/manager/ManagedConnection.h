// A connection as the connection manager lists it, with the command lines its
// registration gives for editing and deleting it.
#pragma once

#include "host/ConnectionList.h"
#include "host/RegistryReader.h"
#include "host/WizardLine.h"

#include <string>
#include <variant>
#include <vector>

namespace qorvel::host {

struct ManagedConnection {
    ConnectionSummary summary;
    std::string propertiesLine; // PropertiesCmdLineArgs, empty when not registered
    std::string deleteLine;     // DeleteCmdLineArgs, likewise
};

// Every connection with settings or a registration, sorted by name without
// regard to case.
std::vector<ManagedConnection> LoadManagedConnections(RegistryReader& reader);

struct Refusal {
    std::string message;
};

// The command line that edits (mode Edit) or deletes (mode Delete) the
// connection: its registered one, else /e"NAME" or /d"NAME". A line that
// would do anything else (another switch, another connection) is refused.
std::variant<std::string, Refusal> CommandLineFor(const ManagedConnection& connection,
                                                  WizardLine::Mode mode);

} // namespace qorvel::host
