// qorvel list --json and show --json.
#pragma once

#include "host/ConnectionList.h"
#include "host/RegistryReader.h"

#include <ostream>
#include <string>
#include <vector>

namespace qorvel::host {

// An array of {"name", "session", "host", "port", "registered"}.
void PrintConnectionsJson(const std::vector<ConnectionSummary>& connections, std::ostream& out);

// {"name", "registration", "settings"}: each tree (null when missing) as
// {"path", "values", "keys"}, values by name as {"type", "data"}, subkeys by
// name as {"values", "keys"}.
void PrintConnectionJson(RegistryReader& reader, const std::string& name,
                         const std::vector<RegistryPath>& trees, std::ostream& out);

} // namespace qorvel::host
