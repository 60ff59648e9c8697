/*
 * Turns the outcome of a wizard call into one sentence for the user, or into nothing when the
 * changes were applied. The verb follows deletes, and names that come from outside pass through
 * Printable first.
 */
#include "host/OutcomeMessage.h"

#include "host/PrintableText.h"

namespace qorvel::host {

namespace {

// Where the person's typing went when the call could not be saved.
std::string Kept(const WizardOutcome& outcome) {
    // Empty without a file, so that callers can append the result unconditionally.
    if (outcome.unsavedFile.empty()) {
        return {};
    }
    return "; what the wizard would have saved is in " + outcome.unsavedFile + " (qorvel import " +
           outcome.unsavedFile + " saves it)";
}

} // namespace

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
        // The file takes precedence: outcome.message is added only when no file was kept, and with
        // neither the sentence ends after the verb.
        if (!outcome.unsavedFile.empty()) {
            message += Kept(outcome);
        } else if (!outcome.message.empty()) {
            message += "; " + outcome.message;
        }
        return message;
    }
    case WizardOutcome::Status::NotApplied:
        return "the connection was not " + what + ": cannot write to the registry store " +
               Printable(storePath) + ": " + outcome.message + Kept(outcome);
    case WizardOutcome::Status::Applied:
        // Leaves the switch for the empty result below, which means there is nothing to report.
        break;
    }
    return std::nullopt;
}

} // namespace qorvel::host
