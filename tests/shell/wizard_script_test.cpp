// The connection wizard end to end: QorvelWizard with the in-memory host and
// the script back end, as a connection manager would start it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <qorvel/qorvel.h>

#include "support/MemoryRegistryHost.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

using qorvel::test::ReadFile;

struct ScriptRun {
    int result;
    std::string dump;
};

ScriptRun RunScript(MemoryRegistryHost& host, const char* commandLine, const std::string& script) {
    qorvel::test::TempDirectory dir;
    const std::string scriptPath = dir / "events";
    const std::string dumpPath = dir / "dump";
    std::ofstream(scriptPath) << script;
    const ScopedEnv ui("QORVEL_UI", "script:" + scriptPath);
    const ScopedEnv dump("QORVEL_UI_DUMP", dumpPath);
    const ScopedEnv keyboard("QORVEL_WBT_KEYBOARD_TYPE", "4");
    const RegistryHostTable table = MemoryRegistryHost::Table();
    host.Install();
    const int result = QorvelWizard(commandLine, &table);
    MemoryRegistryHost::Uninstall();
    return {result, ReadFile(dumpPath)};
}

void StoreMain(MemoryRegistryHost& host) {
    host.CreateKeyPath("HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main");
    host.SetText("HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main\\Host Address", "h");
}

// New, edit and the other edit switch: the wizard opens on Connection
// Information, and Escape or the end of the events ends it with 1 and no write.
TEST(WizardScript, OpensOnConnectionInformationAndEscapeWritesNothing) {
    struct Case {
        const char* commandLine;
        const char* script;
    };
    const Case cases[] = {
        {"", "dump\nkey Escape\n"},           {"", "# the end of the events closes it\ndump\n"},
        {"/e\"Main\"", "dump\nkey Escape\n"}, {"C:\\Qorvel.exe /P\"Main\"", "dump\nkey Escape\n"},
        {"/x\"Main\"", "dump\nkey Escape\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + " | " + c.script);
        MemoryRegistryHost host;
        StoreMain(host);
        const std::string before = host.Dump("HKEY_LOCAL_MACHINE");
        host.ClearCalls();
        const ScriptRun run = RunScript(host, c.commandLine, c.script);
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(host.WriteCount(), 0u);
        EXPECT_EQ(host.Dump("HKEY_LOCAL_MACHINE"), before);
        EXPECT_NE(run.dump.find("Terminal Setup Wizard - Connection Information"),
                  std::string::npos)
            << run.dump;
        EXPECT_NE(run.dump.find("Next>"), std::string::npos) << run.dump;
        EXPECT_NE(run.dump.find("Cancel"), std::string::npos) << run.dump;
        EXPECT_EQ(run.dump.find("Finish"), std::string::npos) << run.dump;
    }
}

// A delete command never opens a window, so a script is never read.
TEST(WizardScript, DeleteNeedsNoWindow) {
    MemoryRegistryHost host;
    StoreMain(host);
    const ScriptRun run = RunScript(host, "/d\"Main\"", "dump\n");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.dump, "");
    EXPECT_FALSE(host.HasKey("HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main"));
}

} // namespace
