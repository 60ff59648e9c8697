// The include check that the build runs first: it holds the source tree to the
// arrows of cmake/layers.txt and names the file and line of a wrong-way include.

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Runs the include check script as a child process on a source tree and compares its exit status
// and output with what the layers allow. One test takes the project's own tree; the others write
// small files into an IncludeCheckTree, which holds a copy of the real layer table, so a change to
// that table can change their results. QORVEL_SOURCE_DIR must be a string literal, because it is
// joined to the path by the compiler.
const std::string kScript = QORVEL_SOURCE_DIR "/scripts/check-includes.sh";

// The output holds what the script wrote to both of its streams. The status is its exit code, or
// -1 when it could not be started or did not exit normally.
struct CheckRun {
    std::string output;
    int status;
};

// popen passes on only standard output, so the command sends the error stream there too. The
// single quotes keep a path with spaces in one argument.
CheckRun CheckTree(const std::string& root) {
    const std::string command = "bash '" + kScript + "' --root '" + root + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {"popen failed", -1};
    }
    CheckRun run{{}, 0};
    char buffer[512];
    // Each call reads at most 511 characters, and appending the pieces joins longer lines again.
    // The pipe is read to its end before pclose waits for the script.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.output += buffer;
    }
    const int status = pclose(pipe);
    // A script ended by a signal has no exit code. It gives -1, which matches neither the 0 nor
    // the 1 that the tests expect.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A tree with the project's own layer table and one file of the given text.
class IncludeCheckTree {
public:
    // The directory must exist first, because copy_file does not create it.
    IncludeCheckTree() {
        fs::create_directories(m_dir.Path() / "cmake");
        fs::copy_file(QORVEL_SOURCE_DIR "/cmake/layers.txt", m_dir.Path() / "cmake/layers.txt");
    }
    // Creates the parent directories, which ofstream would not do. The stream closes at the end of
    // its statement, so the script reads the whole text.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((m_dir.Path() / path).parent_path());
        std::ofstream(m_dir.Path() / path) << text;
    }
    CheckRun Check() const { return CheckTree(m_dir.Path().string()); }

private:
    qorvel::test::TempDirectory m_dir;
};

// On failure the message carries the script's output, which names the includes to correct.
TEST(IncludeCheck, TheSourceTreeKeepsToTheLayers) {
    const CheckRun run = CheckTree(QORVEL_SOURCE_DIR);
    EXPECT_EQ(run.status, 0) << run.output;
}

// A layer is not always the first directory of a path: shell/WizardFrame.h counts as shell, but
// shell/CommandLine.h and shell/WizardSheet.h as wizard. A subdirectory such as platform/backends
// belongs to platform.
TEST(IncludeCheck, RefusesAnIncludeAgainstTheArrowsNamingFileAndLine) {
    const struct {
        const char* file;
        const char* include; // the include line as written, on line 3
        const char* from;
        const char* to;
    } cases[] = {
        {"platform/Wnd.cpp", "#include \"resources/StringTable.h\"", "platform", "resources"},
        {"platform/backends/Screen.cpp", "#include \"shell/WizardFrame.h\"", "platform", "shell"},
        {"catalog/CatalogSection.cpp", "#include \"shell/CommandLine.h\"", "catalog", "wizard"},
        {"store/Registry.cpp", "#include \"pages/DisplayTable.h\"", "store", "pages"},
        {"shell/WizardContext.h", "#include \"shell/CommandLine.h\"", "shell", "wizard"},
        {"shell/SettingsPage.h", "#  include <pages/ConnectionInfoPage.h>", "shell", "pages"},
        {"pages/HostSettingsPage.cpp", "#include \"shell/WizardSheet.h\"", "pages", "wizard"},
        {"printer/PrinterSettingsPage.cpp", "#include \"pages/TerminalClass.h\"", "printer",
         "pages"},
        {"xlate/LiteGrid.cpp", "#include \"printer/ComPortDlg.h\"", "xlate", "printer"},
        {"host/Program.cpp", "#include \"shell/CommandLine.h\"", "host", "wizard"},
        {"host/Program.cpp", "#include \"store/Registry.h\"", "host", "store"},
    };
    for (const auto& c : cases) {
        IncludeCheckTree tree;
        tree.Write(c.file, std::string("// a file\n\n") + c.include + "\n");
        const CheckRun run = tree.Check();
        EXPECT_EQ(run.status, 1) << c.file << ": " << run.output;
        // Takes what follows the first quote or angle bracket. The closing mark is still at the
        // end and is dropped when the message is built.
        const std::string name =
            std::string(c.include).substr(std::string(c.include).find_first_of("\"<") + 1);
        // For the store/Registry.cpp case this gives "store/Registry.cpp:3: includes
        // pages/DisplayTable.h, but the layer store may not use the layer pages".
        const std::string want = std::string(c.file) + ":3: includes " +
                                 name.substr(0, name.size() - 1) + ", but the layer " + c.from +
                                 " may not use the layer " + c.to;
        EXPECT_NE(run.output.find(want), std::string::npos)
            << "want: " << want << "\ngot: " << run.output;
    }
}

// Besides arrows between layers, the cases cover includes within one layer, a name without a
// directory, and angle-bracket headers such as <vector>.
TEST(IncludeCheck, AllowsIncludesAlongTheArrows) {
    const struct {
        const char* file;
        const char* include;
    } cases[] = {
        {"platform/Wnd.cpp", "#include \"platform/backends/Backend.h\""},
        {"platform/backends/Screen.cpp", "#include \"platform/Wnd.h\""},
        {"store/HostTable.h", "#include <qorvel/qorvel.h>"},
        {"store/Registry.cpp", "#include \"catalog/TextLines.h\""},
        {"pages/ConnectionInfoPage.cpp", "#include \"xlate/TranslationTableDlg.h\""},
        {"printer/PrinterSettingsPage.cpp", "#include \"catalog/DbcsCatalogs.h\""},
        {"shell/WizardSheet.h", "#include \"printer/PrinterSettingsPage.h\""},
        {"shell/EntryPoint.cpp", "#include \"shell/CommandLine.h\""},
        {"resources/DialogTemplates.h", "#include \"platform/DialogTemplate.h\""},
        {"host/main.cpp", "#include \"platform/UiSession.h\""},
        {"catalog/IniFile.cpp", "#include \"IniFile.h\""},
        {"catalog/IniFile.cpp", "#include <vector>"},
    };
    for (const auto& c : cases) {
        IncludeCheckTree tree;
        tree.Write(c.file, std::string(c.include) + "\n");
        const CheckRun run = tree.Check();
        EXPECT_EQ(run.status, 0) << c.file << " with " << c.include << ": " << run.output;
    }
}

// Two bad lines in one file and one in another show that the script goes on after a finding, both
// within a file and across files. The status stays 1, so it is not a count.
TEST(IncludeCheck, ReportsEveryWrongWayIncludeNotOnlyTheFirst) {
    IncludeCheckTree tree;
    tree.Write("catalog/A.cpp",
               "#include \"shell/CommandLine.h\"\n#include \"store/Registry.h\"\n");
    tree.Write("store/B.h", "#include \"pages/DisplayTable.h\"\n");
    const CheckRun run = tree.Check();
    EXPECT_EQ(run.status, 1);
    // Only file and line are looked for here; the full wording is held by the test of refused
    // includes.
    for (const char* want : {"catalog/A.cpp:1:", "catalog/A.cpp:2:", "store/B.h:1:"}) {
        EXPECT_NE(run.output.find(want), std::string::npos) << want << " in " << run.output;
    }
}

} // namespace
