// The bash completion of qorvel: commands, options, and the connection names
// read from the store that the command line names.
#include "host/ConnectionKeys.h"
#include "host/RegistryStore.h"
#include "host/ValueText.h"
#include "host/WriteSet.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace qorvel::host {
namespace {

const std::string kQorvel = QORVEL_BINARY_DIR "/host/qorvel";
const std::string kCompletion = QORVEL_SOURCE_DIR "/host/qorvel.bash";

// Runs the real completion script in bash against a store written by the constructor. Each
// Complete call writes a small script that sets the variables bash would set, calls the completion
// function and prints its replies.
class CompletionTest : public ::testing::Test {
protected:
    CompletionTest() {
        RegistryStore store(m_store);
        WriteSet writes(store);
        // "Main" and "mainframe" differ in the case of their first letter, and "My Host" has a
        // space that must come back escaped.
        for (const char* name : {"Main", "My Host", "mainframe"}) {
            const auto key = SettingsKey().Child(name);
            EXPECT_TRUE(writes.CreateKey(key));
            EXPECT_TRUE(writes.SetValue(key, TextValue("Host Address", "h")));
        }
        // Applied before any test body runs, because the completion reads the store from another
        // process.
        store.Apply(writes);
    }

    // What the completion offers for the words (the cursor on the last one),
    // one a line.
    std::string Complete(const std::vector<std::string>& words) {
        // Word 0 is the program, so the index of the last word equals words.size(): {"l"} gives
        // two words and COMP_CWORD=1.
        std::string array = "COMP_WORDS=(" + Quoted(kQorvel);
        for (const auto& word : words) {
            array += " " + Quoted(word);
        }
        array += ")";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before bash reads it. With no replies printf still prints one empty line, which is why
        // "start x" expects "\n".
        std::ofstream(m_dir / "run.sh") << "source " << Quoted(kCompletion) << "\n"
                                        << array << "\nCOMP_CWORD=" << words.size() << "\n"
                                        << "_qorvel\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
        // Error output is joined in, so a complaint of the script fails the comparison instead of
        // getting lost.
        const std::string command = "bash --norc " + Quoted(m_dir / "run.sh") + " 2>&1";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t n = 0;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                output.append(buffer, n);
            }
            pclose(pipe);
        }
        return output;
    }
    static std::string Quoted(const std::string& text) {
        std::string quoted = "'";
        for (const char c : text) {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
            // added and the quoting reopened: it's becomes 'it'\''s'.
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return quoted + "'";
    }

    qorvel::test::TempDirectory m_dir;
    // Initialised from m_dir, so it must stay declared after it.
    const std::string m_store = m_dir / "registry.sqlite";
};

TEST_F(CompletionTest, OffersCommandsOptionsAndTheStoredNames) {
    // {words after the program, what is offered}
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--registry", m_store, "edit", "M"}, "Main\nmainframe\nMy\\ Host\n"},
        {{"--registry", m_store, "delete", "mai"}, "Main\nmainframe\n"},
        {{"--registry=" + m_store, "show", "My"}, "My\\ Host\n"},
        {{"--registry", m_store, "start", "x"}, "\n"},
        {{"--registry", m_store, "export", "-"}, "--help\n-o\n--utf8\n"},
        {{"l"}, "list\n"},
        {{"e"}, "edit\nexport\n"},
        {{"--registry", m_store, ""},
         "new\nedit\ndelete\nlist\nshow\nexport\nimport\nstart\nhelp\n"},
        {{"--re"}, "--registry\n"},
        {{"list", "--"}, "--terse\n--json\n--help\n"},
        {{"help", "sh"}, "show\n"},
    };
    for (const auto& [words, offered] : cases) {
        SCOPED_TRACE(words.back());
        EXPECT_EQ(Complete(words), offered);
    }
}

} // namespace
} // namespace qorvel::host
