// The whole wizard run through its entry point and the script back end: what
// a host calling QorvelWizard with QORVEL_UI=script:FILE sees.
#pragma once

#include <string>

#include "support/MemoryRegistryHost.h"

namespace qorvel::test {

struct ScriptedWizardRun {
    int result;       // what QorvelWizard returned
    std::string dump; // what the script's dump lines wrote
};

// QorvelWizard with the command line on the in-memory host, the events of the
// script (the event script language) as its input. The platform's keyboard
// type is keyboardType (null: unset), so the machine's own layout never
// changes a result.
ScriptedWizardRun RunWizardScript(MemoryRegistryHost& host, const std::string& commandLine,
                                  const std::string& script, const char* keyboardType = "4");

} // namespace qorvel::test
