#pragma once

// Whole wizard calls for the end-to-end tests beside the support's
// RunWizardScript: a script of input events played in this process on a
// wizard whose Serial button the run enables first, the page each dumped
// screen shows, and the stored values of a key tree.

#include <map>
#include <string>
#include <vector>

#include "shell/CommandLine.h"
#include "support/MemoryRegistryHost.h"
#include "support/ScriptedWizard.h"

namespace e2e {

using WizardRun = qorvel::test::ScriptedWizardRun;

// The call QorvelWizard makes (qorvel::test::RunWizardScript runs it through
// the entry point), made here on the script with the Connection Type page's
// Serial button enabled before the first scripted event.
WizardRun RunWithSerialEnabled(MemoryRegistryHost& host, WizardMode mode, const std::string& name,
                               const std::string& script);

// The page caption after "Terminal Setup Wizard - " on a screen, or "".
std::string PageShown(const std::string& screen);
std::vector<std::string> PagesShown(const WizardRun& run);

// Every value below keyPath by its path relative to it ("Echo",
// "Printer Setting\\Font", ...), with its text.
std::map<std::string, std::string> StoredValues(const MemoryRegistryHost& host,
                                                const std::string& keyPath);

} // namespace e2e
