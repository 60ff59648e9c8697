#include "WizardRuns.h"

#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>

#include <qorvel/qorvel.h>

#include "catalog/DbcsCatalogs.h"
#include "platform/UiSession.h"
#include "platform/backends/ScriptBackend.h"
#include "shell/WizardSheet.h"
#include "support/ReadFile.h"
#include "support/ScriptedWizard.h"
#include "support/TempDirectory.h"
#include "support/WizardPageTest.h"

namespace e2e {
namespace {

constexpr const char* kCaption = "Terminal Setup Wizard - ";
constexpr const char* kScreenEnd = "----\n";
constexpr int kConnectionTypePage = 1;
constexpr int kSerialButton = 1018;

using qorvel::test::ReadFile;

std::vector<std::string> SplitScreens(const std::string& dump) {
    std::vector<std::string> screens;
    std::size_t start = 0;
    while (start < dump.size()) {
        std::size_t end = dump.find(kScreenEnd, start);
        if (end == std::string::npos) {
            end = dump.size();
        }
        screens.push_back(dump.substr(start, end - start));
        start = end + std::string(kScreenEnd).size();
    }
    return screens;
}

// Delivers one call before the script's events.
class FirstCallBackend : public Backend {
public:
    FirstCallBackend(std::unique_ptr<Backend> inner, std::function<void()> first)
        : m_inner(std::move(inner)), m_first(std::move(first)) {}
    int Cols() const override { return m_inner->Cols(); }
    int Rows() const override { return m_inner->Rows(); }
    void Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) override {
        m_inner->Present(screen, caret, cursor);
    }
    InputEvent NextEvent() override {
        if (m_first) {
            InputEvent e;
            e.kind = InputEvent::Kind::Call;
            e.call = std::exchange(m_first, nullptr);
            return e;
        }
        return m_inner->NextEvent();
    }

private:
    std::unique_ptr<Backend> m_inner;
    std::function<void()> m_first;
};

} // namespace

WizardRun RunThroughEntryPoint(MemoryRegistryHost& host, const std::string& commandLine,
                               const std::string& script) {
    const qorvel::test::ScriptedWizardRun scripted =
        qorvel::test::RunWizardScript(host, commandLine, script);
    WizardRun run;
    run.result = scripted.result;
    run.screens = SplitScreens(scripted.dump);
    return run;
}

WizardRun RunWithSerialEnabled(MemoryRegistryHost& host, WizardMode mode, const std::string& name,
                               const std::string& script) {
    qorvel::test::TempDirectory dir;
    const std::string dumpPath = dir / "dump";
    const ScopedRegistryHost scoped(host);
    const DWORD dbcs = std::exchange(g_bDbcsCatalogs, 0);
    WizardRun run;
    {
        CWizardSheet sheet(0, mode, name, nullptr);
        sheet.GetSettings().m_bDbcs = FALSE;
        auto scriptBackend = std::make_unique<ScriptBackend>(
            std::make_unique<std::istringstream>(script), "events", 80, 24, dumpPath, std::cerr);
        const CUiSession session(
            std::make_unique<FirstCallBackend>(std::move(scriptBackend), [&sheet] {
                sheet.GetSettingsPage(kConnectionTypePage)
                    .GetDlgItem(kSerialButton)
                    ->EnableWindow(TRUE);
            }));
        run.result = sheet.DoModal() == IDOK ? 0 : 1;
    }
    g_bDbcsCatalogs = dbcs;
    run.screens = SplitScreens(ReadFile(dumpPath));
    return run;
}

std::string PageShown(const std::string& screen) {
    const std::size_t at = screen.find(kCaption);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + std::string(kCaption).size();
    std::size_t end = screen.find_first_of("\n", start);
    std::string page = screen.substr(start, end - start);
    while (!page.empty() && page.back() == ' ') {
        page.pop_back();
    }
    return page;
}

std::vector<std::string> PagesShown(const WizardRun& run) {
    std::vector<std::string> pages;
    for (const std::string& screen : run.screens) {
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
            key = line.substr(1, line.size() - 2) + "\\";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            values[key + line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

} // namespace e2e
