// A wizard call's listing of a key's children: the names as the store gave
// them, in order and each once or not, and each child found by its name in any
// case without asking the store again, whatever the names' case, their order
// (a store made with another case table) and the paths read before the listing.
#include "host/RegistryPath.h"
#include "host/StoreBackend.h"
#include "host/StoreSnapshot.h"
#include "host/ValueText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace qorvel::host {
namespace {

constexpr std::int64_t kRoot = 1;
constexpr std::int64_t kParent = 2;

// One key below the root with the children of the case, each with one value
// that tells its id; the children's ids are 10 on in the listing's order.
class ListingBackend : public StoreBackend {
public:
    explicit ListingBackend(std::vector<std::string> names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            m_children.push_back({static_cast<std::int64_t>(10 + i), std::move(names[i])});
        }
    }

    int childLookups = 0; // of the parent's children by name

    std::int64_t RootId(std::string_view) override { return kRoot; }
    void BeginRead() override {}
    void EndRead() override {}
    std::optional<StoredKey> FindChild(std::int64_t parent, std::string_view name) override {
        if (parent == kRoot) {
            return RegistryPath::Fold(name) == "K" ? std::optional(StoredKey{kParent, "K"})
                                                   : std::nullopt;
        }
        ++childLookups;
        // The one spelt so, else the first that counts as it.
        const StoredKey* match = nullptr;
        for (const auto& child : m_children) {
            if (child.name == name) {
                return child;
            }
            if (!match && RegistryPath::Fold(child.name) == RegistryPath::Fold(name)) {
                match = &child;
            }
        }
        return match ? std::optional(*match) : std::nullopt;
    }
    std::vector<StoredKey> Children(std::int64_t parent) override {
        return parent == kParent ? m_children : std::vector<StoredKey>();
    }
    std::vector<RegistryValue> KeyValues(std::int64_t key) override {
        return {TextValue("Id", std::to_string(key))};
    }
    std::optional<RegistryValue> KeyValue(std::int64_t key, std::string_view name) override {
        return RegistryPath::Fold(name) == "ID" ? std::optional(KeyValues(key).front())
                                                : std::nullopt;
    }
    std::vector<ChildWithValues> ChildValues(std::int64_t parent,
                                             const std::vector<std::string>& names,
                                             const std::vector<StoredKey>*) override {
        std::vector<ChildWithValues> rows;
        for (const auto& child : Children(parent)) {
            ChildWithValues row{child.id, child.name, {}};
            for (const auto& name : names) {
                row.values.push_back(KeyValue(child.id, name));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
    std::int64_t ChangeCount() override { return 0; }
    void BeginWrite(bool) override { Refuse(); }
    void Commit() override { Refuse(); }
    void Rollback() noexcept override {}
    std::int64_t CreateChild(std::int64_t, const std::string&) override { Refuse(); }
    void DeleteTree(std::int64_t) override { Refuse(); }
    void SetValue(std::int64_t, const RegistryValue&, bool) override { Refuse(); }
    void DeleteValue(std::int64_t, std::string_view) override { Refuse(); }
    std::int64_t Version(const std::string&) override { return 0; }
    void SetVersion(const std::string&, std::int64_t) override { Refuse(); }
    void SetChangeCount(std::int64_t) override { Refuse(); }
    void Settle() noexcept override {}
    int CommitCount() const override { return 0; }

private:
    [[noreturn]] static void Refuse() { throw std::logic_error("a listing only reads"); }

    std::vector<StoredKey> m_children;
};

const RegistryPath kKey = RegistryPath::Parse("HKEY_CURRENT_USER\\K").value();

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += name + ";";
    }
    return text;
}

TEST(SnapshotListingTest, ChildrenAreFoundByNameInAnyCaseAndStandForWhatTheirPathsFind) {
    const struct {
        const char* what;
        std::vector<std::string> names;    // as the store lists them
        std::vector<std::string> resolved; // paths read before the listing
        bool inOrder;                      // each once, in the order of the folded names
        std::vector<std::string> lookedUp; // each found after the listing
        std::string rows;                  // each child's name with the id of the key it stands for
    } cases[] = {
        {"names that are their own folded form",
         {"A1", "B_2", "C 3"},
         {},
         true,
         {"b_2", "c 3"},
         "A1=10;B_2=11;C 3=12;"},
        {"names of small letters",
         {"alpha", "Beta", "gAMMA"},
         {},
         true,
         {"ALPHA", "beta", "Gamma"},
         "alpha=10;Beta=11;gAMMA=12;"},
        {"a small letter at each place of a long name",
         {"ABCDEFGHIJKLMNOPq", "ABCDEFGHIJKLMNOPQR", "aBCDEFGHIJKLMNOPQRS"},
         {},
         true,
         {"abcdefghijklmnopq", "ABCDEFGHIJKLMNOPQr", "ABCDEFGHIJKLMNOPQRs"},
         "ABCDEFGHIJKLMNOPq=10;ABCDEFGHIJKLMNOPQR=11;aBCDEFGHIJKLMNOPQRS=12;"},
        {"one name not its own folded form, first",
         {"a", "B", "C"},
         {},
         true,
         {"A", "b", "c"},
         "a=10;B=11;C=12;"},
        {"one name not its own folded form, after others",
         {"A", "B", "c", "D"},
         {},
         true,
         {"a", "b", "C", "d"},
         "A=10;B=11;c=12;D=13;"},
        {"one name not its own folded form, last and out of order",
         {"B", "C", "a"},
         {},
         false,
         {"b", "c", "A"},
         "B=10;C=11;a=12;"},
        {"names beyond ASCII",
         {"Genève", "ZÜRICH", "Ω"},
         {},
         true,
         {"GENÈVE", "zürich", "ω"},
         "Genève=10;ZÜRICH=11;Ω=12;"},
        {"the empty listing", {}, {}, true, {}, ""},
        {"names that count as one, side by side",
         {"A", "a", "B"},
         {},
         false,
         {"a", "b"},
         "A=10;a=10;B=12;"},
        {"names out of order", {"b", "A", "C"}, {}, false, {"B", "a", "c"}, "b=10;A=11;C=12;"},
        {"names out of order that count as one",
         {"b", "A", "B", "a"},
         {},
         false,
         {"B", "A"},
         "b=10;A=11;B=10;a=11;"},
        {"a child's path read before the listing, spelt as a later name",
         {"X", "x"},
         {"x"},
         false,
         {"X"},
         "X=11;x=11;"},
        {"a child's path read before the listing",
         {"Main", "Other"},
         {"MAIN"},
         true,
         {"main", "OTHER"},
         "Main=10;Other=11;"},
        {"a path read before that finds nothing", {"Main"}, {"Absent"}, true, {"main"}, "Main=10;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListingBackend backend(c.names);
        StoreSnapshot snapshot(backend);
        for (const auto& path : c.resolved) {
            snapshot.KeyExists(kKey.Child(path));
        }
        EXPECT_EQ(Joined(snapshot.SubkeyNames(kKey)), Joined(c.names));
        const auto inOrder = snapshot.SubkeysInOrder(kKey);
        EXPECT_EQ(inOrder.has_value(), c.inOrder);
        if (inOrder) {
            std::vector<std::string> held;
            for (const auto& subkey : *inOrder) {
                held.push_back(subkey.name);
            }
            EXPECT_EQ(Joined(held), Joined(c.names));
        }
        const int lookups = backend.childLookups;
        for (const auto& name : c.lookedUp) {
            EXPECT_TRUE(snapshot.KeyExists(kKey.Child(name))) << name;
        }
        EXPECT_EQ(backend.childLookups, lookups) << "the listing finds every listed name";
        std::string rows;
        for (const auto& row : snapshot.SubkeysWithValues(kKey, {"Id"})) {
            rows += row.name + "=" + (row.values[0] ? ValueText(*row.values[0]) : "-") + ";";
        }
        EXPECT_EQ(rows, c.rows);
    }
}

// Names of every length to past two words of eight bytes, with one byte that
// keeps them from being their own folded form at each place: a small letter
// at either end of the range, or a byte of a letter beyond ASCII. Each is found
// by its folded spelling in the listing.
TEST(SnapshotListingTest, ANameIsItsOwnFoldedFormOnlyWithoutSmallLettersOrBytesBeyondAscii) {
    std::vector<std::string> names;
    for (std::size_t length = 1; length <= 17; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const std::string odd : {"a", "z", "\xC3\xA9"}) {
                std::string name(length, 'A' + static_cast<char>(length));
                name.replace(at, 1, odd);
                names.push_back(name);
            }
        }
        // Bytes next to the small letters, which are their own folded form.
        names.push_back(std::string(length, '`'));
        names.push_back(std::string(length, '{'));
        names.push_back(std::string(length, '@'));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return RegistryPath::Fold(a) < RegistryPath::Fold(b);
    });
    ListingBackend backend(names);
    StoreSnapshot snapshot(backend);
    ASSERT_TRUE(snapshot.SubkeysInOrder(kKey).has_value());
    for (const auto& name : names) {
        EXPECT_EQ(snapshot.FindKey(kKey.Child(RegistryPath::Fold(name))), name);
    }
    EXPECT_EQ(backend.childLookups, 0) << "the listing finds every listed name";
}

} // namespace
} // namespace qorvel::host
