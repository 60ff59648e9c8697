#include "host/WizardCall.h"

#include "host/HostRegistry.h"
#include "host/StoreError.h"
#include "host/WriteSet.h"

namespace qorvel::host {

WizardOutcome RunWizardCall(RegistryStore& store, const std::string& commandLine,
                            const WizardEntry& entry) {
    WizardOutcome outcome;
    WriteSet writes(store);
    {
        HostRegistry registry(writes);
        try {
            outcome.result = entry(commandLine.c_str(), &HostRegistry::Table());
        } catch (...) {
            // The wizard stopped in the middle of whatever it was writing.
            outcome.status = WizardOutcome::Status::Failed;
            outcome.message = "the wizard stopped with an error";
            return outcome;
        }
        outcome.refusedWrites = registry.RefusedWrites();
        outcome.firstRefusedPath = registry.FirstRefusedPath();
        if (registry.StoreFailure()) {
            outcome.status = WizardOutcome::Status::NotApplied;
            outcome.message =
                "reading the store failed during the call: " + *registry.StoreFailure();
            return outcome;
        }
    }
    try {
        store.Apply(writes);
    } catch (const StoreError& error) {
        outcome.status = WizardOutcome::Status::NotApplied;
        outcome.message = error.what();
    }
    return outcome;
}

} // namespace qorvel::host
