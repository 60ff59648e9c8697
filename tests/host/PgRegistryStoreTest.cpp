// The PostgreSQL store against a real server: what it keeps, how it orders and
// folds names, and which schemas it refuses to work on.
#include "host/PgRegistryStore.h"
#include "host/HostTestUtil.h"
#include "host/StoreError.h"
#include "host/WriteSet.h"
#include "support/PostgresServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace qorvel::host {
namespace {

// Drives the store class directly, with no program in between. One server is started for the whole
// suite, and SetUp takes a new database from it, so what one test leaves behind does not reach the
// next. A test usually gathers changes in a WriteSet, hands them to Apply and reads the result
// back through a store object. The schema has to be made through an administration store before an
// ordinary store can open the database.
RegistryPath Path(const std::string& text) {
    return RegistryPath::Parse(text).value();
}

class PgRegistryStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string whyNot;
        // A failed start leaves the pointer null. The reason is kept in s_whyNot so that SetUp can
        // report it for the test about to run.
        s_server =
            qorvel::test::PostgresServer::Start(QORVEL_SOURCE_DIR "/scripts/pg-cluster.sh", whyNot);
        s_whyNot = whyNot;
    }
    // The pointer is static, so without this reset the server would live on until the program's
    // static objects are destroyed.
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override {
        if (s_server == nullptr) {
            // A missing server skips the test only where that is allowed; elsewhere it counts as a
            // failure, so the suite cannot pass without having run.
            if (qorvel::test::MaySkipWithoutPostgres()) {
                GTEST_SKIP() << "no PostgreSQL server: " << s_whyNot;
            }
            FAIL() << "no PostgreSQL server: " << s_whyNot;
        }
        m_database = s_server->CreateDatabase();
        m_uri = s_server->Uri(m_database);
    }

    // Makes the schema through the administration store, then returns a separate ordinary store on
    // the same database. Calling it twice in one test would throw, because Init refuses a database
    // that already has a schema.
    PgRegistryStore InitStore() {
        auto admin = PgRegistryStore::ForAdministration(m_uri);
        admin.Init();
        return PgRegistryStore(m_uri);
    }

    static std::unique_ptr<qorvel::test::PostgresServer> s_server;
    static std::string s_whyNot;
    std::string m_database;
    std::string m_uri;
};

std::unique_ptr<qorvel::test::PostgresServer> PgRegistryStoreTest::s_server;
std::string PgRegistryStoreTest::s_whyNot;

TEST_F(PgRegistryStoreTest, KeepsTypesBytesCaseAndOrder) {
    auto store = InitStore();
    WriteSet writes(store);
    const auto key = Path("HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\Main");
    ASSERT_TRUE(writes.CreateKey(key.Child("Printer Setting")));
    ASSERT_TRUE(writes.CreateKey(key.Child("display Setting").Child("Convert Codes")));
    ASSERT_TRUE(writes.CreateKey(Path("HKEY_CLASSES_ROOT\\Empty Key")));
    ASSERT_TRUE(writes.SetValue(key, {"Host Address", kRegText, test::Utf16Z("host.example")}));
    ASSERT_TRUE(writes.SetValue(key, {"Binary", kRegBinary, {0, 1, 0, 0xFF}}));
    ASSERT_TRUE(writes.SetValue(key, {"Number", kRegNumber, {0x2A, 0, 0, 0}}));
    // Edge cases of the data: a text value with no bytes, a value with an empty name, and on a
    // root key a text of two bytes with no terminating zero.
    ASSERT_TRUE(writes.SetValue(key, {"Nothing", kRegText, {}}));
    ASSERT_TRUE(writes.SetValue(key, {"", kRegText, test::Utf16Z("default")}));
    ASSERT_TRUE(writes.SetValue(Path("HKEY_CURRENT_USER"), {"OnRoot", kRegText, {'x', 0}}));
    // Taken from the pending writes before Apply, so the comparison below also shows that a
    // WriteSet presents the same registry as the store it is applied to.
    const std::string expected = test::DumpRegistry(writes);
    store.Apply(writes);

    PgRegistryStore reopened(m_uri);
    EXPECT_EQ(test::DumpRegistry(reopened), expected);
    // Subkeys come back sorted without regard to case. By plain byte order "Printer Setting" would
    // be first, as 'P' is 0x50 and 'd' is 0x64.
    EXPECT_EQ(reopened.SubkeyNames(key),
              (std::vector<std::string>{"display Setting", "Printer Setting"}));
    std::vector<std::string> names;
    for (const auto& value : reopened.Values(key)) {
        names.push_back(value.name);
    }
    // Values, unlike subkeys, keep the order in which they were set, so the one with the empty
    // name stays last.
    EXPECT_EQ(names, (std::vector<std::string>{"Host Address", "Binary", "Number", "Nothing", ""}));
    // Lookups ignore case, but the answer has the spelling that was stored.
    EXPECT_EQ(reopened.FindKey(Path("hkey_local_machine\\SOFTWARE\\tavek\\corvane\\MAIN")), "Main");
    EXPECT_EQ(reopened.FindValue(key, "HOST ADDRESS")->name, "Host Address");
}

TEST_F(PgRegistryStoreTest, DeletingATreeTakesItsSubtreeAndNothingBeside) {
    auto store = InitStore();
    const auto corvane = Path("HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane");
    {
        WriteSet writes(store);
        // Main2 and Mainz begin with the deleted key's name but lie beside it. A delete that
        // matched the bare prefix "Main" without the separator would take them too.
        for (const char* name : {"Main", "Main2", "Main\\Sub", "Mainz"}) {
            ASSERT_TRUE(writes.CreateKey(Path(corvane.Text() + "\\" + name)));
            ASSERT_TRUE(writes.SetValue(Path(corvane.Text() + "\\" + name),
                                        {"v", kRegText, test::Utf16Z(name)}));
        }
        store.Apply(writes);
    }
    WriteSet writes(store);
    // Spelled in lower case on purpose: the delete has to find "Main" all the same.
    ASSERT_TRUE(writes.DeleteKey(corvane.Child("main")));
    store.Apply(writes);
    EXPECT_EQ(store.SubkeyNames(corvane), (std::vector<std::string>{"Main2", "Mainz"}));
    EXPECT_FALSE(store.FindKey(corvane.Child("Main").Child("Sub")));
    EXPECT_FALSE(store.FindValue(corvane.Child("Main"), "v"));
    EXPECT_TRUE(store.FindValue(corvane.Child("Main2"), "v"));
}

TEST_F(PgRegistryStoreTest, OpensOnlyASchemaItKnows) {
    struct Case {
        const char* name;
        const char* sql; // run before opening; nullptr: nothing
        const char* message;
    };
    const Case cases[] = {
        {"empty database", nullptr, "qorvel store init"},
        {"newer release",
         "CREATE TABLE qorvel_schema(version INTEGER); "
         "INSERT INTO qorvel_schema VALUES (99)",
         "newer release"},
        {"foreign tables", "CREATE TABLE qorvel_keys(x INTEGER)", "not a qorvel registry store"},
    };
    for (const Case& c : cases) {
        // The cases leave different tables behind, so they cannot share the database made by
        // SetUp.
        const std::string database = s_server->CreateDatabase();
        const std::string uri = s_server->Uri(database);
        if (c.sql != nullptr) {
            ASSERT_EQ(s_server->Psql(database, c.sql), 0) << c.name;
        }
        try {
            PgRegistryStore store(uri);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

TEST_F(PgRegistryStoreTest, InitRefusesASecondSchemaAndUpgradeKeepsACurrentOne) {
    auto admin = PgRegistryStore::ForAdministration(m_uri);
    admin.Init();
    // The schema from the first Init is in place by now. A second Init throws, while Upgrade
    // returns false because there is nothing to change.
    EXPECT_THROW(admin.Init(), StoreError);
    EXPECT_FALSE(admin.Upgrade());
    EXPECT_EQ(admin.ReadSchema(), PgRegistryStore::Schema::Current);
}

TEST_F(PgRegistryStoreTest, ARoleThatMayOnlyReadReadsAndItsWritesApplyNothing) {
    {
        auto store = InitStore();
        WriteSet writes(store);
        ASSERT_TRUE(writes.CreateKey(Path("HKEY_LOCAL_MACHINE\\Software\\A")));
        store.Apply(writes);
    }
    // Roles belong to the whole server and not to one database, hence the check before creating
    // it. The grant covers just the tables that exist at that moment, so it has to follow
    // InitStore.
    s_server->Psql(m_database,
                   "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = "
                   "'qorvel_reader') THEN CREATE ROLE qorvel_reader LOGIN; END IF; END $$; "
                   "GRANT SELECT ON ALL TABLES IN SCHEMA public TO qorvel_reader");
    PgRegistryStore reader(s_server->Uri(m_database, "qorvel_reader"));
    EXPECT_FALSE(reader.IsWritable());
    EXPECT_TRUE(reader.FindKey(Path("HKEY_LOCAL_MACHINE\\Software\\A")));
    WriteSet writes(reader);
    // Collecting a change needs no right to write, so this succeeds; the refusal comes from Apply.
    ASSERT_TRUE(writes.CreateKey(Path("HKEY_LOCAL_MACHINE\\Software\\B")));
    try {
        reader.Apply(writes);
        ADD_FAILURE() << "a reading role wrote";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.GetKind(), StoreError::Kind::ReadOnly) << error.what();
    }
    EXPECT_FALSE(reader.FindKey(Path("HKEY_LOCAL_MACHINE\\Software\\B")));
}

} // namespace
} // namespace qorvel::host
