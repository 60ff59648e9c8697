#include "host/manager/RunManager.h"

#include "host/manager/ManagerDialog.h"
#include "host/manager/ManagerTemplate.h"
#include "platform/UiSession.h"

namespace qorvel::host {

namespace {

// What qorvel would say on its standard error about the call, for a message box.
std::optional<std::string> OutcomeMessage(const WizardOutcome& outcome, bool deletes,
                                          const std::string& path) {
    const char* what = deletes ? "deleted" : "saved";
    switch (outcome.status) {
    case WizardOutcome::Status::Failed:
        return outcome.message + "; the connection was not " + what + ".";
    case WizardOutcome::Status::NotApplied:
        return std::string("The connection was not ") + what +
               ": cannot write to the registry store " + path + ": " + outcome.message;
    case WizardOutcome::Status::Applied:
        break;
    }
    return std::nullopt;
}

} // namespace

int RunConnectionManager(RegistryStore& store, const WizardEntry& wizard, std::ostream& err) {
    std::string error;
    // The wizard finds this session open and shows its dialogs on it.
    const std::unique_ptr<CUiSession> session = CUiSession::Open(error);
    if (!session) {
        err << "qorvel: " << error << '\n';
        return 1;
    }
    const CResourceRegistration resources(ManagerResources());
    CManagerDialog::Services services;
    services.load = [&store] { return LoadManagedConnections(store); };
    services.run = [&](const std::string& line, bool deletes) {
        return OutcomeMessage(RunWizardCall(store, line, wizard), deletes, store.Path());
    };
    CManagerDialog dialog(std::move(services));
    dialog.DoModal();
    return 0;
}

} // namespace qorvel::host
