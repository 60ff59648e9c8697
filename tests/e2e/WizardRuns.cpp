/*
 * Plays a script on a wizard sheet built directly in this process, then turns the textual results
 * into values that tests can compare. The run works on process-wide state, the registry host and
 * the DBCS flag, so runs must not overlap. Page names are cut from the dumped screens of a run,
 * and stored values are parsed from the host's dump, which is read after the run has ended.
 */
#include "WizardRuns.h"

#include <sstream>
#include <utility>

#include "catalog/DbcsCatalogs.h"
#include "resources/ResourceIds.h"
#include "shell/WizardSheet.h"
#include "support/ScriptedWizard.h"
#include "support/WizardPageTest.h"

namespace e2e {
namespace {

constexpr const char* kCaption = "Terminal Setup Wizard - ";
constexpr int kConnectionTypePage = 1;

} // namespace

WizardRun RunWithSerialEnabled(MemoryRegistryHost& host, WizardMode mode, const std::string& name,
                               const std::string& script) {
    const ScopedRegistryHost scoped(host);
    const DWORD dbcs = std::exchange(g_bDbcsCatalogs, 0);
    WizardRun run;
    {
        // The inner block destroys the sheet while the host is still installed and before the DBCS
        // flag gets its old value back.
        CWizardSheet sheet(0, mode, name, nullptr);
        sheet.GetSettings().m_bDbcs = FALSE;
        run = qorvel::test::RunSheetScript(sheet, script, [&sheet] {
            sheet.GetSettingsPage(kConnectionTypePage)
                .GetDlgItem(ConnectionTypeIds::IDC_SERIAL)
                ->EnableWindow(TRUE);
        });
    }
    g_bDbcsCatalogs = dbcs;
    return run;
}

std::string PageShown(const std::string& screen) {
    const std::size_t at = screen.find(kCaption);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + std::string(kCaption).size();
    std::size_t end = screen.find_first_of("\n", start);
    // If no line break follows, end is npos and substr stops at the end of the screen text.
    std::string page = screen.substr(start, end - start);
    while (!page.empty() && page.back() == ' ') {
        page.pop_back();
    }
    return page;
}

std::vector<std::string> PagesShown(const WizardRun& run) {
    std::vector<std::string> pages;
    for (const std::string& screen : run.screens) {
        // A screen without the caption adds "", so the indexes stay in step with run.screens.
        pages.push_back(PageShown(screen));
    }
    return pages;
}

std::map<std::string, std::string> StoredValues(const MemoryRegistryHost& host,
                                                const std::string& keyPath) {
    std::map<std::string, std::string> values;
    std::istringstream lines(host.Dump(keyPath));
    std::string key;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            // A line "[Printer Setting]" makes the following "Font=..." line the entry "Printer
            // Setting\Font". Values ahead of the first such line get no prefix.
            key = line.substr(1, line.size() - 2) + "\\";
            continue;
        }
        // The split is at the first "=", so a value may itself contain one.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            values[key + line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

} // namespace e2e
