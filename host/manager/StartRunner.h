// The manager's Start: qorvel start NAME as a process of its own, with the
// terminal handed over to it while it runs.
#pragma once

#include "platform/UiSession.h"

#include <memory>
#include <optional>
#include <string>

namespace qorvel::host {

// Runs this program's start command for the connection and waits for it. On
// the terminal the session is closed meanwhile (the emulator takes the
// terminal) and opened again afterwards. A message for the user when the
// command did not end with 0 (what it said on its standard error), or when the
// terminal could not be had back.
std::optional<std::string> RunStart(std::unique_ptr<CUiSession>& session,
                                    const std::string& storePath, const std::string& name);

} // namespace qorvel::host
