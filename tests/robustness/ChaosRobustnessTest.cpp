// Random events that a script cannot give: the screen changing size (down to
// one cell and back) and Ctrl+C (the innermost dialog's close box), mixed into
// random key, text and click events, on the wizard with the headless back end.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "ChildRun.h"
#include "RandomScript.h"
#include "StoredKinds.h"
#include "platform/UiSession.h"
#include "platform/backends/ScriptLine.h"
#include "shell/WizardSheet.h"
#include "support/MemoryRegistryHost.h"
#include "support/TempDirectory.h"

namespace {

struct ScreenSize {
    int cols;
    int rows;
};

constexpr ScreenSize kSizes[] = {{80, 24}, {1, 1}, {40, 12}, {79, 23}, {120, 40}, {80, 3}};

class ChaosBackend : public Backend {
public:
    ChaosBackend(std::uint32_t seed, const std::string& script) : m_engine(seed) {
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) {
            for (InputEvent& event : ParseScriptLine(line).events) {
                m_events.push_back(std::move(event));
            }
        }
    }
    int Cols() const override { return m_size.cols; }
    int Rows() const override { return m_size.rows; }
    void Present(const Screen&, std::optional<CPoint>, Cursor) override {}
    InputEvent NextEvent() override {
        const int roll = static_cast<int>(m_engine() % 1000);
        if (roll < 20) {
            m_size = kSizes[m_engine() % std::size(kSizes)];
            InputEvent resize;
            resize.kind = InputEvent::Kind::Resize;
            return resize;
        }
        if (roll < 25) {
            InputEvent close;
            close.kind = InputEvent::Kind::Close;
            return close;
        }
        if (m_events.empty()) {
            return InputEvent{};
        }
        InputEvent event = std::move(m_events.front());
        m_events.pop_front();
        return event;
    }

private:
    std::mt19937 m_engine;
    std::deque<InputEvent> m_events;
    ScreenSize m_size = kSizes[0];
};

TEST(ChaosRobustness, ResizesAndInterruptsAmongRandomEvents) {
    qorvel::test::TempDirectory dir;
    const std::string resultPath = dir / "result";
    const std::string errorsPath = dir / "errors";
    for (std::uint32_t seed = 7000; seed < 7150; ++seed) {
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
                const CUiSession session(std::make_unique<ChaosBackend>(seed, script));
                CWizardSheet sheet(0, mode, name, nullptr);
                return sheet.DoModal() == IDOK ? 0 : 1;
            },
            resultPath, errorsPath);
        ASSERT_NO_FATAL_FAILURE(ExpectEnded(outcome, true,
                                            "seed " + std::to_string(seed) + ", edit [" + name +
                                                "]; the script:\n" + script));
    }
}

} // namespace
