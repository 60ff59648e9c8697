// Stores made by the releases before (version 1: keys and values by their whole
// path; version 2: one row a value): read as they are by the reading commands,
// brought up to date by the first write, and their clashing names resolved by a
// deletion with the exact spelling. A store of a newer release is left alone.
#include "host/ConnectionKeys.h"
#include "host/HostTestUtil.h"
#include "host/OldStoreForms.h"
#include "host/PackedValues.h"
#include "host/RegistryStore.h"
#include "host/SqliteBackend.h"
#include "host/StoreError.h"
#include "host/StoreSnapshot.h"
#include "host/StoreWriter.h"
#include "host/Subprocess.h"
#include "host/ValueText.h"
#include "host/WriteSet.h"
#include "support/ReadFile.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

namespace qorvel::host {
namespace {

using qorvel::test::ReadFile;
using test::Subprocess;

// Store files of earlier forms are laid down here and then used through the qorvel program and
// through RegistryStore. Version 1 is written with plain SQL; the later forms start as a current
// store that is converted back. The usual course is to read, check that the schema version is
// unchanged, import a small .reg file, and check that the version is now
// SqliteBackend::kSchemaVersion and the contents are intact. Program runs and direct reads meet in
// the store file alone, so stores opened in a test are scoped or opened anew around the runs.
const std::string kQorvel = QORVEL_BINARY_DIR "/host/qorvel";

// The earlier release's form: keys and values by their whole path folded by
// ASCII letters only, values in the order of their rowid.
void MakeOldStore(const std::string& path, const std::vector<std::string>& connections) {
    // The ASSERT checks return from this function and not from the calling test, so after a
    // failure the test goes on with an incomplete store.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql = R"sql(
PRAGMA journal_mode = WAL;
CREATE TABLE keys(fold TEXT PRIMARY KEY, parent TEXT NOT NULL, name TEXT NOT NULL) WITHOUT ROWID;
CREATE INDEX keys_by_parent ON keys(parent);
CREATE TABLE vals(id INTEGER PRIMARY KEY, key TEXT NOT NULL, fold TEXT NOT NULL,
    name TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(key, fold));
CREATE INDEX vals_by_key ON vals(key);
PRAGMA user_version = 1;
PRAGMA application_id = 1364346183;
INSERT INTO keys VALUES('hkey_local_machine\software', 'hkey_local_machine', 'Software');
INSERT INTO keys VALUES('hkey_local_machine\software\tavek', 'hkey_local_machine\software', 'TAVEK');
INSERT INTO keys VALUES('hkey_local_machine\software\tavek\corvane',
    'hkey_local_machine\software\tavek', 'Corvane');
)sql";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* key = nullptr;
    sqlite3_stmt* value = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO keys VALUES(?1, ?2, ?3)", -1, &key, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO vals(key, fold, name, type, data) VALUES(?1, ?2, ?3, 1, ?4)",
                       -1, &value, nullptr);
    // Already folded, and equal to the last key inserted above, as the rows refer to their parent
    // by this text.
    const std::string parent = "hkey_local_machine\\software\\tavek\\corvane";
    for (const auto& name : connections) {
        std::string fold = name;
        // Works on bytes, so the two UTF-8 bytes of Ü stay as they are. "Zürich" folds to "zürich"
        // but "ZÜRICH" to "zÜrich": two different primary keys, which is how names that clash
        // today can stand side by side in this form.
        for (char& c : fold) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        const std::string path = parent + "\\" + fold;
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the strings of this round may go
        // away while the statement still holds its bindings.
        sqlite3_bind_text(key, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(key, 2, parent.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(key, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(key), SQLITE_DONE);
        // A statement that has been stepped must be reset before it can take new bindings in the
        // next round.
        sqlite3_reset(key);
        // The value names the connection it belongs to with its exact spelling, so a test can tell
        // which of two clashing keys was read.
        const auto data = TextValue("Host Address", "host of " + name).data;
        sqlite3_bind_text(value, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(value, 2, "host address", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(value, 3, "Host Address", -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(value, 4, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(value), SQLITE_DONE);
        sqlite3_reset(value);
    }
    // Both statements have to be finalized first; sqlite3_close refuses to close a connection that
    // still has some.
    sqlite3_finalize(key);
    sqlite3_finalize(value);
    sqlite3_close(db);
}

class StoreUpgradeTest : public ::testing::Test {
protected:
    // Runs the program on this test's store and returns its exit status. What it reports as errors
    // is in the file err, which the tests search or print.
    int Run(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {kQorvel, "--registry", m_store};
        argv.insert(argv.end(), args.begin(), args.end());
        std::ofstream(m_dir / "out");
        return Subprocess(argv, {{"QORVEL_UI="}, m_dir / "err", {}}).Wait();
    }
    // Opens the store anew on each call and so sees what a program run has just written. Opening
    // and reading like this does not upgrade the store: the first test does so and still finds
    // version 1.
    std::string Host(const std::string& name) {
        RegistryStore store(m_store);
        const auto value = store.FindValue(SettingsKey().Child(name), "host address");
        return value ? ValueText(*value) : "(none)";
    }

    // Must stay before m_store, whose initializer uses it; members are initialized in the order of
    // their declaration.
    qorvel::test::TempDirectory m_dir;
    const std::string m_store = m_dir / "registry.sqlite";
};

TEST_F(StoreUpgradeTest, ReadingLeavesTheOldFormAndTheFirstWriteBringsItUpToDate) {
    MakeOldStore(m_store, {"Main", "Zürich"});
    EXPECT_EQ(Host("MAIN"), "host of Main");
    // The stored fold is "zürich" with a small ü, so a plain comparison with the ASCII fold of
    // "ZÜRICH" would miss it. The reader has to match by today's rules even in the old form.
    EXPECT_EQ(Host("ZÜRICH"), "host of Zürich") << "old names match without regard to case";
    EXPECT_EQ(Run({"list"}), 0) << ReadFile(m_dir / "err");
    EXPECT_EQ(test::SchemaVersionOf(m_store), 1) << "a reading command changed the store";

    // Spells the key in capitals, so the import must find the existing "Zürich" and add to it
    // rather than create a third connection.
    std::ofstream(m_dir / "new.reg") << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\"
                                        "ZÜRICH]\n\"Port Number\"=\"23\"\n";
    EXPECT_EQ(Run({"import", m_dir / "new.reg"}), 0) << ReadFile(m_dir / "err");
    EXPECT_EQ(test::SchemaVersionOf(m_store), SqliteBackend::kSchemaVersion);
    RegistryStore store(m_store);
    // The stored spelling is kept, not the one from the import.
    EXPECT_EQ(store.SubkeyNames(SettingsKey()), (std::vector<std::string>{"Main", "Zürich"}));
    const auto values = store.Values(SettingsKey().Child("zürich"));
    // Stops here on a wrong count, because the lines below index into the vector.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(ValueText(values[0]), "host of Zürich");
    // The imported value comes after the one carried over, so the upgrade keeps the earlier order.
    EXPECT_EQ(values[1].name, "Port Number");
}

TEST_F(StoreUpgradeTest, NamesThatNowClashRefuseWritesUntilOneIsDeletedByItsSpelling) {
    MakeOldStore(m_store, {"Zürich", "ZÜRICH", "Main"});
    // The import touches neither of the clashing names. It is refused all the same, because a
    // write has to bring the whole store up to date first.
    std::ofstream(m_dir / "new.reg") << "REGEDIT4\n[HKEY_CURRENT_USER\\Other]\n\"x\"=\"1\"\n";
    EXPECT_NE(Run({"import", m_dir / "new.reg"}), 0);
    const std::string err = ReadFile(m_dir / "err");
    EXPECT_NE(err.find("\"Zürich\""), std::string::npos) << err;
    EXPECT_NE(err.find("\"ZÜRICH\""), std::string::npos) << err;
    // A refused upgrade leaves the old form in place, so the store can still be read and the
    // deletion below can work on it.
    EXPECT_EQ(test::SchemaVersionOf(m_store), 1);

    // Both keys match this name without regard to case; the exact spelling selects the one to
    // delete.
    EXPECT_EQ(Run({"delete", "ZÜRICH"}), 0) << ReadFile(m_dir / "err");
    EXPECT_EQ(Host("Zürich"), "host of Zürich") << "the other spelling stays";
    // The same import as before now passes, as no two names count as one any more.
    EXPECT_EQ(Run({"import", m_dir / "new.reg"}), 0) << ReadFile(m_dir / "err");
    EXPECT_EQ(test::SchemaVersionOf(m_store), SqliteBackend::kSchemaVersion);
    // The capital spelling now finds the key that was left.
    EXPECT_EQ(Host("ZÜRICH"), "host of Zürich");
    EXPECT_EQ(Host("main"), "host of Main");
}

TEST_F(StoreUpgradeTest, AWizardCallReadsNamesThatNowClashAsTheOneItFoundFirst) {
    // Two names that now count as one: the call reads both as the one its
    // first read of either found.
    MakeOldStore(m_store, {"Zürich", "ZÜRICH", "Main", "_under", "a"});
    RegistryStore store(m_store, RegistryStore::kDefaultBusyTimeoutMs,
                        RegistryStore::Access::ReadOnly);
    const auto show = [](const std::string& name, const std::optional<RegistryValue>& value) {
        return name + "=" + (value ? ValueText(*value) : "-") + ";";
    };
    // The order ignores case as if the names were in capitals: "a" comes before "Main", and
    // "_under" comes last because the underscore sorts after Z but before the small letters.
    const std::string others = "a=host of a;Main=host of Main;";
    const struct {
        const char* resolvedFirst; // a path the call read before it listed the connections
        std::string expected;
    } cases[] = {
        {nullptr, others + "ZÜRICH=host of ZÜRICH;Zürich=host of ZÜRICH;_under=host of _under;"},
        {"Zürich", others + "ZÜRICH=host of Zürich;Zürich=host of Zürich;_under=host of _under;"},
        {"ZÜRICH", others + "ZÜRICH=host of ZÜRICH;Zürich=host of ZÜRICH;_under=host of _under;"},
    };
    // With nothing resolved before, the listing meets "ZÜRICH" first, and both rows show its
    // value. If "Zürich" was resolved before, both rows show the value of "Zürich" instead. The
    // names themselves stay as stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolvedFirst ? c.resolvedFirst : "nothing resolved first");
        // Made anew for each case, because a snapshot keeps what its first read found and would
        // carry it into the next case.
        StoreSnapshot snapshot(store.Backend());
        if (c.resolvedFirst) {
            EXPECT_TRUE(snapshot.KeyExists(SettingsKey().Child(c.resolvedFirst)));
        }
        std::string listed;
        // One value name is asked for, so the front of each row is the host address, or empty if
        // the key has none.
        for (const auto& row : snapshot.SubkeysWithValues(SettingsKey(), {"Host Address"})) {
            listed += show(row.name, row.values.front());
        }
        EXPECT_EQ(listed, c.expected);
        std::string byPath;
        for (const auto& name : snapshot.SubkeyNames(SettingsKey())) {
            // Reads name by name what the listing above gave at once. Both ways must agree within
            // one snapshot.
            byPath += show(name, snapshot.FindValue(SettingsKey().Child(name), "host address"));
        }
        EXPECT_EQ(byPath, c.expected);
        // The snapshot may hold no such values, and then there is nothing to compare. The name is
        // in capitals to show that it matches without regard to case.
        if (const auto held = snapshot.HeldSubkeyValues(SettingsKey(), "HOST ADDRESS")) {
            std::string text;
            for (std::size_t i = 0; i < held->Size(); ++i) {
                std::optional<RegistryValue> value;
                if (const auto view = held->Value(i)) {
                    // Copies the viewed bytes into a value of its own, as ValueText takes a
                    // RegistryValue. The name may stay blank because show prints the key's name.
                    value = RegistryValue{{}, view->type, {view->data.begin(), view->data.end()}};
                }
                text += show(std::string(held->Name(i)), value);
            }
            EXPECT_EQ(text, c.expected);
        }
    }
}

TEST_F(StoreUpgradeTest, AStoreOfANewerReleaseIsRefusedAndLeftAsItIs) {
    MakeOldStore(m_store, {"Main"});
    sqlite3* db = nullptr;
    sqlite3_open(m_store.c_str(), &db);
    // One above the current version is enough to count as newer. The checkpoint moves the
    // write-ahead log into the main file, so the bytes read next already contain the new version
    // number.
    const std::string newer =
        "PRAGMA user_version = " + std::to_string(SqliteBackend::kSchemaVersion + 1) +
        "; PRAGMA wal_checkpoint(TRUNCATE);";
    sqlite3_exec(db, newer.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = ReadFile(m_store);
    // missing.reg is not created in this test. The error must still speak of the newer release, so
    // the version is checked before a lack of the input file is reported.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"list"}, {"delete", "Main"}, {"import", m_dir / "missing.reg"}}) {
        EXPECT_NE(Run(args), 0);
        EXPECT_NE(ReadFile(m_dir / "err").find("newer release"), std::string::npos)
            << ReadFile(m_dir / "err");
    }
    // Compares the bytes of the file, so a change that left the contents alike would be noticed
    // too.
    EXPECT_EQ(ReadFile(m_store), before);
    EXPECT_THROW(RegistryStore{m_store}, StoreError);
}

// Keys and values of every kind, values in an order that is not their names',
// one deleted and written again, which version 2 kept by sequence number.
void FillSample(RegistryStore& store) {
    auto writer = store.BeginWrite();
    const RegistryPath main = SettingsKey().Child("Main");
    writer->CreateKey(main.Child("Display Setting"));
    // A key without values, which a conversion that went by the values alone would lose.
    writer->CreateKey(RegistryPath::Parse("HKEY_CLASSES_ROOT\\Empty Key").value());
    // Nine values, among them text without a single byte, text of three bytes, text with zero
    // bytes inside, an empty name, and a name and text beyond ASCII. They must come through each
    // form byte for byte.
    for (const auto& value : std::vector<RegistryValue>{
             TextValue("Port Number", "23"),
             TextValue("Host Address", "main.example"),
             {"Binary", kRegBinary, {0, 1, 0, 0xFF}},
             {"Number", kRegNumber, {0x2A, 0, 0, 0}},
             {"Nothing", kRegText, {}},
             {"Odd", kRegText, {'a', 0, 0}},
             {"Inner NUL", kRegText, {'a', 0, 0, 0, 'b', 0, 0, 0}},
             TextValue("", "default"),
             TextValue("Grüße", "Zürich €"),
         }) {
        writer->SetValue(main, value);
    }
    // Takes the first value away and writes it again in another spelling. It moves from the first
    // place to the last, so the order becomes "Host Address" at 0 up to "PORT NUMBER" at 8.
    writer->DeleteValue(main, "port number");
    writer->SetValue(main, TextValue("PORT NUMBER", "992"));
    writer->SetValue(main.Child("Display Setting"), TextValue("Form Feed", "1"));
    writer->CreateKey(RegistrationKey().Child("Main"));
    writer->SetValue(RegistrationKey().Child("Main"), TextValue("Icon", "3"));
    writer->Commit();
}

TEST_F(StoreUpgradeTest, AStoreOfAnEarlierFormIsReadAsItIsAndTheFirstWriteBringsItUpToDate) {
    // Adds one value to "Main", spelled in small letters, and one key without values, so the
    // import writes to an old key and to a new one.
    std::ofstream(m_dir / "new.reg") << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane\\"
                                        "main]\n\"Device ID\"=\"07\"\n[HKEY_CURRENT_USER\\Other]\n";
    const std::string current = m_dir / "current.sqlite";
    // The converters are held as plain function pointers, which works because the lambdas capture
    // nothing.
    const struct {
        const char* form;
        int version;
        void (*convert)(const std::string&);
    } cases[] = {
        {"version 2 without its listing indexes", 2,
         [](const std::string& path) { test::ConvertToVersion2(path, false); }},
        {"version 2 with its listing indexes", 2,
         [](const std::string& path) { test::ConvertToVersion2(path, true); }},
        {"version 3 with its table of listed values", 3,
         [](const std::string& path) { test::ConvertToVersion3(path, true); }},
        {"version 3 without its table of listed values", 3,
         [](const std::string& path) { test::ConvertToVersion3(path, false); }},
        {"version 4, without listings of keys", 4, test::ConvertToVersion4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        std::filesystem::remove(m_store);
        std::filesystem::remove(current);
        std::string expected;
        // Both stores get the same contents, so the dump of the second serves for both. Each store
        // is closed at the end of its round, before the file is converted.
        for (const auto& path : {m_store, current}) {
            RegistryStore store(path);
            FillSample(store);
            expected = test::DumpRegistry(store);
        }
        c.convert(m_store);
        {
            // Opened for reading only, and closed by the scope before the program runs on the same
            // file.
            RegistryStore store(m_store, RegistryStore::kDefaultBusyTimeoutMs,
                                RegistryStore::Access::ReadOnly);
            EXPECT_EQ(test::DumpRegistry(store), expected);
        }
        EXPECT_EQ(Host("MAIN"), "main.example");
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"list"}, {"show", "main"}, {"export", "-o", m_dir / "out.reg"}}) {
            EXPECT_EQ(Run(args), 0) << ReadFile(m_dir / "err");
        }
        EXPECT_EQ(test::SchemaVersionOf(m_store), c.version)
            << "a reading command changed the store";

        // The same write on the store of the current form gives the same store.
        for (const auto& path : {current, m_store}) {
            // Built by hand because Run works on m_store alone, and this import also goes to the
            // reference store.
            std::vector<std::string> argv = {kQorvel, "--registry", path, "import",
                                             m_dir / "new.reg"};
            EXPECT_EQ(Subprocess(argv, {{"QORVEL_UI="}, m_dir / "err", {}}).Wait(), 0)
                << ReadFile(m_dir / "err");
        }
        EXPECT_EQ(test::SchemaVersionOf(m_store), SqliteBackend::kSchemaVersion);
        RegistryStore upgraded(m_store);
        RegistryStore reference(current);
        // The upgraded store must not differ from one that had the current form all along,
        // whichever form it started from.
        EXPECT_EQ(test::DumpRegistry(upgraded), test::DumpRegistry(reference));
        const auto values = upgraded.Values(SettingsKey().Child("Main"));
        // The nine values of the sample and the imported "Device ID".
        ASSERT_EQ(values.size(), 10u);
        EXPECT_EQ(values[0].name, "Host Address");
        EXPECT_EQ(values[8].name, "PORT NUMBER") << "written again after its deletion";
        EXPECT_EQ(values[9].name, "Device ID");
    }
}

// Values keep no folded names: after a change of the case table two names of
// one key may count as one, which refuses writes but the deletion of the key.
TEST_F(StoreUpgradeTest, ValuesThatNowCountAsOneRefuseWritesUntilTheirKeyIsDeleted) {
    {
        // The block closes the store before the file is opened below with plain SQLite.
        RegistryStore store(m_store);
        FillSample(store);
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_store.c_str(), &db), SQLITE_OK);
        // Packs the names directly, as the blob must hold names that differ in case. The message
        // expected below names "x" and "X", although "Straße" and "STRASSE" stand before them.
        const auto blob = PackValues({TextValue("Straße", "1"), TextValue("STRASSE", "2"),
                                      TextValue("x", "3"), TextValue("X", "4")});
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE vals SET data = ?1 WHERE key = "
                           "(SELECT id FROM keys WHERE name = 'Display Setting')",
                           -1, &update, nullptr);
        // SQLITE_STATIC leaves the bytes where they are, so blob must outlive the step; it does,
        // as it lives to the end of the block.
        sqlite3_bind_blob(update, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
        // Marks the store as folded by another case table, which makes the next write check the
        // names again. Without this the changed blob alone would not stand for such a store.
        ASSERT_EQ(sqlite3_exec(db, "UPDATE meta SET value = '1.1.0' WHERE name = 'unicode'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::ofstream(m_dir / "new.reg") << "REGEDIT4\n[HKEY_CURRENT_USER\\Other]\n\"x\"=\"1\"\n";
    EXPECT_NE(Run({"import", m_dir / "new.reg"}), 0);
    const std::string err = ReadFile(m_dir / "err");
    EXPECT_NE(err.find("the values \"x\" and \"X\""), std::string::npos) << err;
    // Reading goes on while writes are refused, even for the key above the clashing values.
    EXPECT_EQ(Host("main"), "main.example");

    // The clash is in "Display Setting" below "Main". Deleting the connection removes that key
    // too, and the import that failed before can pass.
    EXPECT_EQ(Run({"delete", "Main"}), 0) << ReadFile(m_dir / "err");
    EXPECT_EQ(Run({"import", m_dir / "new.reg"}), 0) << ReadFile(m_dir / "err");
    EXPECT_EQ(Host("main"), "(none)");
    RegistryStore store(m_store);
    // Imported as "x" and looked up as "X": names match without regard to case after the upgrade
    // as well.
    EXPECT_TRUE(store.FindValue(RegistryPath::Parse("HKEY_CURRENT_USER\\Other").value(), "X"));
}

} // namespace
} // namespace qorvel::host
