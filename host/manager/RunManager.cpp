/*
 * Opens the user interface session, connects the dialog's services to the store, the wizard and
 * the start command, and runs the dialog until it is closed. The session comes first and outlives
 * the dialog and its template registration, since locals are destroyed in reverse order.
 */
#include "host/manager/RunManager.h"

#include "host/OutcomeMessage.h"
#include "host/manager/ManagerDialog.h"
#include "host/manager/ManagerTemplate.h"
#include "host/manager/StartRunner.h"
#include "platform/UiSession.h"

#include <cctype>

namespace qorvel::host {

int RunConnectionManager(RegistryStore& store, const WizardEntry& wizard, std::ostream& err) {
    std::string error;
    // The wizard finds this session open and shows its dialogs on it.
    std::unique_ptr<CUiSession> session = CUiSession::Open(error);
    if (!session) {
        err << "qorvel: " << error << '\n';
        return 1;
    }
    const CResourceRegistration resources(ManagerResources());
    CManagerDialog::Services services;
    services.load = [&store] { return LoadManagedConnections(store); };
    services.run = [&](const std::string& line, bool deletes) {
        auto message = OutcomeMessage(RunWizardCall(store, line, wizard), deletes, store.Path());
        // front() needs a message that is not empty. The cast to unsigned char is required because
        // toupper is undefined for negative values, which bytes above 127 can be.
        if (message) {
            // A sentence of its own in the message box.
            message->front() =
                static_cast<char>(std::toupper(static_cast<unsigned char>(message->front())));
            *message += '.';
        }
        return message;
    };
    // session is captured by reference because RunStart may close it and put a new one in its
    // place while the dialog is still running.
    services.start = [&](const std::string& name) { return RunStart(session, store.Path(), name); };
    CManagerDialog dialog(std::move(services));
    dialog.DoModal();
    return 0;
}

} // namespace qorvel::host
