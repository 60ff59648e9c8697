// Random key and click sequences through the script back end on the whole
// wizard: every run must end the call with 0 or 1, without a crash and without
// hanging, whatever the events, the screen size or the command line. Each run
// is a child process, so that a crash or a hang names its seed and its script.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "ChildRun.h"
#include "RandomScript.h"
#include "StoredKinds.h"
#include "support/MemoryRegistryHost.h"
#include "support/ScriptedWizard.h"
#include "support/TempDirectory.h"

namespace {

// QorvelWizard in a child process on the script, as a host would call it;
// the child leaves what the script dumped in dumpPath.
Outcome RunWizard(const std::string& commandLine, const std::string& script,
                  const std::string& dumpPath, const std::string& size,
                  const std::string& resultPath, const std::string& errorsPath) {
    return RunInChild(
        [&] {
            MemoryRegistryHost host;
            StoreConnections(host);
            qorvel::test::WizardScriptOptions options;
            options.size = size;
            const qorvel::test::ScriptedWizardRun run =
                qorvel::test::RunWizardScript(host, commandLine, script, options);
            std::ofstream(dumpPath) << run.dump;
            return run.result;
        },
        resultPath, errorsPath);
}

// Openings that bring a new connection to later pages and other session kinds
// before the random part starts, since a random walk soon finds Cancel.
constexpr const char* kOpenings[] = {
    "",
    "type R1\nkey Enter\n",
    "type R1\nkey Enter\nkey Enter\n",
    "type R1\nkey Enter\nkey Enter\ntype host.example.com\nkey Enter\n",
    "type R1\nkey Tab\nkey Down\nkey Enter\n",
    "type R1\nkey Tab\nkey End\nkey Enter\n",
    "type R1\nkey Tab\nkey End\nkey Enter\nkey Enter\n",
    "type R1\nkey Tab\nkey Tab\nkey Right\nkey Enter\n",
    "type R1\nkey Tab\nkey Tab\nkey Right\nkey Enter\nkey Enter\n",
    "type R1\nkey Tab\nkey Down\nkey Tab\nkey Right\nkey Enter\nkey Enter\n",
};

struct RunSet {
    const char* name;
    const char* commandLine;
    const char* size;
    std::uint32_t firstSeed;
    int runs;
    RandomScriptOptions options;
    bool openings = false; // start each run with one of kOpenings, by seed
};

// Each set's runs are dealt out to kShards tests of their own, which ctest
// runs side by side: shard k takes runs k, k + kShards, k + 2 kShards...
constexpr int kShards = 4;

void RunShard(const RunSet& set, int shard) {
    qorvel::test::TempDirectory dir;
    const std::string dumpPath = dir / "dump";
    const std::string resultPath = dir / "result";
    const std::string errorsPath = dir / "errors";
    for (int i = shard; i < set.runs; i += kShards) {
        const std::uint32_t seed = set.firstSeed + static_cast<std::uint32_t>(i);
        const std::string opening =
            set.openings ? kOpenings[seed % std::size(kOpenings)] : std::string();
        const std::string script = opening + RandomScript(seed, set.options);
        std::remove(dumpPath.c_str());
        const Outcome outcome =
            RunWizard(set.commandLine, script, dumpPath, set.size, resultPath, errorsPath);
        const std::string what = std::string(set.name) + ", seed " + std::to_string(seed) +
                                 ", screen " + set.size + ", command line [" + set.commandLine +
                                 "]; the script:\n" + script;
        if (std::getenv("QORVEL_ROBUSTNESS_PROGRESS") != nullptr) {
            std::ifstream dump(dumpPath);
            int seen = 0;
            for (std::string line; std::getline(dump, line);) {
                seen += line == "----" ? 1 : 0;
            }
            int written = 0;
            for (size_t at = script.find("\ndump\n"); at != std::string::npos;
                 at = script.find("\ndump\n", at + 1)) {
                ++written;
            }
            std::printf("%s seed %u: %s, %d of %d dumps\n", set.name, seed,
                        outcome.result.substr(0, outcome.result.find('\n')).c_str(), seen, written);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectEnded(outcome, set.options.badLinePerMille == 0, what));
    }
}

// Options for a set: events a run, screen size, bad lines.
RandomScriptOptions Options(int events, int cols, int rows, int badLinePerMille = 0) {
    RandomScriptOptions options;
    options.events = events;
    options.cols = cols;
    options.rows = rows;
    options.badLinePerMille = badLinePerMille;
    return options;
}

// The parameter is the shard.
class WizardRobustness : public ::testing::TestWithParam<int> {};

TEST_P(WizardRobustness, NewConnection) {
    RunShard({"new connection", "", "80x24", 1000, 200, Options(250, 80, 24), true}, GetParam());
}

// Each stored session kind loads: the first page shows its model.
TEST(StoredKindEdits, StartFromTheStoredConnection) {
    qorvel::test::TempDirectory dir;
    for (const StoredKind& kind : StoredKinds()) {
        SCOPED_TRACE(kind.name);
        const std::string dumpPath = dir / (std::string(kind.name) + ".dump");
        const Outcome outcome = RunWizard("/e\"" + std::string(kind.name) + "\"", "dump\n",
                                          dumpPath, "80x24", dir / "result", dir / "errors");
        ASSERT_NO_FATAL_FAILURE(ExpectEnded(outcome, true, kind.name));
        EXPECT_NE(ReadFile(dumpPath).find(kind.model), std::string::npos) << ReadFile(dumpPath);
    }
}

TEST_P(WizardRobustness, EditConnection) {
    std::uint32_t seed = 2000;
    for (const StoredKind& kind : StoredKinds()) {
        SCOPED_TRACE(kind.name);
        const std::string commandLine = "/e\"" + std::string(kind.name) + "\"";
        RunShard({"edit", commandLine.c_str(), "80x24", seed, 20, Options(250, 80, 24)},
                 GetParam());
        seed += 20;
    }
}

TEST_P(WizardRobustness, LongRuns) {
    RunShard({"long runs", "", "80x24", 3000, 20, Options(1500, 80, 24), true}, GetParam());
}

// Screens smaller and larger than the frame, down to a single cell.
TEST_P(WizardRobustness, OddScreenSizes) {
    const struct {
        const char* size;
        int cols;
        int rows;
    } sizes[] = {{"40x12", 40, 12}, {"1x1", 1, 1}, {"81x25", 81, 25}, {"200x60", 200, 60}};
    std::uint32_t seed = 4000;
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.size);
        RunShard({"odd size", "", s.size, seed, 10, Options(250, s.cols, s.rows), true},
                 GetParam());
        seed += 100;
    }
}

// Scripts that stop at a line the reader cannot read still end the call.
TEST_P(WizardRobustness, BadLinesStopTheRun) {
    RunShard({"bad lines", "", "80x24", 5000, 20, Options(250, 80, 24, 10), true}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Shards, WizardRobustness, ::testing::Range(0, kShards));

} // namespace
