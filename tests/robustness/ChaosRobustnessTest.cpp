// Random events that a script cannot give: the screen changing size (down to
// one cell and back) and Ctrl+C (the innermost dialog's close box), mixed into
// random key, text and click events, on the wizard with the tests' headless
// back end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ChildRun.h"
#include "RandomScript.h"
#include "StoredKinds.h"
#include "platform/UiSession.h"
#include "shell/WizardSheet.h"
#include "support/HeadlessBackend.h"
#include "support/MemoryRegistryHost.h"
#include "support/TempDirectory.h"

namespace {

// The sizes a resize picks from, down to one cell and back.
const std::vector<std::pair<int, int>> kSizes = {{80, 24}, {1, 1},    {40, 12},
                                                 {79, 23}, {120, 40}, {80, 3}};

// The seeds are dealt out to kShards tests of their own, which ctest runs side
// by side; the parameter is the shard.
constexpr std::uint32_t kShards = 4;

class ChaosRobustness : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ChaosRobustness, ResizesAndInterruptsAmongRandomEvents) {
    qorvel::test::TempDirectory dir;
    const std::string resultPath = dir / "result";
    const std::string errorsPath = dir / "errors";
    for (std::uint32_t seed = 7000 + GetParam(); seed < 7150; seed += kShards) {
        RandomScriptOptions options;
        options.events = 300;
        const std::string script =
            (seed % 2 == 0 ? "type R1\nkey Enter\nkey Enter\n" : "") + RandomScript(seed, options);
        const WizardMode mode = seed % 3 == 0 ? WizardMode::Edit : WizardMode::New;
        // The edits go round the stored session kinds.
        const CString name =
            mode == WizardMode::Edit ? StoredKinds()[(seed / 3) % StoredKinds().size()].name : "";
        const Outcome outcome = RunInChild(
            [&] {
                setenv("QORVEL_WBT_KEYBOARD_TYPE", "4", 1);
                MemoryRegistryHost host;
                StoreConnections(host);
                const ScopedRegistryHost scope(host);
                auto backend = std::make_unique<HeadlessBackend>();
                backend->QueueScript(script);
                backend->SetChaos({seed, kSizes});
                const CUiSession session(std::move(backend));
                CWizardSheet sheet(0, mode, name, nullptr);
                return sheet.DoModal() == IDOK ? 0 : 1;
            },
            resultPath, errorsPath);
        ASSERT_NO_FATAL_FAILURE(ExpectEnded(outcome, true,
                                            "seed " + std::to_string(seed) + ", edit [" + name +
                                                "]; the script:\n" + script));
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, ChaosRobustness, ::testing::Range(0U, kShards));

} // namespace
