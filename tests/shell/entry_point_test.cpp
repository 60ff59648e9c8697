// QorvelWizard end to end in delete mode, and its boundary rules.

#include "catalog/DbcsCatalogs.h"
#include "platform/MessageBox.h"
#include "shell/CommandLine.h"
#include "store/HostTable.h"
#include "store/Registration.h"
#include "support/MemoryRegistryHost.h"

#include <qorvel/qorvel.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Op = MemoryRegistryHost::Op;

// Calls QorvelWizard on delete commands and on malformed lines against an in-memory registry, then
// checks the return value, the keys left and the messages shown. The fixture stores two
// connections, Main and Other, each in the settings tree and in the registration tree, so that a
// delete can be seen to take one and spare the other. The host table and the message box presenter
// are global state, which the fixture replaces for a test and puts back afterwards.
const std::string kSettings = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";
const std::string kRegistration =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections";

class EntryPointTest : public ::testing::Test {
protected:
    EntryPointTest() : m_savedTable(g_hostTable) {
        m_host.Install();
        for (const std::string name : {"Main", "Other"}) {
            // This value lies several keys below the connection, so a delete has to take nested
            // keys along.
            m_host.SetText(kSettings + "\\" + name + "\\Display Setting\\Convert Codes\\00", "x");
            m_host.SetText(kSettings + "\\" + name + "\\Host Address", "h");
            m_host.SetText(kRegistration + "\\" + name + "\\Icon", "0");
        }
        // Answers each message box with OK and records it as "caption: text". The lambda holds
        // this, so the destructor has to remove it before the fixture goes.
        SetMessageBoxPresenter([this](CWnd*, const CString& text, const CString& caption, UINT) {
            m_messages.push_back(caption + ": " + text);
            return IDOK;
        });
    }
    ~EntryPointTest() override {
        SetMessageBoxPresenter({});
        MemoryRegistryHost::Uninstall();
        g_hostTable = m_savedTable;
    }

    int32_t Call(const std::string& line) {
        // The table is a local that is gone after the call, so a later call with a null table
        // depends on the copy the library made.
        const RegistryHostTable table = MemoryRegistryHost::Table();
        return QorvelWizard(line.c_str(), &table);
    }
    // True while either tree holds the connection: a false result proves both are gone, a true one
    // does not prove both are there.
    bool Stored(const std::string& name) const {
        return m_host.HasKey(kSettings + "\\" + name) || m_host.HasKey(kRegistration + "\\" + name);
    }

    RegistryHostTable m_savedTable;
    MemoryRegistryHost m_host;
    std::vector<std::string> m_messages;
};

TEST_F(EntryPointTest, DeleteRemovesBothTreesOfThatConnectionOnly) {
    for (const char* line : {"/d\"Main\"", "/D\"Main\"",
                             "C:\\Program Files\\Qorvel.exe /d\"Main\" trailing", "/d\"Main"}) {
        // The round before deleted Main, so each line needs it stored again.
        m_host.SetText(kSettings + "\\Main\\Host Address", "h");
        m_host.SetText(kRegistration + "\\Main\\Icon", "0");
        EXPECT_EQ(Call(line), 0) << line;
        EXPECT_FALSE(Stored("Main")) << line;
        EXPECT_TRUE(m_host.HasValue(kSettings + "\\Other\\Display Setting\\Convert Codes\\00"));
        EXPECT_TRUE(m_host.HasValue(kRegistration + "\\Other\\Icon"));
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(EntryPointTest, DeleteWithAnEmptyOrUnsafeNameTouchesNothing) {
    // The second name contains a backslash; appended to the settings path it would reach a subkey
    // of Main.
    for (const char* line : {"/d\"\"", "/d\"Main\\Display Setting\""}) {
        m_host.ClearCalls();
        EXPECT_EQ(Call(line), 0) << line;
        EXPECT_EQ(m_host.WriteCount(), 0u) << line;
    }
    EXPECT_TRUE(m_host.HasValue(kSettings + "\\Main\\Display Setting\\Convert Codes\\00"));
}

// Lines that are not a delete command never delete; without a window they end with 1.
TEST_F(EntryPointTest, MalformedLinesOpenTheWizardAndDeleteNothing) {
    // One character over the limit, so the line parses as New and not as a delete of a shortened
    // name.
    const std::string tooLong = "/d\"" + std::string(kMaxConnectionName + 1, 'M') + "\"";
    for (const std::string& line :
         {std::string(""), std::string("Main"), std::string("/dMain"), std::string("/x\"Main\""),
          std::string("/e\"Main\" /d\"Other\""), tooLong}) {
        m_host.ClearCalls();
        EXPECT_EQ(Call(line), 1) << line;
        EXPECT_EQ(m_host.CallCount(Op::DeleteKey), 0u) << line;
        EXPECT_EQ(m_host.CallCount(Op::SetValue), 0u) << line;
        EXPECT_TRUE(Stored("Main") && Stored("Other")) << line;
    }
}

TEST_F(EntryPointTest, ANullTableKeepsTheTableOfTheLastCall) {
    EXPECT_EQ(Call("/d\"Main\""), 0);
    // An emptied global table stands for a process in which no host has passed one yet.
    g_hostTable = RegistryHostTable{};
    EXPECT_EQ(QorvelWizard("/d\"Other\"", nullptr), 0);
    EXPECT_TRUE(Stored("Other")); // no table copied yet: nothing to delete through

    // Nobody is not stored; the call serves only to have a table copied for the null call that
    // follows.
    EXPECT_EQ(Call("/d\"Nobody\""), 0);
    EXPECT_EQ(QorvelWizard("/d\"Other\"", nullptr), 0);
    EXPECT_FALSE(Stored("Other"));
}

TEST_F(EntryPointTest, EveryCallClearsTheDoubleByteLanguages) {
    // Starts from a nonzero value so that the clearing shows; the empty name keeps the call from
    // deleting anything.
    g_bDbcsCatalogs = 0x0F;
    EXPECT_EQ(Call("/d\"\""), 0);
    EXPECT_EQ(g_bDbcsCatalogs, 0u);
}

// A C host cannot unwind an exception: it ends the call and its text is shown.
int32_t ThrowingDelete(const char*) {
    throw std::runtime_error("host failure");
}

TEST_F(EntryPointTest, NoExceptionLeavesTheLibrary) {
    RegistryHostTable table = MemoryRegistryHost::Table();
    // Only the delete entry is replaced; the others still work on the in-memory registry.
    table.pfnDeleteKey = ThrowingDelete;
    // Neither 0 nor 1, so the 0 expected below must have come from the call.
    int32_t result = -1;
    EXPECT_NO_THROW(result = QorvelWizard("/d\"Main\"", &table));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_messages, std::vector<std::string>{"Qorvel: host failure"});
}

} // namespace
