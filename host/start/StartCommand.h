// qorvel start: runs a stored connection's session with an emulator from
// Debian's packages, and qorvel print, the print command of its printer sessions.
#pragma once

#include "host/RegistryReader.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace qorvel::host::start {

struct StartOptions {
    std::string name;
    bool dryRun = false;
    std::optional<std::string> emulator; // --emulator PROGRAM
};

// Reads the connection through the store's reading side only, closes the store
// and replaces this process by the emulator, so that the emulator's exit status
// is qorvel's. Returns only without running it: 0 after --dry-run, 1 for a missing
// connection, damaged values or a missing program.
int StartConnection(std::unique_ptr<RegistryReader> store, const StartOptions& options,
                    std::ostream& out, std::ostream& err);

// Copies a print job from standard input to the destination its environment
// names; 0 when all of it was written.
int RunPrintJob(std::ostream& err);

} // namespace qorvel::host::start
