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
#include "support/ScriptedWizard.h"
#include "support/TempDirectory.h"

namespace {

using qorvel::test::ReadFile;

using ScriptRun = qorvel::test::ScriptedWizardRun;
using qorvel::test::RunWizardScript;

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
        const ScriptRun run = RunWizardScript(host, c.commandLine, c.script);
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
    const ScriptRun run = RunWizardScript(host, "/d\"Main\"", "dump\n");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.dump, "");
    EXPECT_FALSE(host.HasKey("HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main"));
}

} // namespace
