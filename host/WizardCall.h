// One call of the wizard's entry point with the host's registry callbacks: the
// call's writes stay in memory and are applied together when it returns.
#pragma once

#include "host/RegistryStore.h"

#include <qorvel/qorvel.h>

#include <functional>
#include <string>

namespace qorvel::host {

using WizardEntry = std::function<int32_t(const char* commandLine, const RegistryHostTable*)>;

struct WizardOutcome {
    enum class Status {
        Applied,    // the call returned and its writes (if any) are in the store
        NotApplied, // the call returned but its writes could not be applied
        Failed,     // the call ended with an exception; nothing was applied
    };
    Status status = Status::Applied;
    int32_t result = 1;  // the entry point's result, when it returned
    std::string message; // why nothing was applied
    int refusedWrites = 0;
    std::string firstRefusedPath;
};

WizardOutcome RunWizardCall(RegistryStore& store, const std::string& commandLine,
                            const WizardEntry& entry);

} // namespace qorvel::host
