// The connection manager's registration, and deleting a connection.

#include "store/Registration.h"
#include "support/MemoryRegistryHost.h"

#include <gtest/gtest.h>

namespace {

using Op = MemoryRegistryHost::Op;

const std::string kSettings = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";
const std::string kRegistration =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections";

class RegistrationTest : public ::testing::Test {
protected:
    // Puts one value directly under the connection and one two keys deeper, so that a delete has
    // to take the whole tree. The last part of each path is the value's name.
    void StoreConnection(const std::string& name) {
        m_host.SetText(kSettings + "\\" + name + "\\Host Address", "h");
        m_host.SetText(kSettings + "\\" + name + "\\Printer Setting\\Commands\\00", "c");
        RegisterConnection(name, FALSE);
    }

    // Must stay declared before m_scope, which refers to it: members are built in this order and
    // destroyed in reverse, so the scope ends while the host still exists.
    MemoryRegistryHost m_host;
    ScopedRegistryHost m_scope{m_host};
};

TEST_F(RegistrationTest, RegisterWritesTheEightValuesInOrder) {
    // Both rounds register the same name, so the second also shows that values are overwritten in
    // place: still eight lines, with Icon going from 0 to 5.
    for (const auto& [printer, icon] : {std::pair{FALSE, "0"}, std::pair{TRUE, "5"}}) {
        RegisterConnection("Main", printer);
        // Comparing the whole dump catches a wrong order or an extra value as well as wrong text.
        EXPECT_EQ(m_host.Dump(kRegistration + "\\Main"),
                  std::string("StartExe=Corvane.exe\n"
                              "StartCmdLineArgs=\"Main\"\n"
                              "PropertiesExe=Qorvel.exe\n"
                              "PropertiesCmdLineArgs=/e\"Main\"\n"
                              "DeleteExe=Qorvel.exe\n"
                              "DeleteCmdLineArgs=/d\"Main\"\n"
                              "Description=Main\n"
                              "Icon=") +
                      icon + "\n");
    }
}

TEST_F(RegistrationTest, DeleteRemovesBothTreesAndNothingElse) {
    StoreConnection("Main");
    StoreConnection("Other");
    // Stored as "Main" but deleted as "main", because registry key names ignore case.
    DeleteConnection("main");
    EXPECT_FALSE(m_host.HasKey(kSettings + "\\Main"));
    EXPECT_FALSE(m_host.HasKey(kRegistration + "\\Main"));
    EXPECT_TRUE(m_host.HasValue(kSettings + "\\Other\\Printer Setting\\Commands\\00"));
    EXPECT_TRUE(m_host.HasValue(kRegistration + "\\Other\\Icon"));
    // Expects one DeleteKey call per tree, settings first, each path carrying the caller's
    // spelling.
    EXPECT_EQ(m_host.Paths(Op::DeleteKey),
              (std::vector<std::string>{kSettings + "\\main", kRegistration + "\\main"}));
}

TEST_F(RegistrationTest, DeleteOfAHalfStoredConnectionRemovesWhatThereIs) {
    m_host.SetText(kSettings + "\\OnlySettings\\Host Address", "h");
    RegisterConnection("OnlyRegistered", TRUE);
    // Each connection exists in one tree only, so a missing key in the other must not stop the
    // delete.
    DeleteConnection("OnlySettings");
    DeleteConnection("OnlyRegistered");
    EXPECT_EQ(m_host.SubKeyNames(kSettings), std::vector<std::string>{});
    EXPECT_EQ(m_host.SubKeyNames(kRegistration), std::vector<std::string>{});
}

// A connection name is one key name: an empty one or one with a backslash
// (which would reach into another connection's tree) deletes nothing.
TEST_F(RegistrationTest, DeleteRefusesNamesThatAreNotOneKey) {
    StoreConnection("Main");
    const std::string before = m_host.Dump("HKEY_LOCAL_MACHINE");
    for (const char* name : {"", "Main\\Printer Setting", "\\", "Main\\"}) {
        // Drops the calls recorded by the setup and the previous name, so the count below belongs
        // to this name alone.
        m_host.ClearCalls();
        DeleteConnection(name);
        // Zero writes means the name was refused before the host was asked to change anything.
        EXPECT_EQ(m_host.WriteCount(), 0u) << name;
    }
    EXPECT_EQ(m_host.Dump("HKEY_LOCAL_MACHINE"), before);
}

} // namespace
