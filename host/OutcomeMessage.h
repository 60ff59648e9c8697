// What to tell the user about a wizard call whose writes did not reach the
// store: printed by qorvel, shown in a message box by the connection manager.
#pragma once

#include "host/WizardCall.h"

#include <optional>
#include <string>

namespace qorvel::host {

// nullopt when the call's writes (if any) were applied.
std::optional<std::string> OutcomeMessage(const WizardOutcome& outcome, bool deletes,
                                          const std::string& storePath);

} // namespace qorvel::host
