#include "host/OutcomeMessage.h"

#include "host/PrintableText.h"

namespace qorvel::host {

std::optional<std::string> OutcomeMessage(const WizardOutcome& outcome, bool deletes,
                                          const std::string& storePath) {
    const std::string what = deletes ? "deleted" : "saved";
    switch (outcome.status) {
    case WizardOutcome::Status::Failed:
        return outcome.message + "; the connection was not " + what;
    case WizardOutcome::Status::Conflict: {
        std::string message = "another process changed connection \"" +
                              Printable(outcome.conflict) +
                              "\" while the wizard ran; nothing was " + what;
        if (!outcome.unsavedFile.empty()) {
            message += "; what the wizard would have saved is in " + outcome.unsavedFile +
                       " (qorvel import " + outcome.unsavedFile + " saves it)";
        } else if (!outcome.message.empty()) {
            message += "; " + outcome.message;
        }
        return message;
    }
    case WizardOutcome::Status::NotApplied:
        return "the connection was not " + what + ": cannot write to the registry store " +
               storePath + ": " + outcome.message;
    case WizardOutcome::Status::Applied:
        break;
    }
    return std::nullopt;
}

} // namespace qorvel::host
