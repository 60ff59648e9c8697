// qorvel: parses its command line, opens the store and runs one command.
#pragma once

#include "host/WizardCall.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace qorvel::host {

struct ProgramEnvironment {
    bool outputIsTerminal = false; // list prints a table for a person
    std::istream* input = nullptr; // standard input, for import -
};

// Exit statuses: 0 saved, deleted or done; 1 cancelled, or the command failed; 2 a
// usage error or a store that cannot be opened; 3 the wizard finished but its
// writes (or an import) could not be applied.
int RunProgram(const std::vector<std::string>& args, const WizardEntry& wizard, std::ostream& out,
               std::ostream& err, const ProgramEnvironment& environment = {});

} // namespace qorvel::host
