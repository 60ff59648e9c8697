#include "host/StoreWriter.h"

#include "host/ConnectionKeys.h"
#include "host/KeyResolver.h"

namespace qorvel::host {

StoreWriter::StoreWriter(StoreBackend& backend, bool deletionsOnly) : m_backend(backend) {
    m_backend.BeginWrite(deletionsOnly);
}

StoreWriter::~StoreWriter() {
    if (!m_done) {
        m_backend.Rollback();
    }
}

namespace {

// The number of names in the path of the connection key a path lies in, or 0.
std::size_t ConnectionDepth(const RegistryPath& path) {
    static const RegistryPath parents[] = {SettingsKey(), RegistrationKey()};
    const std::string& folded = path.FoldedText();
    for (const auto& parent : parents) {
        const std::string& prefix = parent.FoldedText();
        if (path.Names().size() > parent.Names().size() && folded.size() > prefix.size() &&
            folded[prefix.size()] == '\\' && folded.compare(0, prefix.size(), prefix) == 0) {
            return parent.Names().size() + 1;
        }
    }
    return 0;
}

} // namespace

std::optional<std::pair<std::string, std::string>>
StoreWriter::ConnectionOf(const RegistryPath& path) {
    const std::size_t depth = ConnectionDepth(path);
    if (depth == 0) {
        return std::nullopt;
    }
    const std::string& name = path.Names()[depth - 1];
    return std::pair{RegistryPath::Fold(name), name};
}

void StoreWriter::Touch(const RegistryPath& path) {
    // An import writes a connection's keys one after another: a path within the
    // connection marked last needs no look-up.
    const std::string& folded = path.FoldedText();
    if (!m_lastTouched.empty() && folded.starts_with(m_lastTouched) &&
        (folded.size() == m_lastTouched.size() || folded[m_lastTouched.size()] == '\\')) {
        return;
    }
    const std::size_t depth = ConnectionDepth(path);
    if (depth == 0) {
        return;
    }
    const std::string& name = path.Names()[depth - 1];
    m_touched.try_emplace(RegistryPath::Fold(name), name);
    // The connection key's folded path: the folded text to the end of its level.
    std::size_t end = folded.find('\\');
    for (std::size_t level = 0; level < depth && end != std::string::npos; ++level) {
        end = folded.find('\\', end + 1);
    }
    m_lastTouched.assign(folded, 0, end == std::string::npos ? folded.size() : end);
}

void StoreWriter::BoundCache() {
    // The keys of a large import are met once each, in the order of the file:
    // the cache is dropped when full rather than holding every key of it.
    if (m_cache.size() >= kCachedKeys) {
        m_cache.clear();
        m_created.clear();
    }
}

std::optional<StoredKey> StoreWriter::Resolve(const RegistryPath& key) {
    BoundCache();
    return ResolveCachedKey(m_backend, key, m_cache);
}

std::optional<std::string> StoreWriter::FindKey(const RegistryPath& key) {
    const auto stored = Resolve(key);
    return stored ? std::optional(stored->name) : std::nullopt;
}

std::vector<std::string> StoreWriter::SubkeyNames(const RegistryPath& key) {
    std::vector<std::string> names;
    if (const auto stored = Resolve(key)) {
        for (auto& child : m_backend.Children(stored->id)) {
            names.push_back(std::move(child.name));
        }
    }
    return names;
}

std::vector<RegistryValue> StoreWriter::Values(const RegistryPath& key) {
    const auto stored = Resolve(key);
    return stored ? m_backend.KeyValues(stored->id) : std::vector<RegistryValue>();
}

std::optional<RegistryValue> StoreWriter::FindValue(const RegistryPath& key,
                                                    std::string_view name) {
    const auto stored = Resolve(key);
    return stored ? m_backend.KeyValue(stored->id, name) : std::nullopt;
}

bool StoreWriter::CreateKey(const RegistryPath& key) {
    if (key.IsRoot()) {
        return false;
    }
    BoundCache();
    const std::string& folded = key.FoldedText();
    if (const auto it = m_cache.find(folded); it != m_cache.end() && it->second) {
        return true;
    }
    // The deepest level known to exist (mostly the parent, made by the key line
    // before), the levels known to be missing below it, and the rest looked up.
    FoldedLevelEnds(key, m_levelEnds);
    const std::size_t levels = key.Names().size();
    std::size_t depth = levels;
    std::size_t missingFrom = levels + 1; // levels from here on are known to be missing
    std::optional<StoredKey> current;
    while (depth > 0) {
        const auto it = m_cache.find(std::string_view(folded).substr(0, m_levelEnds[depth]));
        if (it != m_cache.end()) {
            if (it->second) {
                current = it->second;
                break;
            }
            missingFrom = depth;
        }
        --depth;
    }
    if (!current) {
        current = StoredKey{m_backend.RootId(key.Root()), key.Root()};
    }
    for (++depth; depth <= levels; ++depth) {
        const std::string& name = key.Names()[depth - 1];
        // A key this writer made has no child but those it made, each of which
        // the cache holds: a child missing there is not looked for.
        std::optional<StoredKey> child;
        if (depth < missingFrom && !m_created.contains(current->id)) {
            child = m_backend.FindChild(current->id, name);
        }
        if (!child) {
            child = StoredKey{m_backend.CreateChild(current->id, name), name};
            m_created.insert(child->id);
        }
        current = std::move(child);
        m_cache.insert_or_assign(folded.substr(0, m_levelEnds[depth]), *current);
    }
    Touch(key);
    return true;
}

bool StoreWriter::DeleteKey(const RegistryPath& key) {
    if (key.IsRoot()) {
        return false;
    }
    const auto stored = Resolve(key);
    if (!stored) {
        return false;
    }
    // Deleting the key above the connections deletes every one of them.
    for (const auto& parent : {SettingsKey(), RegistrationKey()}) {
        if (parent.IsWithin(key)) {
            if (const auto held = Resolve(parent)) {
                for (const auto& child : m_backend.Children(held->id)) {
                    m_touched.try_emplace(RegistryPath::Fold(child.name), child.name);
                }
            }
        }
    }
    Touch(key);
    m_backend.DeleteTree(stored->id);
    m_cache.clear();
    m_created.clear();
    m_lastKey.clear();
    return true;
}

bool StoreWriter::SetValue(const RegistryPath& key, RegistryValue value) {
    return SetValueKeepingName(key, value);
}

bool StoreWriter::SetValueKeepingName(const RegistryPath& key, const RegistryValue& value) {
    // The values of a key mostly come one after another (an import): the key is
    // found and its connection marked once for all of them.
    if (key.FoldedText() != m_lastKey) {
        const auto stored = Resolve(key);
        if (!stored) {
            return false;
        }
        Touch(key);
        m_lastKey = key.FoldedText();
        m_lastId = stored->id;
    }
    m_backend.SetValue(m_lastId, value, true);
    return true;
}

bool StoreWriter::SetValueRenamed(const RegistryPath& key, const RegistryValue& value) {
    const auto stored = Resolve(key);
    if (!stored) {
        return false;
    }
    m_backend.SetValue(stored->id, value, false);
    Touch(key);
    return true;
}

bool StoreWriter::DeleteValue(const RegistryPath& key, std::string_view name) {
    const auto stored = Resolve(key);
    if (!stored || !m_backend.KeyValue(stored->id, name)) {
        return false;
    }
    m_backend.DeleteValue(stored->id, name);
    Touch(key);
    return true;
}

void StoreWriter::Commit() {
    if (!m_touched.empty()) {
        const std::int64_t count = m_backend.ChangeCount() + 1;
        for (const auto& [folded, name] : m_touched) {
            m_backend.SetVersion(folded, count);
        }
        m_backend.SetChangeCount(count);
    }
    m_backend.Commit();
    m_done = true;
}

} // namespace qorvel::host
