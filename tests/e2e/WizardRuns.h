#pragma once

// Whole wizard calls for the end-to-end tests: a script of input events (the
// QORVEL_UI=script language) played through QorvelWizard on the in-memory
// host, or played in this process on a wizard whose Serial button the run
// enables first (both the tests' support's own runs); the screens the script dumped, the page each
// shows, and the stored values of a key tree.

#include <map>
#include <string>
#include <vector>

#include "shell/CommandLine.h"
#include "support/MemoryRegistryHost.h"
#include "support/ScriptedWizard.h"

namespace e2e {

using WizardRun = qorvel::test::ScriptedWizardRun;

// QorvelWizard with the command line, the host's table and the script.
WizardRun RunThroughEntryPoint(MemoryRegistryHost& host, const std::string& commandLine,
                               const std::string& script);

// The same call made here as the entry point makes it, with the Connection
// Type page's Serial button enabled before the first scripted event.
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
