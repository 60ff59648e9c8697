#include "host/RegistryStore.h"

#include "host/ConnectionKeys.h"
#include "host/KeyResolver.h"
#include "host/SqliteBackend.h"
#include "host/StoreSnapshot.h"
#include "host/StoreWriter.h"
#include "host/ValueText.h"
#include "host/WriteSet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace qorvel::host {

namespace {

constexpr int kFirstLocalPort = 35600;
constexpr int kHighestPort = 65535;
const char* const kLocalPort = "Local Port";

// A stored Local Port as the wizard reads it: decimal text with leading blanks
// and a sign, nothing after the digits; 0 when it is no port from 1 to 65535.
int PortOf(const char* text) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (*end != '\0') {
        return 0;
    }
    return number >= 1 && number <= kHighestPort ? static_cast<int>(number) : 0;
}

int PortOf(const RegistryValueView& value) {
    // Short ASCII text, as a port is, is read in place; any other as ValueText
    // reads it.
    // Plain digits, as nearly every port is, are counted up on the way.
    char text[32];
    std::size_t length = 0;
    long number = 0;
    bool digits = true;
    const auto& data = value.data;
    for (std::size_t at = 0; at + 1 < data.size(); at += 2) {
        if (data[at + 1] != 0 || data[at] >= 0x80 || length + 1 == sizeof text) {
            const RegistryValue whole{{}, value.type, {data.begin(), data.end()}};
            return PortOf(ValueText(whole).c_str());
        }
        if (data[at] == 0) {
            break;
        }
        text[length++] = static_cast<char>(data[at]);
        digits = digits && data[at] >= '0' && data[at] <= '9' && length <= 9;
        if (digits) {
            number = number * 10 + (data[at] - '0');
        }
    }
    if (digits && length > 0 && length <= 9) {
        return number >= 1 && number <= kHighestPort ? static_cast<int>(number) : 0;
    }
    text[length] = '\0';
    return PortOf(text);
}

int PortOf(const RegistryValue& value) {
    return PortOf(RegistryValueView::Of(value));
}

// Whether a stored Local Port is one port (1 to 65535): PortOf(value) == port,
// told from the bytes alone for text that starts with a digit 1 to 9, as
// nearly every port does: strtol then reads nothing but digits, so the text is
// the port's own decimal digits or no port at all.
class PortMatch {
public:
    explicit PortMatch(int port) : m_port(port) {
        for (const char digit : std::to_string(port)) {
            m_digits[m_size++] = static_cast<std::uint8_t>(digit);
            m_digits[m_size++] = 0;
        }
    }

    bool operator()(const RegistryValueView& value) const {
        const auto& data = value.data;
        if (data.size() < 2 || data[0] < '1' || data[0] > '9' || data[1] != 0) {
            return PortOf(value) == m_port;
        }
        // The digits, then the end of the data, an odd last byte or a NUL unit.
        return data.size() >= m_size && std::memcmp(data.data(), m_digits, m_size) == 0 &&
               (data.size() < m_size + 2 || (data[m_size] == 0 && data[m_size + 1] == 0));
    }

private:
    int m_port;
    std::uint8_t m_digits[10] = {};
    std::size_t m_size = 0;
};

int PortOf(const std::optional<RegistryValue>& value) {
    return value ? PortOf(*value) : 0;
}

// The registry paths of the keys in a write set, in its order (parents first).
std::vector<std::pair<RegistryPath, const WriteSet::PendingKey*>>
PendingPaths(const WriteSet& set) {
    std::vector<std::pair<RegistryPath, const WriteSet::PendingKey*>> result;
    std::map<std::string, RegistryPath> paths;
    for (const auto& [folded, key] : set.Keys()) {
        const auto slash = folded.rfind('\\');
        std::optional<RegistryPath> path;
        if (slash == std::string::npos) {
            path = RegistryPath::Parse(key.name);
        } else if (const auto parent = paths.find(folded.substr(0, slash)); parent != paths.end()) {
            path = parent->second.Child(key.name);
        } else if (folded.find('\\') == slash) {
            // A key right below a root, whose entry the set has only for root values.
            if (auto root = RegistryPath::Parse(folded.substr(0, slash))) {
                path = root->Child(key.name);
            }
        }
        if (path) {
            paths.emplace(folded, *path);
            result.emplace_back(std::move(*path), &key);
        }
    }
    return result;
}

} // namespace

RegistryStore::RegistryStore(const std::string& path, int busyTimeoutMs, Access access)
    : m_path(path),
      m_backend(std::make_unique<SqliteBackend>(path, busyTimeoutMs, access == Access::ReadOnly)) {}

RegistryStore::RegistryStore(std::string name, std::unique_ptr<StoreBackend> backend)
    : m_path(std::move(name)), m_backend(std::move(backend)) {}

RegistryStore::~RegistryStore() = default;

int RegistryStore::CommitCount() const {
    return m_backend->CommitCount();
}

RegistryStore::Reading::Reading(RegistryStore& store) : m_store(store) {
    m_store.m_backend->BeginRead();
    // A walk over the whole store reads each key's values once: they are not kept.
    m_store.m_reading = std::make_unique<StoreSnapshot>(*m_store.m_backend, false);
}

RegistryStore::Reading::~Reading() {
    m_store.m_reading.reset();
    m_store.m_backend->EndRead();
}

std::optional<StoredKey> RegistryStore::Resolve(const RegistryPath& key) {
    return ResolveKey(*m_backend, key, nullptr);
}

namespace {

// One state of the store for a read of several statements.
template <typename Body> auto ReadOnce(StoreBackend& backend, bool inside, Body body) {
    if (inside) {
        return body();
    }
    backend.BeginRead();
    try {
        auto result = body();
        backend.EndRead();
        return result;
    } catch (...) {
        backend.EndRead();
        throw;
    }
}

} // namespace

std::optional<std::string> RegistryStore::FindKey(const RegistryPath& key) {
    if (m_reading) {
        return m_reading->FindKey(key);
    }
    return ReadOnce(*m_backend, m_reading != nullptr, [&]() -> std::optional<std::string> {
        const auto stored = Resolve(key);
        return stored ? std::optional(stored->name) : std::nullopt;
    });
}

std::vector<std::string> RegistryStore::SubkeyNames(const RegistryPath& key) {
    if (m_reading) {
        return m_reading->SubkeyNames(key);
    }
    return ReadOnce(*m_backend, m_reading != nullptr, [&] {
        std::vector<std::string> names;
        if (const auto stored = Resolve(key)) {
            for (auto& child : m_backend->Children(stored->id)) {
                names.push_back(std::move(child.name));
            }
        }
        return names;
    });
}

std::vector<RegistryValue> RegistryStore::Values(const RegistryPath& key) {
    if (m_reading) {
        return m_reading->Values(key);
    }
    return ReadOnce(*m_backend, m_reading != nullptr, [&] {
        const auto stored = Resolve(key);
        return stored ? m_backend->KeyValues(stored->id) : std::vector<RegistryValue>();
    });
}

std::optional<RegistryValue> RegistryStore::FindValue(const RegistryPath& key,
                                                      std::string_view name) {
    if (m_reading) {
        return m_reading->FindValue(key, name);
    }
    return ReadOnce(*m_backend, m_reading != nullptr, [&] {
        const auto stored = Resolve(key);
        return stored ? m_backend->KeyValue(stored->id, name) : std::nullopt;
    });
}

std::vector<SubkeyValues> RegistryStore::SubkeysWithValues(const RegistryPath& key,
                                                           const std::vector<std::string>& names) {
    // Straight from the back end, none of it kept: one listing of the children
    // and one read a name.
    return ReadOnce(*m_backend, m_reading != nullptr, [&] {
        std::vector<SubkeyValues> result;
        if (const auto stored = Resolve(key)) {
            auto children = m_backend->ChildValues(stored->id, names, nullptr);
            result.reserve(children.size());
            for (auto& child : children) {
                result.push_back(SubkeyValues{std::move(child.child), std::move(child.values)});
            }
        }
        return result;
    });
}

void RegistryStore::ForEachKey(
    const RegistryPath& top,
    const std::function<void(const RegistryPath& key, std::span<const std::uint8_t> blob)>& visit) {
    ReadOnce(*m_backend, m_reading != nullptr, [&] {
        const auto stored = Resolve(top);
        if (!stored) {
            return 0;
        }
        // One buffer for every key's values.
        std::vector<std::uint8_t> blob;
        m_backend->KeyBlob(stored->id, blob);
        visit(top, blob);
        RegistryPath path = top;
        std::size_t depth = 0;
        for (auto& key : m_backend->Subtree(stored->id)) {
            for (; depth >= key.depth; --depth) {
                path.Pop();
            }
            path.Push(std::move(key.name));
            depth = key.depth;
            m_backend->KeyBlob(key.id, blob);
            visit(path, blob);
        }
        return 0;
    });
}

std::int64_t RegistryStore::ChangeCount() {
    return ReadOnce(*m_backend, m_reading != nullptr, [&] { return m_backend->ChangeCount(); });
}

std::unique_ptr<StoreWriter> RegistryStore::BeginWrite() {
    return std::make_unique<StoreWriter>(*m_backend, false);
}

RegistryStore::ApplyResult RegistryStore::Apply(const WriteSet& changes,
                                                std::optional<std::int64_t> since,
                                                const StoreSnapshot* seen) {
    ApplyResult result;
    if (changes.IsEmpty()) {
        return result;
    }
    const auto pending = PendingPaths(changes);
    StoreWriter writer(*m_backend, changes.Keys().empty());

    // The connections this set writes or deletes, and whether it deletes all.
    std::map<std::string, std::string> touched;
    bool allDeleted = false;
    const RegistryPath settings = SettingsKey();
    for (const auto& [folded, path] : changes.DeletedTrees()) {
        if (auto connection = StoreWriter::ConnectionOf(path)) {
            touched.insert(std::move(*connection));
        }
        allDeleted = allDeleted || settings.IsWithin(path);
    }
    for (const auto& [path, key] : pending) {
        if (auto connection = StoreWriter::ConnectionOf(path)) {
            touched.insert(std::move(*connection));
        }
    }

    // Whatever another process did to a connection of this set after the call
    // began wins; this call then applies nothing.
    if (since) {
        for (const auto& [folded, name] : touched) {
            if (m_backend->Version(folded) > *since) {
                result.conflict = name;
                return result;
            }
        }
    }

    // The Local Ports this set writes, with what the store held before.
    struct PortWrite {
        RegistryPath key;
        std::string folded;
        bool existed;
        int before;
    };
    std::vector<PortWrite> ports;
    for (const auto& [path, key] : pending) {
        if (path.Names().size() != settings.Names().size() + 1 || !path.IsWithin(settings)) {
            continue;
        }
        for (const auto& value : key->values) {
            if (!value.deleted && value.folded == RegistryPath::Fold(kLocalPort)) {
                const bool existed = writer.KeyExists(path);
                ports.push_back(
                    PortWrite{path, RegistryPath::Fold(path.Leaf()), existed,
                              existed ? PortOf(writer.FindValue(path, kLocalPort)) : 0});
            }
        }
    }

    for (const auto& [folded, path] : changes.DeletedTrees()) {
        writer.DeleteKey(path);
    }
    for (const auto& [path, key] : pending) {
        if (!path.IsRoot()) {
            writer.CreateKey(path);
        }
        for (const auto& value : key->values) {
            if (value.deleted) {
                writer.DeleteValue(path, value.value.name);
            } else {
                writer.SetValueRenamed(path, value.value);
            }
        }
    }

    // No two connections share a Local Port that a call chose: one that another
    // connection took meanwhile is replaced by the lowest free one.
    if (!ports.empty()) {
        // When no connection changed since the call began, the others' ports are
        // the ones the call read of every connection, but for those this set
        // wrote or deleted; else they are read again.
        const bool unchanged =
            seen && since && *since > 0 && !allDeleted && m_backend->ChangeCount() == *since;
        const auto seenPorts =
            unchanged ? seen->ChildValuesRead(settings, kLocalPort) : std::nullopt;
        const auto settingsKey = ResolveKey(*m_backend, settings, nullptr);
        // Every connection with settings (folded name) and its port, as this
        // transaction sees them.
        const auto everyPort = [&] {
            std::vector<std::pair<std::string, int>> every;
            if (!seenPorts) {
                for (const auto& child :
                     m_backend->ChildValues(settingsKey->id, {kLocalPort}, nullptr)) {
                    every.emplace_back(RegistryPath::Fold(child.child),
                                       PortOf(child.values.front()));
                }
                return every;
            }
            for (const auto& [name, value] : *seenPorts) {
                std::string folded = RegistryPath::Fold(name);
                if (!touched.contains(folded)) {
                    every.emplace_back(std::move(folded), value ? PortOf(*value) : 0);
                }
            }
            for (const auto& [folded, name] : touched) {
                const RegistryPath key = settings.Child(name);
                if (writer.KeyExists(key)) {
                    every.emplace_back(folded, PortOf(writer.FindValue(key, kLocalPort)));
                }
            }
            return every;
        };
        // Whether another connection has the port, as everyPort tells; from what
        // the call read, only the names of those with the port are folded.
        const auto taken = [&](const std::string& own, int chosen) {
            if (!seenPorts) {
                const auto every = everyPort();
                return std::any_of(every.begin(), every.end(), [&](const auto& entry) {
                    return entry.first != own && entry.second == chosen;
                });
            }
            if (seenPorts->AnyMatching(PortMatch(chosen), [&](std::string_view name) {
                    const std::string folded = RegistryPath::Fold(name);
                    return !touched.contains(folded) && folded != own;
                })) {
                return true;
            }
            for (const auto& [folded, name] : touched) {
                const RegistryPath key = settings.Child(name);
                if (folded != own && writer.KeyExists(key) &&
                    PortOf(writer.FindValue(key, kLocalPort)) == chosen) {
                    return true;
                }
            }
            return false;
        };
        for (const auto& port : ports) {
            const int chosen = PortOf(writer.FindValue(port.key, kLocalPort));
            if (chosen == 0 || (port.existed && chosen == port.before) ||
                !taken(port.folded, chosen)) {
                continue;
            }
            const auto every = everyPort();
            const auto other = [&](const auto& entry) { return entry.first != port.folded; };
            std::set<int> taken;
            for (const auto& entry : every) {
                if (other(entry)) {
                    taken.insert(entry.second);
                }
            }
            int free = kFirstLocalPort;
            while (free <= kHighestPort && taken.contains(free)) {
                ++free;
            }
            if (free > kHighestPort) {
                continue;
            }
            auto stored = writer.FindValue(port.key, kLocalPort);
            writer.SetValue(port.key, TextValue(stored->name, std::to_string(free)));
            result.portsMoved.push_back(port.key.Leaf());
        }
    }
    writer.Commit();
    return result;
}

} // namespace qorvel::host
