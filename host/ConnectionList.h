// The connections of a registry, as qorvel list shows them.
#pragma once

#include "host/RegistryReader.h"

#include <ostream>
#include <string>
#include <vector>

namespace qorvel::host {

struct ConnectionSummary {
    std::string name;
    bool printer = false;
    std::string host;
    std::string port;
    // The emulation and the kind of session ("TN5250 display", "ASCII VT220"), or
    // "(no settings)" for a registration without them.
    std::string session;
    bool registered = true; // the connection manager's registration exists

    friend bool operator==(const ConnectionSummary&, const ConnectionSummary&) = default;
};

// Every connection that has settings or a registration, in name order. The
// session comes from the model ("Device ID") when there are settings, else from
// the registration's icon.
std::vector<ConnectionSummary> ListConnections(RegistryReader& reader);

// One line each: name, "display" or "printer", host and port, separated by tabs,
// with control characters (tabs among them) escaped.
void PrintConnections(const std::vector<ConnectionSummary>& connections, std::ostream& out);

// The session a stored model ("Device ID") stands for, as a person reads it.
std::string SessionOfModel(const std::string& deviceId);

} // namespace qorvel::host
