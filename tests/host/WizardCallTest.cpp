// One wizard call: its writes reach the store in one transaction when it returns,
// and not at all when it ends with an exception.
#include "host/WizardCall.h"
#include "host/HostTestUtil.h"
#include "host/ValueText.h"
#include "host/WriteSet.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace qorvel::host {
namespace {

const std::string kKey = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvane";

void SetString(const RegistryHostTable* t, const std::string& key, const std::string& name,
               const std::string& text) {
    t->pfnCreateKey(key.c_str());
    const auto data = test::Utf16Z(text);
    t->pfnSetValue((key + "\\" + name).c_str(), 1, data.data(), static_cast<uint32_t>(data.size()));
}

// What a save does: delete the setting keys, write many values, read some back.
int32_t Save(const RegistryHostTable* t) {
    t->pfnDeleteKey((kKey + "\\Main\\Display Setting").c_str());
    for (int i = 0; i < 60; ++i) {
        SetString(t, kKey + "\\Main\\Display Setting", "v" + std::to_string(i), "x");
    }
    uint32_t size = 0;
    t->pfnEnumKeys(kKey.c_str(), nullptr, &size);
    return 0;
}

// The connections the host lists under the settings key, through the table.
std::vector<std::string> ListedNames(const RegistryHostTable* t) {
    uint32_t size = 0;
    t->pfnEnumKeys(kKey.c_str(), nullptr, &size);
    std::vector<uint8_t> buffer(size);
    t->pfnEnumKeys(kKey.c_str(), buffer.data(), &size);
    return test::ParseKeyList(buffer);
}

// A text value read through the table (ASCII), or "(none)".
std::string ValueThroughTable(const RegistryHostTable* t, const std::string& item) {
    uint32_t type = 0;
    uint32_t size = 0;
    if (!t->pfnQueryValue(item.c_str(), &type, nullptr, &size)) {
        return "(none)";
    }
    std::vector<uint8_t> data(size);
    t->pfnQueryValue(item.c_str(), &type, data.data(), &size);
    std::string result;
    for (std::size_t i = 0; i + 1 < data.size() && data[i] != 0; i += 2) {
        result += static_cast<char>(data[i]);
    }
    return result;
}

class WizardCallTest : public ::testing::Test {
protected:
    qorvel::test::TempDirectory m_dir;
    RegistryStore m_store{m_dir / "r.sqlite"};
};

TEST_F(WizardCallTest, ACallMakesAtMostOneWriteTransaction) {
    struct Case {
        const char* name;
        WizardEntry entry;
        int commits;
    };
    const std::vector<Case> cases = {
        {"save", [](const char*, const RegistryHostTable* t) { return Save(t); }, 1},
        {"save again over the stored one",
         [](const char*, const RegistryHostTable* t) { return Save(t); }, 1},
        {"reads and deletions of missing keys only",
         [](const char*, const RegistryHostTable* t) {
             t->pfnDeleteKey((kKey + "\\Nobody").c_str());
             uint32_t size = 0;
             t->pfnEnumKeys(kKey.c_str(), nullptr, &size);
             return 1;
         },
         0},
        {"delete",
         [](const char*, const RegistryHostTable* t) {
             return t->pfnDeleteKey((kKey + "\\Main").c_str()) ? 0 : 1;
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = m_store.CommitCount();
        const auto outcome = RunWizardCall(m_store, "", c.entry);
        EXPECT_EQ(outcome.status, WizardOutcome::Status::Applied);
        EXPECT_EQ(m_store.CommitCount() - before, c.commits);
    }
}

TEST_F(WizardCallTest, PassesTheLineAndTheResultThrough) {
    std::string seen;
    const auto outcome =
        RunWizardCall(m_store, "/e\"Main\"", [&](const char* line, const RegistryHostTable* t) {
            seen = line;
            return t ? 7 : 0;
        });
    EXPECT_EQ(seen, "/e\"Main\"");
    EXPECT_EQ(outcome.result, 7);
}

TEST_F(WizardCallTest, AnExceptionOutOfTheCallAppliesNothing) {
    ASSERT_EQ(
        RunWizardCall(m_store, "", [](const char*, const RegistryHostTable* t) { return Save(t); })
            .status,
        WizardOutcome::Status::Applied);
    const std::string before = test::DumpRegistry(m_store);
    const auto outcome =
        RunWizardCall(m_store, "", [](const char*, const RegistryHostTable* t) -> int32_t {
            t->pfnDeleteKey((kKey + "\\Main").c_str());
            SetString(t, kKey + "\\Other", "Host Address", "h");
            throw std::runtime_error("Failed to get data for 'Host Address'");
        });
    EXPECT_EQ(outcome.status, WizardOutcome::Status::Failed);
    EXPECT_EQ(test::DumpRegistry(m_store), before);
}

TEST_F(WizardCallTest, CountsTheWritesTheStoreRefused) {
    const auto outcome = RunWizardCall(m_store, "", [](const char*, const RegistryHostTable* t) {
        SetString(t, kKey + "\\Bad\\", "Host Address", "h");
        SetString(t, kKey + "\\Good", "Host Address", "h");
        return 0;
    });
    EXPECT_EQ(outcome.status, WizardOutcome::Status::Applied);
    EXPECT_EQ(outcome.refusedWrites, 2);
    EXPECT_EQ(outcome.firstRefusedPath, kKey + "\\Bad\\");
    EXPECT_TRUE(m_store.KeyExists(RegistryPath::Parse(kKey + "\\Good").value()));
}

// The call's reads come from what it saw first: the Local Port of every listed
// connection (read for all of them at once), and the values of one read later.
TEST_F(WizardCallTest, ReadsOfEveryConnectionGiveWhatTheStoreHolds) {
    const auto made = RunWizardCall(m_store, "", [](const char*, const RegistryHostTable* t) {
        SetString(t, kKey + "\\A", "Local Port", "35600");
        SetString(t, kKey + "\\B", "Host Address", "b");
        SetString(t, kKey + "\\C", "LOCAL PORT", "35602");
        SetString(t, kKey + "\\C", "Host Address", "c");
        return 0;
    });
    ASSERT_EQ(made.status, WizardOutcome::Status::Applied);
    std::string seen;
    RunWizardCall(m_store, "", [&](const char*, const RegistryHostTable* t) {
        for (const auto& name : ListedNames(t)) {
            seen += name + "=" + ValueThroughTable(t, kKey + "\\" + name + "\\Local Port") + " ";
        }
        seen += ValueThroughTable(t, kKey + "\\c\\host address");
        return 1;
    });
    EXPECT_EQ(seen, "A=35600 B=(none) C=35602 c");
}

// The path of a key or value given from the settings key unless it names a root.
std::string FullPath(const char* path) {
    return std::string(path).rfind("HKEY", 0) == 0 ? std::string(path) : kKey + "\\" + path;
}

// A size query and a data query, as the wizard makes them (the size asked once
// or twice), after a listing of a key when one is given.
struct Query {
    const char* sized;
    const char* read = nullptr; // nullptr: the path of the size query
    int sizeQueries = 1;
    const char* listed = nullptr;
};

std::string Answers(const RegistryHostTable* t, const Query& query) {
    const std::string sized = FullPath(query.sized);
    const std::string read = FullPath(query.read ? query.read : query.sized);
    std::string result;
    uint32_t type = 0;
    uint32_t size = 0;
    for (int i = 0; i < query.sizeQueries; ++i) {
        size = 0;
        result += t->pfnQueryValue(sized.c_str(), &type, nullptr, &size)
                      ? "size " + std::to_string(size) + " "
                      : "no size ";
    }
    std::vector<uint8_t> data(64, 0xEE);
    uint32_t bytes = static_cast<uint32_t>(data.size());
    if (!t->pfnQueryValue(read.c_str(), &type, data.data(), &bytes)) {
        return result + "no data";
    }
    result += "type " + std::to_string(type) + " ";
    for (std::size_t i = 0; i + 1 < bytes && data[i] != 0; i += 2) {
        result += static_cast<char>(data[i]);
    }
    return result;
}

// Reads of listed connections' values in the order listed, out of it, and spelt
// otherwise, of two names and two listed keys by turns, and a data query of
// another path than its size query: each gives in one call what it gives in a
// call of its own, where nothing was listed or read before.
TEST_F(WizardCallTest, ReadsOfListedConnectionsInAnyOrderGiveWhatEachGivesAlone) {
    // As long as the settings key's path.
    const char* const other = "HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Another";
    const auto made = RunWizardCall(m_store, "", [&](const char*, const RegistryHostTable* t) {
        SetString(t, kKey + "\\A", "Local Port", "35600");
        SetString(t, kKey + "\\A", "Icon", "1");
        SetString(t, kKey + "\\AB", "Local Port", "35601");
        SetString(t, kKey + "\\B", "Local Port", "35602");
        SetString(t, kKey + "\\B", "Icon", "2");
        SetString(t, kKey + "\\BA", "Host Address", "ba");
        SetString(t, kKey + "\\C", "LOCAL PORT", "35604");
        SetString(t, kKey + "\\C", "Icon", "4");
        for (const char* name : {"A", "AB", "B", "C"}) {
            SetString(t, kKey + "\\" + name, "Keys", std::string("k") + name);
            SetString(t, kKey + "\\" + name, "Printer", std::string("p") + name);
        }
        SetString(t, kKey, "Local Port", "9");
        SetString(t, kKey + "\\A\\Local Port", "x", "deeper");
        SetString(t, std::string(other) + "\\A", "Session", "5");
        SetString(t, std::string(other) + "\\B", "Session", "6");
        return 0;
    });
    ASSERT_EQ(made.status, WizardOutcome::Status::Applied);
    // Each after the one listed before it, where the next listed is looked for
    // first, unless said otherwise.
    const std::vector<Query> queries = {
        {"A\\Local Port", nullptr, 1, kKey.c_str()},
        {"AB\\Local Pork"}, // as long as the next one's path
        {"AB\\Local Port"},
        {"HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Corvanx\\B\\Local Port"},
        {"C\\Local Port", "B\\Local Port"}, // as long as the next one's, its data
        {"B\\Local Port"},
        {"BA\\Local Port"},
        {"C\\Local Port"},
        {"C\\Local Port"},                   // again, after the last
        {"A\\Local Port"},                   // back to the first
        {"AB\\Local Port", "A\\Local Port"}, // the data of the one before
        {"ab\\Local Port"},
        {"AB\\local port"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\TAVEK\\Corvane\\B\\Local Port"},
        {"A\\Icon"}, // another name: the two by turns
        {"AB\\Local Port"},
        {"AB\\Icon"},
        {"B\\Local Port"},
        {"B\\Icon"},
        {"C\\Local Port", "A\\Local Port"}, // data of another path
        {"C\\Icon", nullptr, 2},
        {"A\\Local Port", "AB\\Local Port"},
        {"A\\Local Port\\x"},
        {"A\\Local Por"},
        {"A\\Local Portx"},
        {"Local Port"},
        {"D\\Local Port"},
        {"C\\Local Port", nullptr, 0}, // data without its size
        // Another listed key, its values of another name read by turns with
        // those of the first.
        {"HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Another\\A\\Session", nullptr, 1, other},
        {"B\\Session"},
        {"HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Another\\B\\Session"},
        {"A\\Local Port"},
        {"AB\\Local Port"},
        // A third name as long as the second, read by turns with it where the
        // subkeys asked for are as long as each other.
        {"BA\\Icon", nullptr, 1, kKey.c_str()},
        {"AB\\Keys"},
        {"B\\Keys"},
        {"C\\Keys"},
        {"C\\Icon"},
        // The other key's name after a subkey of one length, then a name as
        // long of the first key's, whose next subkey is as long.
        {"HKEY_LOCAL_MACHINE\\Software\\TAVEK\\Another\\A\\Session"},
        {"A\\Printer"},
        {"AB\\Printer"},
        {"B\\Session"},
        {"B\\Printer"},
    };
    std::vector<std::string> together;
    RunWizardCall(m_store, "", [&](const char*, const RegistryHostTable* t) {
        for (const auto& query : queries) {
            if (query.listed) {
                uint32_t size = 0;
                EXPECT_TRUE(t->pfnEnumKeys(FullPath(query.listed).c_str(), nullptr, &size));
                std::vector<uint8_t> buffer(size);
                t->pfnEnumKeys(FullPath(query.listed).c_str(), buffer.data(), &size);
            }
            together.push_back(Answers(t, query));
        }
        return 1;
    });
    ASSERT_EQ(together.size(), queries.size());
    EXPECT_EQ(together[0], "size 12 type 1 35600");
    EXPECT_EQ(together[7], "size 12 type 1 35604");
    for (std::size_t i = 0; i < queries.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + ": " + queries[i].sized + " / " +
                     (queries[i].read ? queries[i].read : "the same"));
        std::string alone;
        RunWizardCall(m_store, "", [&](const char*, const RegistryHostTable* t) {
            alone = Answers(t, queries[i]);
            return 1;
        });
        EXPECT_EQ(together[i], alone);
    }
}

// A connection's Local Port, or 0.
int PortIn(RegistryStore& store, const std::string& name) {
    const auto value =
        store.FindValue(RegistryPath::Parse(kKey + "\\" + name).value(), "Local Port");
    return value ? std::stoi(ValueText(*value)) : 0;
}

// Reads every connection's Local Port the way the wizard's allocation does.
void ReadEveryPort(const RegistryHostTable* t) {
    for (const auto& name : ListedNames(t)) {
        const std::string item = kKey + "\\" + name + "\\Local Port";
        uint32_t type = 0;
        uint32_t bytes = 0;
        if (t->pfnQueryValue(item.c_str(), &type, nullptr, &bytes)) {
            std::vector<uint8_t> data(bytes);
            t->pfnQueryValue(item.c_str(), &type, data.data(), &bytes);
        }
    }
}

// Writes each connection's Local Port in one call; the call's status.
WizardOutcome::Status WritePorts(RegistryStore& store,
                                 const std::vector<std::pair<std::string, std::string>>& ports) {
    return RunWizardCall(store, "",
                         [&](const char*, const RegistryHostTable* t) {
                             for (const auto& [name, port] : ports) {
                                 SetString(t, kKey + "\\" + name, "Local Port", port);
                             }
                             return 0;
                         })
        .status;
}

// What a call reads once for every connection (the listing, a value of each)
// gives way to what it writes afterwards.
TEST_F(WizardCallTest, ReadsKeptForEveryConnectionGiveWayToTheCallsWrites) {
    ASSERT_EQ(WritePorts(m_store, {{"A", "35600"}, {"B", "35601"}}),
              WizardOutcome::Status::Applied);
    const auto names = [](const RegistryHostTable* t) {
        std::string list;
        for (const auto& name : ListedNames(t)) {
            list += name + " ";
        }
        return list;
    };
    std::string seen;
    RunWizardCall(m_store, "", [&](const char*, const RegistryHostTable* t) {
        seen += names(t) + ValueThroughTable(t, kKey + "\\A\\Local Port") + " ";
        SetString(t, kKey + "\\B", "Local Port", "40000");
        seen += ValueThroughTable(t, kKey + "\\B\\Local Port") + " ";
        t->pfnCreateKey((kKey + "\\C").c_str());
        seen += names(t) + ValueThroughTable(t, kKey + "\\C\\Local Port") + " ";
        SetString(t, kKey + "\\C", "Local Port", "40001");
        seen += ValueThroughTable(t, kKey + "\\C\\Local Port") + " ";
        t->pfnDeleteKey((kKey + "\\A").c_str());
        seen += names(t) + ValueThroughTable(t, kKey + "\\A\\Local Port");
        return 1;
    });
    EXPECT_EQ(seen, "A B 35600 40000 A B C (none) 40001 B C (none)");
}

// A port that another connection holds when the call is applied moves to the
// lowest free one, whether the call's own reads of every port still hold (no
// connection changed since it began) or the ports are read again.
TEST_F(WizardCallTest, APortThatAnotherConnectionHoldsMovesToTheLowestFreeOne) {
    struct Case {
        const char* what;
        bool readsEveryPort;
        bool otherSavesMeanwhile; // Other takes 35602 during the call
        bool deletesA;
        int expected; // the new connection's port
    };
    const Case cases[] = {
        {"ports read, nothing changed", true, false, false, 35602},
        {"ports read, the holder deleted by the call", true, false, true, 35600},
        {"ports read, another saved meanwhile", true, true, false, 35603},
        {"ports not read", false, false, false, 35602},
        {"ports not read, another saved meanwhile", false, true, false, 35603},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qorvel::test::TempDirectory dir;
        RegistryStore store(dir / "r.sqlite");
        ASSERT_EQ(WritePorts(store, {{"A", "35600"}, {"B", "35601"}}),
                  WizardOutcome::Status::Applied);
        const auto outcome = RunWizardCall(store, "", [&](const char*, const RegistryHostTable* t) {
            if (c.readsEveryPort) {
                ReadEveryPort(t);
            }
            if (c.otherSavesMeanwhile) {
                RegistryStore other(dir / "r.sqlite");
                WriteSet writes(other);
                const auto key = RegistryPath::Parse(kKey + "\\Other").value();
                writes.CreateKey(key);
                writes.SetValue(key, TextValue("Local Port", "35602"));
                other.Apply(writes);
            }
            if (c.deletesA) {
                t->pfnDeleteKey((kKey + "\\A").c_str());
            }
            SetString(t, kKey + "\\New", "Local Port", "35600");
            return 0;
        });
        ASSERT_EQ(outcome.status, WizardOutcome::Status::Applied);
        EXPECT_EQ(PortIn(store, "New"), c.expected);
        EXPECT_EQ(outcome.portsMoved, c.expected == 35600 ? std::vector<std::string>{}
                                                          : std::vector<std::string>{"New"});
        EXPECT_EQ(PortIn(store, "B"), 35601);
    }
}

// Ports as decimal text in any form strtol reads whole count as taken; text
// that is no whole number holds no port.
TEST_F(WizardCallTest, PortsWrittenInOtherFormsCountAsTaken) {
    ASSERT_EQ(WritePorts(m_store, {{"A", "+35600"},
                                   {"B", "035601"},
                                   {"C", " 35602"},
                                   {"D", "35603x"},
                                   {"E", "0000000035604"}}),
              WizardOutcome::Status::Applied);
    for (const bool readsEveryPort : {true, false}) {
        SCOPED_TRACE(readsEveryPort);
        const auto outcome =
            RunWizardCall(m_store, "", [&](const char*, const RegistryHostTable* t) {
                if (readsEveryPort) {
                    ReadEveryPort(t);
                }
                SetString(t, kKey + "\\New", "Local Port", "35600");
                return 0;
            });
        ASSERT_EQ(outcome.status, WizardOutcome::Status::Applied);
        EXPECT_EQ(PortIn(m_store, "New"), 35603);
        EXPECT_EQ(outcome.portsMoved, std::vector<std::string>{"New"});
    }
}

// A port that starts with a digit from 1 to 9 is taken only by text that is
// its own digits: nothing before, after or in between.
TEST_F(WizardCallTest, APortIsTakenOnlyByTextThatReadsAsThatPort) {
    const struct {
        const char* held;
        bool taken;
    } cases[] = {{"35600", true},   {"356000", false},       {"3560", false},
                 {"35600x", false}, {"35600 ", false},       {"3560\xC3\xBC", false},
                 {"35601", false},  {"35600\xC3\xBC", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        qorvel::test::TempDirectory dir;
        RegistryStore store(dir / "r.sqlite");
        ASSERT_EQ(WritePorts(store, {{"A", c.held}}), WizardOutcome::Status::Applied);
        const auto outcome = RunWizardCall(store, "", [&](const char*, const RegistryHostTable* t) {
            ReadEveryPort(t);
            SetString(t, kKey + "\\New", "Local Port", "35600");
            return 0;
        });
        ASSERT_EQ(outcome.status, WizardOutcome::Status::Applied);
        EXPECT_EQ(PortIn(store, "New"), c.taken ? 35601 : 35600);
        EXPECT_EQ(outcome.portsMoved,
                  c.taken ? std::vector<std::string>{"New"} : std::vector<std::string>{});
    }
}

} // namespace
} // namespace qorvel::host
