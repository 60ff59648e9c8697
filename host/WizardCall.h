// One call of the wizard's entry point with the host's registry callbacks: the
// call reads the store as it was when it first looked, its writes stay in
// memory, and they are applied together when it returns 0.
#pragma once

#include "host/RegistryStore.h"

#include <qorvel/qorvel.h>

#include <functional>
#include <string>

namespace qorvel::host {

using WizardEntry = std::function<int32_t(const char* commandLine, const RegistryHostTable*)>;

struct WizardOutcome {
    enum class Status {
        Applied,    // the call returned; its writes (if it returned 0) are in the store
        NotApplied, // the call returned 0 but its writes could not be applied
        Conflict,   // the call returned 0, but another process changed its connection
        Failed,     // the call ended with an exception; nothing was applied
    };
    Status status = Status::Applied;
    int32_t result = 1;  // the entry point's result, when it returned
    std::string message; // why nothing was applied
    int refusedWrites = 0;
    std::string firstRefusedPath;
    // Conflict: the connection another process changed. Conflict and NotApplied:
    // the .reg file that holds what this call would have saved (empty when there
    // was nothing to keep or it could not be written; for a conflict, message
    // says why then).
    std::string conflict;
    std::string unsavedFile;
    // Connections that got another Local Port because one was taken meanwhile.
    std::vector<std::string> portsMoved;
};

// unsavedFolder: where the .reg file of an unsaved call goes; the store's folder
// when empty.
WizardOutcome RunWizardCall(RegistryStore& store, const std::string& commandLine,
                            const WizardEntry& entry, const std::string& unsavedFolder = {});

} // namespace qorvel::host
