// Opening the wizard headless and cancelling it, through QorvelWizard: the
// eight page windows created and initialised, the first page shown on the
// script back end, then the end of the events closes it. Also the same with a
// stored connection loaded for editing, and a run that visits four pages.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <qorvel/qorvel.h>

#include "support/MemoryRegistryHost.h"
#include "support/TempDirectory.h"

namespace {

constexpr const char* kConnectionKey = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main";

void RunWizard(benchmark::State& state, const char* commandLine, const std::string& script,
               bool storeMain) {
    qorvel::test::TempDirectory dir;
    const std::string scriptPath = dir / "events";
    std::ofstream(scriptPath) << script;
    setenv("QORVEL_UI", ("script:" + scriptPath).c_str(), 1);
    setenv("QORVEL_WBT_KEYBOARD_TYPE", "4", 1);
    unsetenv("QORVEL_UI_SIZE");
    unsetenv("QORVEL_UI_DUMP");
    const RegistryHostTable table = MemoryRegistryHost::Table();
    for (auto _ : state) {
        state.PauseTiming();
        MemoryRegistryHost host;
        if (storeMain) {
            host.CreateKeyPath(kConnectionKey);
            host.SetText(std::string(kConnectionKey) + "\\Host Address", "as400.example.com");
        }
        host.Install();
        state.ResumeTiming();
        const int result = QorvelWizard(commandLine, &table);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        MemoryRegistryHost::Uninstall();
        state.ResumeTiming();
    }
}

void BM_OpenAndCancelNew(benchmark::State& state) {
    RunWizard(state, "", "", false);
}
BENCHMARK(BM_OpenAndCancelNew)->Unit(benchmark::kMillisecond);

void BM_OpenAndCancelEdit(benchmark::State& state) {
    RunWizard(state, "/e\"Main\"", "", true);
}
BENCHMARK(BM_OpenAndCancelEdit)->Unit(benchmark::kMillisecond);

// Four pages shown (each a full repaint of the screen), then cancelled.
void BM_WalkFourPagesAndCancel(benchmark::State& state) {
    RunWizard(state, "", "type Bench\nkey Enter\nkey Enter\ntype h.example.com\nkey Enter\n",
              false);
}
BENCHMARK(BM_WalkFourPagesAndCancel)->Unit(benchmark::kMillisecond);

} // namespace
