// qorvel with no command: the connection manager on the back end the wizard
// would use.
#pragma once

#include "host/RegistryStore.h"
#include "host/WizardCall.h"

#include <ostream>
#include <string>

namespace qorvel::host {

// 0 when the manager is closed; 1, with a message on err, when no back end can
// be had.
int RunConnectionManager(RegistryStore& store, const WizardEntry& wizard, std::ostream& err);

} // namespace qorvel::host
