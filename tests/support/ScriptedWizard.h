// The whole wizard run on an event script (the QORVEL_UI=script language):
// through its entry point and the script back end, as a host calling
// QorvelWizard sees it, or in this process on a sheet the test built, so that
// the test can reach into the running wizard.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/MemoryRegistryHost.h"

class CWizardSheet;

namespace qorvel::test {

struct ScriptedWizardRun {
    int result = -1;                  // what QorvelWizard returned (0 Finish, 1 otherwise)
    std::string dump;                 // what the script's dump lines wrote
    std::vector<std::string> screens; // the dumped screens, in order
};

struct WizardScriptOptions {
    // The platform's keyboard type and ID (null, nullopt: unset), so that the
    // machine's own layout never changes a result.
    const char* keyboardType = "4";
    std::optional<std::string> keyboardId;
    // The screen as QORVEL_UI_SIZE gives it ("COLSxROWS"); empty for 80 x 24.
    std::string size;
};

// QorvelWizard with the command line on the in-memory host, the events of the
// script as its input.
ScriptedWizardRun RunWizardScript(MemoryRegistryHost& host, const std::string& commandLine,
                                  const std::string& script,
                                  const WizardScriptOptions& options = {});

// The sheet run modally on the script's events on the tests' headless back
// end, 80 x 24; beforeFirstEvent (if set) runs inside the loop before them.
// The caller installs the registry host and builds the sheet as the entry
// point does.
ScriptedWizardRun RunSheetScript(CWizardSheet& sheet, const std::string& script,
                                 std::function<void()> beforeFirstEvent = {});

// The screens of a dump, each as it was followed by its line "----".
std::vector<std::string> DumpedScreens(const std::string& dump);

} // namespace qorvel::test
