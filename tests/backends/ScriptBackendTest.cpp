// The script back end over whole scripts: the order of events across lines,
// the end of input, a line that stops the run, and screen dumps.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EventText.h"
#include "platform/backends/ScriptBackend.h"
#include "platform/backends/ScriptLine.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

namespace {

using qorvel::test::ReadFile;

// Runs scripts held in memory through a back end that calls them events.txt in its messages.
class ScriptBackendTest : public ::testing::Test {
protected:
    std::unique_ptr<ScriptBackend> Make(const std::string& script, int cols = 80, int rows = 24,
                                        std::string dumpPath = {}) {
        return std::make_unique<ScriptBackend>(std::make_unique<std::istringstream>(script),
                                               "events.txt", cols, rows, std::move(dumpPath),
                                               diagnostics);
    }

    // The next n events as text.
    static std::string Take(Backend& backend, int n) {
        std::vector<InputEvent> events;
        // Keeps asking after the script has run out, so a test can show that the end repeats by
        // taking more events than there are.
        for (int i = 0; i < n; ++i) {
            events.push_back(backend.NextEvent());
        }
        return EventsText(events);
    }

    // A screen with text on its first row.
    static Screen ScreenWith(int cols, int rows, const std::u32string& text) {
        Screen screen(cols, rows);
        // Text beyond the width is cut off, and cells without text keep their default character,
        // which the dumps below show as a space.
        for (size_t i = 0; i < text.size() && static_cast<int>(i) < cols; ++i) {
            screen.At(static_cast<int>(i), 0).ch = text[i];
        }
        return screen;
    }

    // The back ends report into this stream. As a member of the fixture it outlives the back end
    // that a test holds in a local variable.
    std::ostringstream diagnostics;
};

TEST_F(ScriptBackendTest, DeliversTheEventsOfEveryLineInOrderThenTheEndForever) {
    // The lines hold six events, so the last four of the ten taken must all be the end. Blank
    // lines, a comment, a \r\n line end and a last line without one are mixed in and must leave no
    // trace.
    const auto backend = Make("# a comment\n"
                              "\n"
                              "key Tab\n"
                              "   \n"
                              "type hi\n"
                              "click 5 6\r\n"
                              "key M-n\n"
                              "key Escape"); // no line end after the last line
    EXPECT_EQ(Take(*backend, 10), "key 09 char U+0009, char 'h', char 'i', click 5 6, key 4E A, "
                                  "key 1B, end, end, end, end");
    // Running out of lines is not a stop: the flag is kept for scripts that could not be read on.
    EXPECT_FALSE(backend->Stopped());
    EXPECT_EQ(diagnostics.str(), "");
}

TEST_F(ScriptBackendTest, AnEmptyScriptEndsAtOnce) {
    // No text at all, blank lines alone and comments alone must each give the end at the first
    // request.
    for (const char* script : {"", "\n\n", "# only comments\n#\n"}) {
        SCOPED_TRACE(script);
        const auto backend = Make(script);
        EXPECT_EQ(Take(*backend, 2), "end, end");
    }
}

TEST_F(ScriptBackendTest, ABadLineStopsTheRunAndIsNamed) {
    const auto backend = Make("key Tab\n"
                              "# fine so far\n"
                              "key Tabb\n"
                              "key Enter\n");
    EXPECT_EQ(Take(*backend, 4), "key 09 char U+0009, end, end, end");
    EXPECT_TRUE(backend->Stopped());
    const std::string message = diagnostics.str();
    EXPECT_NE(message.find("events.txt:3:"), std::string::npos) << message;
    EXPECT_NE(message.find("key Tabb"), std::string::npos) << message;
    // Said once, not again with every later request for an event.
    EXPECT_EQ(message.find("events.txt:3:"), message.rfind("events.txt:3:"));
}

TEST_F(ScriptBackendTest, ALineOverTheLimitStopsTheRunAndIsNamed) {
    // A comment line of exactly the limit is still read; one byte more is not,
    // however long the line goes on.
    const auto backend = Make("#" + std::string(kMaxScriptLineBytes - 1, 'x') + "\nkey Tab\n" +
                              std::string(kMaxScriptLineBytes + 1, 'k') +
                              std::string(1 << 20, 'k') + "\nkey Enter\n");
    EXPECT_EQ(Take(*backend, 2), "key 09 char U+0009, end");
    EXPECT_TRUE(backend->Stopped());
    // Compared as a whole, so this must be the only message, and it does not repeat the overlong
    // line.
    EXPECT_EQ(diagnostics.str(),
              "events.txt:3: the line is longer than 65536 bytes, the run stops\n");
}

TEST_F(ScriptBackendTest, ReportsTheSizeItWasGiven) {
    // Both numbers differ from the defaults of Make and from each other, so neither a fixed size
    // nor swapped arguments would pass.
    const auto backend = Make("", 100, 30);
    EXPECT_EQ(backend->Cols(), 100);
    EXPECT_EQ(backend->Rows(), 30);
}

TEST_F(ScriptBackendTest, DumpsTheLatestScreenToTheDiagnosticsWhenNoFileIsNamed) {
    const auto backend = Make("dump\nkey Tab\ndump\n", 4, 2);
    backend->Present(ScreenWith(4, 2, U"ab€"), std::nullopt, Cursor::Arrow);
    backend->Present(ScreenWith(4, 2, U"xyz"), std::nullopt, Cursor::Arrow);
    EXPECT_EQ(Take(*backend, 1), "key 09 char U+0009"); // the first dump ran before it
    EXPECT_EQ(diagnostics.str(), "xyz \n    \n----\n");
    // The second dump is still waiting in the script, so it must show this screen, presented after
    // the first dump. The euro sign takes one cell despite its three UTF-8 bytes, which leaves one
    // blank to fill the four columns.
    backend->Present(ScreenWith(4, 2, U"ab€"), std::nullopt, Cursor::Arrow);
    EXPECT_EQ(Take(*backend, 1), "end");
    EXPECT_EQ(diagnostics.str(), "xyz \n    \n----\nab€ \n    \n----\n");
}

TEST_F(ScriptBackendTest, ADumpBeforeAnyWindowShowsABlankScreen) {
    const auto backend = Make("dump\n", 3, 2);
    EXPECT_EQ(Take(*backend, 1), "end");
    // With nothing presented, the size comes from the one given to Make: two rows of three blanks,
    // then the closing line.
    EXPECT_EQ(diagnostics.str(), "   \n   \n----\n");
}

TEST_F(ScriptBackendTest, DumpsAppendToTheDumpFile) {
    qorvel::test::TempDirectory dir;
    const std::string path = dir / "dump.txt";
    // The temporary stream closes at the end of this statement, so its line is in the file before
    // the back end writes there.
    std::ofstream(path) << "earlier run\n";
    const auto backend = Make("dump\ndump\n", 2, 1, path);
    backend->Present(ScreenWith(2, 1, U"ok"), std::nullopt, Cursor::Arrow);
    EXPECT_EQ(Take(*backend, 1), "end");
    // The back end is still alive here, so each dump must have reached the file by the time the
    // event request returns.
    EXPECT_EQ(ReadFile(path), "earlier run\nok\n----\nok\n----\n");
    EXPECT_EQ(diagnostics.str(), "");
}

TEST_F(ScriptBackendTest, ADumpFileThatCannotBeOpenedFallsBackToTheDiagnostics) {
    const auto backend = Make("dump\n", 2, 1, "/nonexistent-dir/dump.txt");
    backend->Present(ScreenWith(2, 1, U"ok"), std::nullopt, Cursor::Arrow);
    EXPECT_EQ(Take(*backend, 1), "end");
    const std::string text = diagnostics.str();
    // The path and the dump are looked for separately, which leaves the wording and order of the
    // message open.
    EXPECT_NE(text.find("/nonexistent-dir/dump.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("ok\n----\n"), std::string::npos) << text;
}

TEST(ScriptBackendOpen, NamesAFileThatCannotBeOpened) {
    std::string error;
    // Failure shows as a null result with the reason in error, since there is no back end yet that
    // could report it.
    EXPECT_EQ(ScriptBackend::Open("/nonexistent-dir/events", 80, 24, "", error), nullptr);
    EXPECT_NE(error.find("/nonexistent-dir/events"), std::string::npos) << error;
}

} // namespace
