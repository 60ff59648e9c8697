// The values read of every connection at once (list's columns, the wizard's
// Local Port allocation) give what reading them key by key gives, on every back
// end, and in a store of the earlier form (with its listing indexes or without),
// which reading commands leave as it is and the first write brings up to date.
#include "host/ChildValueColumn.h"
#include "host/ConnectionKeys.h"
#include "host/ConnectionList.h"
#include "host/KeyResolver.h"
#include "host/OldStoreForms.h"
#include "host/RegistryStore.h"
#include "host/SqliteBackend.h"
#include "host/StoreSnapshot.h"
#include "host/StoreWriter.h"
#include "host/TestStores.h"
#include "host/ValueText.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace qorvel::host {
namespace {

// Names of values the store indexes and one it does not, spelt as the wizard
// spells them and otherwise.
const std::vector<std::string> kNames = {"Device ID", "host address", "PORT NUMBER", "Local Port",
                                         "Icon",      "Full Screen",  "Missing"};

// Connections with some of the values, their names in several cases, a
// registration without settings, and the same value names elsewhere in the tree.
void Fill(RegistryStore& store) {
    auto writer = store.BeginWrite();
    const auto set = [&](const RegistryPath& key, const std::string& name,
                         const std::string& text) {
        writer->CreateKey(key);
        writer->SetValue(key, TextValue(name, text));
    };
    const RegistryPath settings = SettingsKey();
    const RegistryPath registration = RegistrationKey();
    set(settings.Child("Main"), "Device ID", "07,\"3477-FC\"");
    set(settings.Child("Main"), "Host Address", "main.example");
    set(settings.Child("Main"), "Port Number", "23");
    set(settings.Child("Main"), "Local Port", "35600");
    set(settings.Child("Main").Child("Display Setting"), "Local Port", "1");
    set(registration.Child("MAIN"), "Icon", "1");
    set(settings.Child("zürich"), "host address", "zürich.example");
    set(settings.Child("zürich"), "LOCAL PORT", "35601");
    set(settings.Child("Bare"), "Full Screen", "1");
    set(registration.Child("Printer only"), "Icon", "5");
    set(registration, "Local Port", "9");
    set(settings.Parent(), "Device ID", "17,\"3812-1\"");
    writer->Commit();
}

// Reads one value at a time, as every reader can.
std::vector<SubkeyValues> OneByOne(RegistryReader& reader, const RegistryPath& key) {
    return reader.RegistryReader::SubkeysWithValues(key, kNames);
}

std::string Show(const std::vector<SubkeyValues>& rows) {
    std::string text;
    for (const auto& row : rows) {
        text += row.name + ":";
        for (const auto& value : row.values) {
            text += value ? " " + value->name + "=" + ValueText(*value) : " -";
        }
        text += '\n';
    }
    return text;
}

std::string ShowList(const std::vector<ConnectionSummary>& connections) {
    std::string text;
    for (const auto& c : connections) {
        text += c.name + "|" + (c.printer ? "printer" : "display") + "|" + c.host + "|" + c.port +
                "|" + c.session + "|" + (c.registered ? "registered" : "-") + "\n";
    }
    return text;
}

// A filled store of the back end of the parameter.
class ListedValuesTest : public ::testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override {
        std::string whyNot;
        auto made = test::MakeTestStore(GetParam(), m_dir, whyNot);
        QORVEL_NEED_STORE(made, whyNot);
        m_store = std::move(made->store);
        m_name = made->name;
        Fill(*m_store);
    }

    qorvel::test::TempDirectory m_dir;
    std::unique_ptr<RegistryStore> m_store;
    std::string m_name;
};

INSTANTIATE_TEST_SUITE_P(Backends, ListedValuesTest,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return test::BackendName(info.param); });

TEST_P(ListedValuesTest, ReadsOfEveryChildGiveWhatReadsKeyByKeyGive) {
    RegistryStore& store = *m_store;

    for (const auto& key : {SettingsKey(), RegistrationKey()}) {
        SCOPED_TRACE(key.Text());
        const std::string expected = Show(OneByOne(store, key));
        EXPECT_EQ(Show(store.SubkeysWithValues(key, kNames)), expected);
        {
            const RegistryStore::Reading reading(store);
            EXPECT_EQ(Show(store.SubkeysWithValues(key, kNames)), expected);
        }
        // A wizard call's reads, where the value of one child is read for all,
        // also with a child's path looked up before the listing.
        StoreSnapshot snapshot(store.Backend());
        EXPECT_EQ(Show(OneByOne(snapshot, key)), expected);
        StoreSnapshot atOnce(store.Backend());
        EXPECT_EQ(Show(atOnce.SubkeysWithValues(key, kNames)), expected);
        StoreSnapshot lookedUp(store.Backend());
        EXPECT_TRUE(lookedUp.KeyExists(key.Child("MAIN")));
        EXPECT_FALSE(lookedUp.KeyExists(key.Child("Absent")));
        EXPECT_EQ(Show(lookedUp.SubkeysWithValues(key, kNames)), expected);
    }
    EXPECT_EQ(Show(store.SubkeysWithValues(SettingsKey().Child("None"), kNames)), "");
    EXPECT_EQ(ShowList(ListConnections(store)),
              "Bare|display|||TN5250 display|-\n"
              "Main|display|main.example|23|TN5250 display|registered\n"
              "Printer only|printer|||(no settings)|registered\n"
              "zürich|display|zürich.example||TN5250 display|-\n");
}

// A wizard call sees the store as it first looked: a child's values it read
// before it read one value of every child stay as it read them, when another
// process has changed them since; whether the child's path was looked up before
// the children were listed or found through the listing.
TEST_P(ListedValuesTest, AChildsValuesReadBeforeAreTheOnesTheListingGives) {
    for (const bool listedFirst : {false, true}) {
        SCOPED_TRACE(listedFirst ? "listed first" : "looked up first");
        StoreSnapshot snapshot(m_store->Backend());
        if (listedFirst) {
            EXPECT_EQ(snapshot.SubkeyNames(SettingsKey()).size(), 3u);
        }
        // All of the child's values, as the wizard reads a connection it edits.
        std::optional<RegistryValue> before;
        for (const auto& value : snapshot.Values(SettingsKey().Child("Main"))) {
            if (value.name == "Local Port") {
                before = value;
            }
        }
        ASSERT_TRUE(before);
        {
            auto other = test::OpenTestStore(m_name);
            auto writer = other->BeginWrite();
            writer->SetValue(SettingsKey().Child("Main"),
                             TextValue("Local Port", listedFirst ? "35800" : "35700"));
            writer->SetValue(SettingsKey().Child("zürich"), TextValue("LOCAL PORT", "35701"));
            writer->Commit();
        }
        const auto rows = snapshot.HeldSubkeyValues(SettingsKey(), "Local Port");
        ASSERT_TRUE(rows);
        std::string text;
        for (std::size_t i = 0; i < rows->Size(); ++i) {
            text += std::string(rows->Name(i)) + "=";
            if (const auto value = rows->Value(i)) {
                text += ValueText(
                    RegistryValue{{}, value->type, {value->data.begin(), value->data.end()}});
            }
            text += "\n";
        }
        EXPECT_EQ(text, "Bare=\nMain=" + ValueText(*before) + "\nzürich=35701\n");
    }
}

// Listings as a store made with another case table gives them: out of the
// order of the folded names, and with names that now count as one.
class OldOrderReader : public RegistryReader {
public:
    std::optional<std::string> FindKey(const RegistryPath& key) override { return key.Leaf(); }
    std::vector<std::string> SubkeyNames(const RegistryPath& key) override {
        return key == SettingsKey() ? std::vector<std::string>{"b", "A", "a"}
                                    : std::vector<std::string>{"C", "B"};
    }
    std::vector<RegistryValue> Values(const RegistryPath&) override { return {}; }
    std::optional<RegistryValue> FindValue(const RegistryPath& key,
                                           std::string_view name) override {
        if (name == "Icon" && key == RegistrationKey().Child("C")) {
            return TextValue("Icon", "5");
        }
        if (name == "Host Address" && key.Parent() == SettingsKey()) {
            return TextValue("Host Address", key.Leaf() + ".example");
        }
        return std::nullopt;
    }
};

TEST(ConnectionListTest, ListingsOutOfOrderGiveEachNameOnceInOrderSettingsFirst) {
    OldOrderReader reader;
    EXPECT_EQ(ShowList(ListConnections(reader)), "A|display|A.example||TN5250 display|-\n"
                                                 "b|display|b.example||TN5250 display|registered\n"
                                                 "C|printer|||(no settings)|registered\n");
}

TEST_P(ListedValuesTest, ChangedListedValuesAreReadAtOnceAsKeyByKey) {
    RegistryStore& store = *m_store;
    const RegistryPath settings = SettingsKey();
    const RegistryPath registration = RegistrationKey();
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const auto& key : {settings, registration}) {
            EXPECT_EQ(Show(store.SubkeysWithValues(key, kNames)), Show(OneByOne(store, key)));
            const std::vector<std::string> listed = {"LOCAL PORT", "icon"};
            EXPECT_EQ(Show(store.SubkeysWithValues(key, listed)),
                      Show(store.RegistryReader::SubkeysWithValues(key, listed)));
        }
    };
    check("filled");
    {
        auto writer = store.BeginWrite();
        writer->SetValue(settings.Child("Main"), TextValue("HOST ADDRESS", "other.example"));
        writer->SetValueRenamed(settings.Child("Main"), TextValue("local port", "35700"));
        writer->DeleteValue(settings.Child("zürich"), "Local Port");
        writer->DeleteValue(settings.Child("zürich"), "Host Address");
        writer->SetValue(settings.Child("Bare"), TextValue("Icon", "2"));
        writer->DeleteKey(registration.Child("Printer only"));
        writer->CreateKey(settings.Child("New"));
        writer->SetValue(settings.Child("New"), TextValue("Local Port", "35702"));
        writer->Commit();
    }
    check("changed");
    {
        auto writer = store.BeginWrite();
        writer->DeleteKey(settings.Child("Main"));
        writer->CreateKey(settings.Child("Main"));
        writer->SetValue(settings.Child("Main"), TextValue("Port Number", "992"));
        writer->Commit();
    }
    check("deleted and made again");
}

// The listing's scan gives the listed values too: a read of them after it gives
// what the store holds then, whoever changed it in between.
TEST(ListedValuesKeptTest, AReadAfterTheListingSeesChangesMadeSinceByAnyConnection) {
    qorvel::test::TempDirectory dir;
    const std::string path = dir / "registry.sqlite";
    RegistryStore other(path);
    Fill(other);
    SqliteBackend backend(path, 1000, false);
    const auto settings = ResolveKey(backend, SettingsKey(), nullptr);
    ASSERT_TRUE(settings);
    const auto port = [&](const std::vector<StoredKey>& children, std::size_t child) {
        ChildValueColumn column;
        EXPECT_TRUE(backend.ListedChildValue(settings->id, "Local Port", children, column));
        return column.Has(child) ? ValueText(column.Value(child)) : std::string("-");
    };
    const struct {
        const char* change;
        void (*write)(RegistryStore& other, SqliteBackend& backend, std::int64_t settings);
        std::string expected;
    } cases[] = {
        {"unchanged", [](RegistryStore&, SqliteBackend&, std::int64_t) {}, "35600"},
        {"changed by another connection",
         [](RegistryStore& other, SqliteBackend&, std::int64_t) {
             auto writer = other.BeginWrite();
             writer->SetValue(SettingsKey().Child("Main"), TextValue("Local Port", "35610"));
             writer->Commit();
         },
         "35610"},
        {"changed by this one",
         [](RegistryStore&, SqliteBackend& backend, std::int64_t settings) {
             backend.BeginWrite(false);
             const auto main = backend.FindChild(settings, "Main");
             ASSERT_TRUE(main);
             backend.SetValue(main->id, TextValue("Local Port", "35620"), false);
             backend.Commit();
         },
         "35620"},
        {"deleted by another connection",
         [](RegistryStore& other, SqliteBackend&, std::int64_t) {
             auto writer = other.BeginWrite();
             writer->DeleteValue(SettingsKey().Child("Main"), "local port");
             writer->Commit();
         },
         "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const auto children = backend.Children(settings->id);
        ASSERT_EQ(children.size(), 3u);
        ASSERT_EQ(children[1].name, "Main");
        EXPECT_EQ(port(children, 1), port(children, 1)) << "a second read gives the same";
        c.write(other, backend, settings->id);
        EXPECT_EQ(port(children, 1), c.expected);
    }
}

// Stores of the earlier forms read alike as they are, and their first write
// brings them up to date: version 2 keeps values a row each (with or without
// its listing indexes), version 3 the listed values in a table of their own
// (which its first form lacks).
TEST(ListedValuesUpgradeTest, AStoreOfAnEarlierFormReadsAlikeAndItsFirstWriteBringsItUpToDate) {
    struct Form {
        const char* what;
        int version;
        void (*convert)(const std::string& path, bool variant);
        bool variant;
    };
    const Form forms[] = {
        {"version 2 without its listing indexes", 2, test::ConvertToVersion2, false},
        {"version 2 with its listing indexes", 2, test::ConvertToVersion2, true},
        {"version 3 with its table of listed values", 3, test::ConvertToVersion3, true},
        {"version 3 without it", 3, test::ConvertToVersion3, false},
        {"version 4, without listings of keys", 4,
         [](const std::string& path, bool) { test::ConvertToVersion4(path); }, false},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        qorvel::test::TempDirectory dir;
        const std::string path = dir / "registry.sqlite";
        std::string expected;
        {
            RegistryStore store(path);
            Fill(store);
            expected = Show(store.SubkeysWithValues(SettingsKey(), kNames)) +
                       ShowList(ListConnections(store));
        }
        form.convert(path, form.variant);
        {
            RegistryStore store(path, RegistryStore::kDefaultBusyTimeoutMs,
                                RegistryStore::Access::ReadOnly);
            const RegistryStore::Reading reading(store);
            EXPECT_EQ(Show(store.SubkeysWithValues(SettingsKey(), kNames)) +
                          ShowList(ListConnections(store)),
                      expected);
        }
        EXPECT_EQ(test::SchemaVersionOf(path), form.version) << "a reading changed the store";
        {
            RegistryStore store(path);
            EXPECT_EQ(Show(store.SubkeysWithValues(SettingsKey(), kNames)) +
                          ShowList(ListConnections(store)),
                      expected);
            auto writer = store.BeginWrite();
            writer->SetValue(SettingsKey().Child("Bare"), TextValue("Port Number", "992"));
            writer->Commit();
        }
        EXPECT_EQ(test::SchemaVersionOf(path), SqliteBackend::kSchemaVersion);
        RegistryStore store(path);
        const auto rows = store.SubkeysWithValues(SettingsKey(), {"port number", "full screen"});
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].name, "Bare");
        ASSERT_TRUE(rows[0].values[0] && rows[0].values[1]);
        EXPECT_EQ(ValueText(*rows[0].values[0]), "992");
        EXPECT_EQ(ValueText(*rows[0].values[1]), "1");
        EXPECT_EQ(Show(store.SubkeysWithValues(RegistrationKey(), kNames)),
                  Show(OneByOne(store, RegistrationKey())));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT count(*), (SELECT count(*) FROM sqlite_schema WHERE name = "
                           "'listed') FROM keys WHERE listed IS NOT NULL",
                           -1, &count, nullptr);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 8)
            << "every key with a listed value has them, Bare by its new Port Number";
        EXPECT_EQ(sqlite3_column_int(count, 1), 0) << "the table of version 3 is gone";
        sqlite3_finalize(count);
        sqlite3_close(db);
    }
}

} // namespace
} // namespace qorvel::host
