/*
 * Plays an event script against the wizard in one of two ways and cuts the resulting dump into
 * screens. One path goes through QorvelWizard and passes script, dump file and screen size in
 * environment variables; the other runs a given sheet on a headless back end in memory. Both fill
 * the same result structure and share DumpedScreens.
 */
#include "support/ScriptedWizard.h"

#include <qorvel/qorvel.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/UiSession.h"
#include "shell/WizardSheet.h"
#include "support/HeadlessBackend.h"
#include "support/ReadFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDirectory.h"

namespace qorvel::test {

ScriptedWizardRun RunWizardScript(MemoryRegistryHost& host, const std::string& commandLine,
                                  const std::string& script, const WizardScriptOptions& options) {
    const ScopedEnv platformKeyboard("QORVEL_WBT_KEYBOARD_TYPE", options.keyboardType);
    const ScopedEnv platformKeyboardId("QORVEL_WBT_KEYBOARD_ID", options.keyboardId);
    const TempDirectory dir;
    const std::string scriptPath = dir / "events";
    const std::string dumpPath = dir / "dump";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the wizard starts. The directory is declared before the variables that point into it
    // and therefore outlives them.
    std::ofstream(scriptPath) << script;
    const ScopedEnv ui("QORVEL_UI", "script:" + scriptPath);
    const ScopedEnv dump("QORVEL_UI_DUMP", dumpPath);
    const ScopedEnv size("QORVEL_UI_SIZE", options.size.empty()
                                               ? std::nullopt
                                               : std::optional<std::string>(options.size));
    const RegistryHostTable table = MemoryRegistryHost::Table();
    host.Install();
    ScriptedWizardRun run;
    run.result = QorvelWizard(commandLine.c_str(), &table);
    MemoryRegistryHost::Uninstall();
    run.dump = ReadFile(dumpPath);
    run.screens = DumpedScreens(run.dump);
    return run;
}

ScriptedWizardRun RunSheetScript(CWizardSheet& sheet, const std::string& script,
                                 std::function<void()> beforeFirstEvent) {
    auto owned = std::make_unique<HeadlessBackend>();
    // Taken before ownership moves into the session, since the dump is read through it after the
    // modal loop, while the session still lives.
    HeadlessBackend& backend = *owned;
    if (beforeFirstEvent) {
        backend.QueueCall(std::move(beforeFirstEvent));
    }
    backend.QueueScript(script);
    const CUiSession session(std::move(owned));
    ScriptedWizardRun run;
    run.result = sheet.DoModal() == IDOK ? 0 : 1;
    run.dump = backend.DumpText();
    run.screens = DumpedScreens(run.dump);
    return run;
}

// "ab\n----\ncd\n" gives "ab\n" and "cd\n": the first separator is found at 3, the search resumes
// at 8, and the unterminated tail is kept as a last screen. An empty dump gives no screens.
std::vector<std::string> DumpedScreens(const std::string& dump) {
    constexpr std::string_view kScreenEnd = "----\n";
    std::vector<std::string> screens;
    std::size_t start = 0;
    while (start < dump.size()) {
        std::size_t end = dump.find(kScreenEnd, start);
        if (end == std::string::npos) {
            end = dump.size();
        }
        screens.push_back(dump.substr(start, end - start));
        start = end + kScreenEnd.size();
    }
    return screens;
}

} // namespace qorvel::test
