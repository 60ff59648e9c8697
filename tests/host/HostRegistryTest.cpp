// The seven registry callbacks as the wizard uses them, over a real store. Most
// cases run twice: with the setup written in the same call (still pending) and
// with the setup applied by an earlier call (read from the store).
#include "host/HostRegistry.h"
#include "host/HostTestUtil.h"
#include "host/RegistryStore.h"
#include "host/TestStores.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace qorvel::host {
namespace {

using test::Backend;
using test::BackendName;
using test::MakeTestStore;
using test::OpenTestStore;
using test::ParseKeyList;
using test::ParseValueChain;
using test::Utf16Z;

const std::string kKey = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";

// Drives the callbacks of the table the way a caller would, with plain paths and buffers. The
// callbacks take no object, so they work only while m_host lives; Begin and Commit mark out the
// calls, each with a WriteSet of its own over the same store.
class HostRegistryTest : public ::testing::Test {
protected:
    // Done here and not in a constructor, because Kind is virtual and a base constructor would not
    // reach the override of the derived fixture.
    void SetUp() override {
        std::string whyNot;
        auto made = MakeTestStore(Kind(), m_dir, whyNot);
        QORVEL_NEED_STORE(made, whyNot);
        m_name = made->name;
        m_store = std::move(made->store);
        Begin();
    }
    virtual Backend Kind() const { return Backend::Sqlite; }

    void Begin() {
        // The writes come first, since the host is built over them.
        m_writes.emplace(*m_store);
        m_host.emplace(*m_writes);
    }
    // Ends the call, applies its writes, and starts the next call.
    void Commit() {
        // The host goes before the writes it refers to, and the writes are dropped only once they
        // are applied.
        m_host.reset();
        m_store->Apply(*m_writes);
        m_writes.reset();
        Begin();
    }

    bool CreateKey(const std::string& path) { return t.pfnCreateKey(path.c_str()) != 0; }
    bool DeleteKey(const std::string& path) { return t.pfnDeleteKey(path.c_str()) != 0; }
    bool Set(const std::string& path, const std::string& text) {
        // The size passed on is in bytes and includes the terminator: "a" makes 4.
        const auto data = Utf16Z(text);
        return t.pfnSetValue(path.c_str(), 1, data.data(), static_cast<uint32_t>(data.size())) != 0;
    }
    // Creates the key above the value first, as the wizard's SetString does.
    void Write(const std::string& key, const std::string& name, const std::string& text) {
        ASSERT_TRUE(CreateKey(key));
        ASSERT_TRUE(Set(key + "\\" + name, text));
    }
    // Asks for the size with a null buffer, then for the data. A missing value gives nullopt,
    // while one of zero length gives an empty vector, so tests can tell the two apart.
    std::optional<std::vector<uint8_t>> Query(const std::string& path) {
        uint32_t type = 0;
        uint32_t size = 0;
        if (!t.pfnQueryValue(path.c_str(), &type, nullptr, &size)) {
            return std::nullopt;
        }
        std::vector<uint8_t> data(size);
        EXPECT_NE(t.pfnQueryValue(path.c_str(), &type, data.data(), &size), 0);
        EXPECT_EQ(size, data.size());
        return data;
    }
    std::optional<std::vector<std::string>> Keys(const std::string& path) {
        uint32_t size = 0;
        if (!t.pfnEnumKeys(path.c_str(), nullptr, &size)) {
            return std::nullopt;
        }
        // A key without subkeys reports zero bytes, not a lone end mark, so there is no list to
        // parse.
        if (size == 0) {
            return std::vector<std::string>();
        }
        std::vector<uint8_t> buffer(size);
        EXPECT_NE(t.pfnEnumKeys(path.c_str(), buffer.data(), &size), 0);
        return ParseKeyList(buffer);
    }
    std::optional<std::vector<std::string>> ValueNames(const std::string& path) {
        uint32_t size = 0;
        if (!t.pfnEnumValues(path.c_str(), nullptr, &size)) {
            return std::nullopt;
        }
        // Zero bytes hold no entry header, and the chain parser would count that as a failure.
        if (size == 0) {
            return std::vector<std::string>();
        }
        std::vector<uint8_t> buffer(size);
        EXPECT_NE(t.pfnEnumValues(path.c_str(), buffer.data(), &size), 0);
        return ParseValueChain(buffer);
    }

    // Members are destroyed in reverse order: the host before its writes, the writes before the
    // store, and the store before the directory it was given.
    qorvel::test::TempDirectory m_dir;
    std::string m_name;
    std::unique_ptr<RegistryStore> m_store;
    std::optional<WriteSet> m_writes;
    std::optional<HostRegistry> m_host;
    const RegistryHostTable& t = HostRegistry::Table();
};

// Runs each test with the setup still pending (false) or applied before (true),
// on each back end of the store.
class HostRegistryPhaseTest : public HostRegistryTest,
                              public ::testing::WithParamInterface<std::tuple<bool, Backend>> {
protected:
    Backend Kind() const override { return std::get<1>(GetParam()); }
    // To be called once the setup is written. When the parameter is false nothing happens, and the
    // test goes on reading its own pending writes.
    void EndSetup() {
        if (std::get<0>(GetParam())) {
            Commit();
        }
    }
};

// Two phases times two back ends make four runs of each test. The generated names start with
// "Stored" or "Pending", which tells the phase of a failing run.
INSTANTIATE_TEST_SUITE_P(Phases, HostRegistryPhaseTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Backend::Sqlite, Backend::Postgres)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Stored" : "Pending") +
                                    BackendName(std::get<1>(info.param));
                         });

TEST_P(HostRegistryPhaseTest, NamesMatchWithoutCaseAndKeepTheirFirstCase) {
    Write(kKey + "\\Main", "Host Address", "a");
    EndSetup();
    EXPECT_EQ(Query(kKey + "\\MAIN\\host address"), Utf16Z("a"));
    // Writing under another spelling must replace the data, "a" by "b", without adding a second
    // value or renaming the first.
    ASSERT_TRUE(Set(kKey + "\\main\\HOST ADDRESS", "b"));
    ASSERT_TRUE(CreateKey("hkey_local_machine\\software\\tavek\\corvane\\MAIN"));
    EXPECT_EQ(Keys(kKey), (std::vector<std::string>{"Main"}));
    EXPECT_EQ(ValueNames(kKey + "\\Main"), (std::vector<std::string>{"Host Address"}));
    EXPECT_EQ(Query(kKey + "\\Main\\Host Address"), Utf16Z("b"));
    // Checked again from the store, as applying the writes could bring in the later spelling.
    Commit();
    EXPECT_EQ(Keys(kKey), (std::vector<std::string>{"Main"}));
    EXPECT_EQ(ValueNames(kKey + "\\Main"), (std::vector<std::string>{"Host Address"}));
}

// Delta belongs between beta and gamma, so the order ignores case; by bytes it would come before
// beta. Among the values, "00" would come first if they were sorted, but it was written third and
// stays there.
TEST_P(HostRegistryPhaseTest, SubkeysComeInNameOrderAndValuesInWrittenOrder) {
    for (const char* name : {"beta", "Alpha", "gamma"}) {
        ASSERT_TRUE(CreateKey(kKey + "\\" + name));
    }
    for (const char* name : {"Port Number", "Host Address", "00"}) {
        Write(kKey + "\\beta", name, name);
    }
    EndSetup();
    // Added after the setup: in the stored runs these pending names must be merged with those read
    // from the store, the key by its name and the value at the end.
    ASSERT_TRUE(CreateKey(kKey + "\\Delta"));
    ASSERT_TRUE(Set(kKey + "\\beta\\Echo", "1"));
    EXPECT_EQ(Keys(kKey), (std::vector<std::string>{"Alpha", "beta", "Delta", "gamma"}));
    EXPECT_EQ(ValueNames(kKey + "\\beta"),
              (std::vector<std::string>{"Port Number", "Host Address", "00", "Echo"}));
}

TEST_P(HostRegistryPhaseTest, DeletingAKeyTakesItsWholeSubtreeAndNothingBeside) {
    Write(kKey + "\\Main", "Host Address", "h");
    Write(kKey + "\\Main\\Printer Setting\\Commands", "00", "c");
    // Names that share the prefix, or sort right after it, stay.
    for (const char* sibling : {"Main2", "Main Copy", "Main]", "Main^"}) {
        Write(kKey + "\\" + sibling, "Host Address", sibling);
    }
    EndSetup();
    EXPECT_TRUE(DeleteKey(kKey + "\\MAIN"));
    // Run before and after the commit, so that the pending view and the applied store must agree.
    const auto check = [&] {
        EXPECT_EQ(Keys(kKey), (std::vector<std::string>{"Main Copy", "Main2", "Main]", "Main^"}));
        EXPECT_EQ(Keys(kKey + "\\Main"), std::nullopt);
        EXPECT_EQ(ValueNames(kKey + "\\Main\\Printer Setting\\Commands"), std::nullopt);
        EXPECT_EQ(Query(kKey + "\\Main\\Printer Setting\\Commands\\00"), std::nullopt);
        EXPECT_EQ(Query(kKey + "\\Main]\\Host Address"), Utf16Z("Main]"));
    };
    check();
    Commit();
    check();
}

// In the stored runs the old "Form Feed" and "Convert Codes" are still in the store while the key
// is created again, so the pending writes must go on hiding them.
TEST_P(HostRegistryPhaseTest, AKeyCreatedAgainAfterItsDeletionStartsEmpty) {
    Write(kKey + "\\Main\\Display Setting", "Form Feed", "1");
    Write(kKey + "\\Main\\Display Setting\\Convert Codes", "00", "row");
    EndSetup();
    ASSERT_TRUE(DeleteKey(kKey + "\\Main\\Display Setting"));
    ASSERT_TRUE(CreateKey(kKey + "\\Main\\Display Setting"));
    // Creates the key once more on the way, which must succeed and leave it as it is.
    Write(kKey + "\\Main\\Display Setting", "LPD Host Address", "lpd");
    const auto check = [&] {
        EXPECT_EQ(Keys(kKey + "\\Main\\Display Setting"), std::vector<std::string>());
        EXPECT_EQ(ValueNames(kKey + "\\Main\\Display Setting"),
                  (std::vector<std::string>{"LPD Host Address"}));
        EXPECT_EQ(Query(kKey + "\\Main\\Display Setting\\Form Feed"), std::nullopt);
    };
    check();
    Commit();
    check();
}

TEST_P(HostRegistryPhaseTest, DeletingAMissingKeyFailsAndChangesNothing) {
    Write(kKey + "\\Main", "Host Address", "h");
    EndSetup();
    const std::string before = test::DumpRegistry(*m_writes);
    EXPECT_FALSE(DeleteKey(kKey + "\\Other"));
    // "Host Address" is a value of Main, not a key, so no key can lie below it.
    EXPECT_FALSE(DeleteKey(kKey + "\\Main\\Host Address\\x"));
    // The dump reads through the writes, so it would also show a change that is still pending.
    EXPECT_EQ(test::DumpRegistry(*m_writes), before);
}

TEST_F(HostRegistryTest, KeyListUsesTheTwoCallProtocol) {
    for (const char* name : {"b", "A", "cc"}) {
        ASSERT_TRUE(CreateKey(kKey + "\\" + name));
    }
    uint32_t size = 0;
    ASSERT_NE(t.pfnEnumKeys(kKey.c_str(), nullptr, &size), 0);
    EXPECT_EQ(size, (2 + 2 + 3 + 1) * 2u); // three names, each ended, then the empty string
    // Filled with 0xAA so that a byte the callback failed to write stands out.
    std::vector<uint8_t> buffer(size, 0xAA);
    ASSERT_NE(t.pfnEnumKeys(kKey.c_str(), buffer.data(), &size), 0);
    const std::vector<uint8_t> expected = {'A', 0, 0, 0, 'b', 0, 0, 0, 'c', 0, 'c', 0, 0, 0, 0, 0};
    EXPECT_EQ(buffer, expected);

    // A buffer sized before another key appeared: failure, the new size, and a
    // list that still ends inside the buffer.
    ASSERT_TRUE(CreateKey(kKey + "\\0"));
    std::vector<uint8_t> small(size, 0xAA);
    uint32_t smallSize = size;
    EXPECT_EQ(t.pfnEnumKeys(kKey.c_str(), small.data(), &smallSize), 0);
    // The new name "0" takes one unit and its terminator, 4 bytes, so 16 become 20.
    EXPECT_EQ(smallSize, size + 4);
    // "0", "A" and "b" take 12 of the 16 bytes. "cc" would need 6 more, so it is left out whole
    // and the end mark still fits.
    EXPECT_EQ(ParseKeyList(small), (std::vector<std::string>{"0", "A", "b"}));
}

// Names are stored as UTF-8 and listed as UTF-16, where these letters take one unit or, for the
// last, two. Trying each place in names of up to nine letters catches a conversion that handles
// several bytes at once and goes wrong at the edge of a group.
TEST_F(HostRegistryTest, KeyNamesOfEveryLengthListWithAnyLetterOutsideAscii) {
    // Up to past two groups of four bytes, plain or with a letter of two, three
    // or four UTF-8 bytes at each place.
    std::vector<std::string> names;
    for (std::size_t length = 1; length <= 9; ++length) {
        // When at equals length no letter is replaced, which gives the plain name.
        for (std::size_t at = 0; at <= length; ++at) {
            for (const char* other : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
                std::string name;
                for (std::size_t i = 0; i < length; ++i) {
                    name +=
                        i == at ? std::string(other) : std::string(1, static_cast<char>('a' + i));
                }
                // The plain name comes up once for each of the three letters and is kept once, so
                // each length gives 3 * length + 1 names.
                if (std::find(names.begin(), names.end(), name) == names.end()) {
                    names.push_back(name);
                    ASSERT_TRUE(CreateKey(kKey + "\\" + name)) << name;
                }
            }
        }
    }
    auto listed = Keys(kKey);
    ASSERT_TRUE(listed);
    // Both lists are sorted by bytes, since the order of the listing is not the matter here.
    std::sort(listed->begin(), listed->end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(*listed, names);
}

TEST_F(HostRegistryTest, AKeyWithoutSubkeysOrValuesReportsZeroBytes) {
    ASSERT_TRUE(CreateKey(kKey + "\\Main"));
    // Starts at 99, so a callback that succeeds without setting the size is noticed.
    uint32_t size = 99;
    EXPECT_NE(t.pfnEnumKeys((kKey + "\\Main").c_str(), nullptr, &size), 0);
    EXPECT_EQ(size, 0u);
    size = 99;
    EXPECT_NE(t.pfnEnumValues((kKey + "\\Main").c_str(), nullptr, &size), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(t.pfnEnumKeys((kKey + "\\Missing").c_str(), nullptr, &size), 0);
    EXPECT_EQ(t.pfnEnumValues((kKey + "\\Missing").c_str(), nullptr, &size), 0);
}

TEST_F(HostRegistryTest, ValueChainEntriesAreAlignedAndEndWithTheLastMark) {
    // Names of odd and even lengths, so that padding is needed between entries.
    const std::vector<std::string> names = {"a", "Host Address", "00", "Ümlaut", "xyz"};
    for (const auto& name : names) {
        Write(kKey + "\\Main", name, "v");
    }
    uint32_t size = 0;
    ASSERT_NE(t.pfnEnumValues((kKey + "\\Main").c_str(), nullptr, &size), 0);
    EXPECT_EQ(size % 4, 0u);
    std::vector<uint8_t> buffer(size);
    ASSERT_NE(t.pfnEnumValues((kKey + "\\Main").c_str(), buffer.data(), &size), 0);
    EXPECT_EQ(ParseValueChain(buffer), names);
    uint32_t first = 0;
    uint32_t second = 0;
    std::memcpy(&first, buffer.data() + 8, 4);
    // Each entry holds the offset of the next at its byte 8, counted from the start of the buffer
    // and not from the entry itself.
    std::memcpy(&second, buffer.data() + first + 8, 4);
    EXPECT_EQ(first, 16u + 4);          // the header, then "a" and its terminator
    EXPECT_EQ(second, first + 16 + 28); // 26 bytes of "Host Address", padded to 28

    // Too small for all: failure, and a chain that ends inside the buffer.
    std::vector<uint8_t> small(first + 8);
    uint32_t smallSize = static_cast<uint32_t>(small.size());
    EXPECT_EQ(t.pfnEnumValues((kKey + "\\Main").c_str(), small.data(), &smallSize), 0);
    EXPECT_EQ(smallSize, size);
    EXPECT_EQ(ParseValueChain(small), (std::vector<std::string>{"a"}));
}

TEST_F(HostRegistryTest, QueryGivesTypeAndSizeThenTheDataAndRefusesASmallBuffer) {
    // The zeros in the middle would cut the data short if it were handled as text.
    const std::vector<uint8_t> data = {1, 0, 0, 2, 3};
    ASSERT_TRUE(CreateKey(kKey + "\\Main"));
    ASSERT_NE(t.pfnSetValue((kKey + "\\Main\\Blob").c_str(), 3, data.data(), 5), 0);
    const std::string path = kKey + "\\Main\\Blob";
    uint32_t type = 0;
    uint32_t size = 0;
    ASSERT_NE(t.pfnQueryValue(path.c_str(), &type, nullptr, &size), 0);
    EXPECT_EQ(type, 3u);
    EXPECT_EQ(size, 5u);
    std::vector<uint8_t> small(4, 0xEE);
    // On the way in, size is the room in the buffer; on the way out, it is the room needed. The
    // refused call leaves the buffer untouched and sets size to 5, which the next query passes on.
    size = 4;
    EXPECT_EQ(t.pfnQueryValue(path.c_str(), &type, small.data(), &size), 0);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(small, std::vector<uint8_t>(4, 0xEE));
    std::vector<uint8_t> exact(5);
    ASSERT_NE(t.pfnQueryValue(path.c_str(), &type, exact.data(), &size), 0);
    EXPECT_EQ(exact, data);

    // Zero-length data exists and is distinct from a missing value.
    ASSERT_NE(t.pfnSetValue((kKey + "\\Main\\Empty").c_str(), 1, nullptr, 0), 0);
    EXPECT_EQ(Query(kKey + "\\Main\\Empty"), std::vector<uint8_t>());
    EXPECT_EQ(Query(kKey + "\\Main\\Missing"), std::nullopt);
    EXPECT_EQ(t.pfnQueryValue(path.c_str(), &type, nullptr, nullptr), 0);
}

TEST_F(HostRegistryTest, BadPathsFailAndChangeNothing) {
    // A root is a key, but no item to create, delete, write or read: the key
    // holding it would lie above the root.
    const auto rootData = Utf16Z("v");
    uint32_t rootSize = 0;
    EXPECT_EQ(t.pfnCreateKey("HKEY_LOCAL_MACHINE"), 0);
    EXPECT_EQ(t.pfnDeleteKey("HKEY_LOCAL_MACHINE"), 0);
    EXPECT_EQ(t.pfnSetValue("HKEY_LOCAL_MACHINE", 1, rootData.data(), 4), 0);
    EXPECT_EQ(t.pfnQueryValue("HKEY_LOCAL_MACHINE", nullptr, nullptr, &rootSize), 0);
    const std::vector<std::string> paths = {
        "",
        "HKEY_SOMEWHERE\\Software",
        "Software\\TAVEK",
        "\\HKEY_LOCAL_MACHINE\\Software",
        "HKEY_LOCAL_MACHINE\\\\Software",
        "HKEY_LOCAL_MACHINE\\Software\\",
        "HKEY_LOCAL_MACHINE\\Soft\x01ware",
        "HKEY_LOCAL_MACHINE\\Soft\xC3ware", // not UTF-8
    };
    const auto data = Utf16Z("v");
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(t.pfnCreateKey(path.c_str()), 0);
        EXPECT_EQ(t.pfnDeleteKey(path.c_str()), 0);
        EXPECT_EQ(t.pfnSetValue(path.c_str(), 1, data.data(), 4), 0);
        // A further part mends none of these paths, so the value is refused as well.
        EXPECT_EQ(t.pfnSetValue((path + "\\x").c_str(), 1, data.data(), 4), 0);
    }
    // Below an existing key, but with a bad last part.
    ASSERT_TRUE(CreateKey(kKey));
    // Starts a new call, so the count of refused writes begins at zero. The two below are the
    // value with an empty name and the null path, and the first of them is the path reported.
    Commit();
    EXPECT_EQ(t.pfnSetValue((kKey + "\\").c_str(), 1, data.data(), 4), 0);
    EXPECT_EQ(t.pfnCreateKey(nullptr), 0);
    EXPECT_TRUE(m_writes->IsEmpty());
    EXPECT_EQ(m_host->RefusedWrites(), 2);
    EXPECT_EQ(m_host->FirstRefusedPath(), kKey + "\\");
}

TEST_F(HostRegistryTest, AValueNeedsItsKeyToExist) {
    // The write fails instead of creating the missing key, which is why Write creates it first.
    EXPECT_FALSE(Set(kKey + "\\Main\\Host Address", "h"));
    EXPECT_TRUE(m_writes->IsEmpty());
    // Values may sit directly on a root key.
    EXPECT_TRUE(Set("HKEY_CURRENT_USER\\Setting", "x"));
    EXPECT_EQ(ValueNames("HKEY_CURRENT_USER"), (std::vector<std::string>{"Setting"}));
}

TEST_F(HostRegistryTest, ReadsSeeTheCallsWritesWhileTheStoreDoesNot) {
    Write(kKey + "\\Main", "Host Address", "h");
    // A second handle on the same store, which can see only what has been applied.
    const auto other = OpenTestStore(m_name);
    // Even the key above Main is absent, though the pending writes have already created it.
    EXPECT_FALSE(other->KeyExists(RegistryPath::Parse(kKey).value()));
    EXPECT_EQ(Query(kKey + "\\Main\\Host Address"), Utf16Z("h"));
    Commit();
    EXPECT_TRUE(other->KeyExists(RegistryPath::Parse(kKey + "\\Main").value()));
}

TEST_F(HostRegistryTest, CallbacksFailWhenNoCallIsRunning) {
    // Only the host ends; the writes stay so that the test can see that nothing got into them. The
    // table is still there to call, and its callbacks must report failure.
    m_host.reset();
    uint32_t size = 0;
    EXPECT_EQ(t.pfnCreateKey((kKey + "\\Main").c_str()), 0);
    EXPECT_EQ(t.pfnEnumKeys("HKEY_LOCAL_MACHINE", nullptr, &size), 0);
    EXPECT_TRUE(m_writes->IsEmpty());
    t.pfnReserved(); // callable, does nothing
}

} // namespace
} // namespace qorvel::host
