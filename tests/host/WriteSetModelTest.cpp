// The pending writes of a call against a plain model of a registry tree: random
// calls of key creations and deletions and value writes and deletions, over keys
// whose names differ only in case or share a prefix, read back during the call
// and from the store after it was applied.
#include "host/HostTestUtil.h"
#include "host/RegistryStore.h"
#include "host/TestStores.h"
#include "host/WriteSet.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

namespace qorvel::host {
namespace {

// A registry in its simplest form: keys by folded path, values in a list.
class ModelRegistry {
public:
    // The root has no entry in m_keys, so it is answered for separately and exists even in an
    // empty model.
    bool Exists(const RegistryPath& key) const {
        return key.IsRoot() || m_keys.contains(key.FoldedText());
    }
    void CreateKey(const RegistryPath& key) {
        // Creating a key also creates its missing ancestors, from the top down: for A\B below the
        // root, first A, then A\B.
        for (std::size_t depth = 1; depth <= key.Names().size(); ++depth) {
            const RegistryPath path = key.Ancestor(depth);
            // try_emplace leaves an existing entry alone, so creating "a" after "A" keeps the name
            // "A" and its values.
            m_keys.try_emplace(path.FoldedText(), Key{path.Leaf(), {}});
        }
    }
    bool DeleteKey(const RegistryPath& key) {
        if (key.IsRoot() || !Exists(key)) {
            return false;
        }
        // The trailing separator limits the match to real descendants: deleting "A" takes "A\B"
        // with it but leaves its siblings "A B" and "A]".
        const std::string prefix = key.FoldedText() + '\\';
        // The whole map is searched because a subtree need not lie next to its key: a space sorts
        // before the backslash, so "A B" stands between "A" and "A\B".
        std::erase_if(m_keys, [&](const auto& entry) {
            return entry.first == key.FoldedText() || entry.first.starts_with(prefix);
        });
        return true;
    }
    // Setting a value never creates its key; a missing key refuses the write.
    bool SetValue(const RegistryPath& key, const RegistryValue& value) {
        if (!Exists(key)) {
            return false;
        }
        auto& values = ValuesOf(key);
        const auto it = Find(values, value.name);
        if (it == values.end()) {
            values.push_back(value);
        } else {
            // The name is left as first written: setting "V" over "v" changes type and data but
            // still dumps as "v".
            it->type = value.type;
            it->data = value.data;
        }
        return true;
    }
    bool DeleteValue(const RegistryPath& key, const std::string& name) {
        if (!Exists(key)) {
            return false;
        }
        auto& values = ValuesOf(key);
        const auto it = Find(values, name);
        if (it == values.end()) {
            return false;
        }
        values.erase(it);
        return true;
    }
    // Every key below root with its name and its values in name order.
    std::string Dump() const {
        std::ostringstream out;
        for (const auto& [folded, key] : m_keys) {
            out << folded << " (" << key.name << ")" << DumpValues(key.values) << '\n';
        }
        // Values of the root are kept outside m_keys, so they get a line of their own at the end.
        out << "root" << DumpValues(m_rootValues) << '\n';
        return out.str();
    }

    // Takes a copy, so sorting leaves the caller's list as it was. A value "v" of type 2 with
    // bytes 7 and 0 becomes " v=2:7.0.".
    static std::string DumpValues(std::vector<RegistryValue> values) {
        std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
            return RegistryPath::Fold(a.name) < RegistryPath::Fold(b.name);
        });
        std::string text;
        for (const auto& value : values) {
            text += " " + value.name + "=" + std::to_string(value.type) + ":";
            for (const auto byte : value.data) {
                text += std::to_string(byte) + ".";
            }
        }
        return text;
    }

private:
    struct Key {
        std::string name;
        std::vector<RegistryValue> values;
    };

    // at() throws for a key that is not there, so callers check Exists first.
    std::vector<RegistryValue>& ValuesOf(const RegistryPath& key) {
        return key.IsRoot() ? m_rootValues : m_keys.at(key.FoldedText()).values;
    }
    static std::vector<RegistryValue>::iterator Find(std::vector<RegistryValue>& values,
                                                     const std::string& name) {
        return std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) {
            return RegistryPath::Fold(v.name) == RegistryPath::Fold(name);
        });
    }

    // Holds every ancestor of each key it holds: CreateKey adds the whole chain and DeleteKey
    // removes the whole subtree.
    std::map<std::string, Key> m_keys;
    std::vector<RegistryValue> m_rootValues;
};

// What a reader holds below root, in the model's form.
void DumpReader(RegistryReader& reader, const RegistryPath& key,
                std::map<std::string, std::string>& lines) {
    // Walks the tree depth first; the map puts the lines in folded order, whatever order the
    // reader lists subkeys in.
    for (auto& name : reader.SubkeyNames(key)) {
        const RegistryPath child = key.Child(name);
        const auto stored = reader.FindKey(child);
        // Looking a key up must give the same spelling as listing it.
        EXPECT_EQ(stored, name) << child.Text();
        lines[child.FoldedText()] =
            " (" + name + ")" + ModelRegistry::DumpValues(reader.Values(child));
        DumpReader(reader, child, lines);
    }
}

// Builds the same text layout as ModelRegistry::Dump, so the two can be compared as strings.
std::string Dump(RegistryReader& reader, const RegistryPath& root) {
    std::map<std::string, std::string> lines;
    DumpReader(reader, root, lines);
    std::ostringstream out;
    for (const auto& [folded, line] : lines) {
        out << folded << line << '\n';
    }
    out << "root" << ModelRegistry::DumpValues(reader.Values(root)) << '\n';
    return out.str();
}

class WriteSetModelTest : public ::testing::TestWithParam<test::Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, WriteSetModelTest,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return test::BackendName(info.param); });

TEST_P(WriteSetModelTest, RandomCallsReadAndStoreWhatAPlainTreeHolds) {
    qorvel::test::TempDirectory dir;
    std::string whyNot;
    auto made = test::MakeTestStore(GetParam(), dir, whyNot);
    // The store is dereferenced right after this, so the check has to come first.
    QORVEL_NEED_STORE(made, whyNot);
    RegistryStore& store = *made->store;
    ModelRegistry model;
    const RegistryPath root = RegistryPath::Parse("HKEY_CURRENT_USER").value();
    // Names that differ in case, share a prefix, or sort right after the separator.
    const std::vector<std::string> keyNames = {"A", "a", "B", "A]", "A B"};
    // "v" and "V" name the same value; the empty name is a key's default value.
    const std::vector<std::string> valueNames = {"v", "V", "w", ""};
    // A fixed seed, so a failing call comes up again on the next run.
    std::mt19937 random(20261218);
    // The pool must not be empty, or size() - 1 would wrap round.
    const auto pick = [&](const auto& pool) {
        return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
    };
    // Depth 0 gives the root itself, so the operations are tried on it too.
    const auto randomKey = [&] {
        RegistryPath key = root;
        const int depth = std::uniform_int_distribution<int>(0, 3)(random);
        for (int i = 0; i < depth; ++i) {
            key = key.Child(pick(keyNames));
        }
        return key;
    };

    // Store and model carry over from call to call, so later calls start from a tree that earlier
    // ones built up.
    for (int call = 0; call < 150; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        WriteSet writes(store);
        std::string log;
        for (int step = 0; step < 12; ++step) {
            const RegistryPath key = randomKey();
            const std::string name = pick(valueNames);
            switch (std::uniform_int_distribution<int>(0, 4)(random)) {
            case 0:
                log += "create " + key.Text() + "\n";
                // The write set refuses to create the root, which the model does not check, hence
                // the condition below.
                EXPECT_EQ(writes.CreateKey(key), !key.IsRoot()) << log;
                if (!key.IsRoot()) {
                    model.CreateKey(key);
                }
                break;
            case 1:
                log += "delete " + key.Text() + "\n";
                // Both sides change their own tree as they are evaluated, once each, and must
                // agree on whether there was anything to delete.
                EXPECT_EQ(writes.DeleteKey(key), model.DeleteKey(key)) << log;
                break;
            case 2:
            case 3: {
                // Types run from 1 to 4 (step 5 gives 2). The first byte is the call's number, at
                // most 149, so a value left from an earlier call differs from a new one.
                const RegistryValue value{name,
                                          static_cast<std::uint32_t>(step % 4 + 1),
                                          {static_cast<std::uint8_t>(call), 0}};
                log += "set " + key.Text() + " '" + name + "'\n";
                EXPECT_EQ(writes.SetValue(key, value), model.SetValue(key, value)) << log;
                break;
            }
            default:
                log += "delete value " + key.Text() + " '" + name + "'\n";
                EXPECT_EQ(writes.DeleteValue(key, name), model.DeleteValue(key, name)) << log;
                break;
            }
        }
        // The model already holds the call's result here, so one text serves for the pending
        // writes and for the store after Apply.
        const std::string expected = model.Dump();
        ASSERT_EQ(Dump(writes, root), expected) << log;
        // What the call read is what the store holds once it is applied, in order too.
        const std::string duringCall = test::DumpRegistry(writes);
        store.Apply(writes);
        ASSERT_EQ(Dump(store, root), expected) << log;
        // Dump sorts keys and values, so a difference in order alone would pass the check above.
        ASSERT_EQ(test::DumpRegistry(store), duringCall) << log;
    }
}

} // namespace
} // namespace qorvel::host
