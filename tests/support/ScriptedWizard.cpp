#include "support/ScriptedWizard.h"

#include <qorvel/qorvel.h>

#include <fstream>

#include "support/ReadFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDirectory.h"

namespace qorvel::test {

ScriptedWizardRun RunWizardScript(MemoryRegistryHost& host, const std::string& commandLine,
                                  const std::string& script, const char* keyboardType) {
    const ScopedEnv platformKeyboard("QORVEL_WBT_KEYBOARD_TYPE", keyboardType);
    const TempDirectory dir;
    const std::string scriptPath = dir / "events";
    const std::string dumpPath = dir / "dump";
    std::ofstream(scriptPath) << script;
    const ScopedEnv ui("QORVEL_UI", "script:" + scriptPath);
    const ScopedEnv dump("QORVEL_UI_DUMP", dumpPath);
    const RegistryHostTable table = MemoryRegistryHost::Table();
    host.Install();
    const int result = QorvelWizard(commandLine.c_str(), &table);
    MemoryRegistryHost::Uninstall();
    return {result, ReadFile(dumpPath)};
}

} // namespace qorvel::test
