// A registry key path: a root name and the key names below it. Names compare
// without regard to ASCII letter case and keep the case they were given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qorvel::host {

class RegistryPath {
public:
    // A root ("HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT", any case)
    // followed by backslash-separated names. nullopt for an unknown root or a bad name.
    static std::optional<RegistryPath> Parse(std::string_view text);
    // An item path (a value, or a key to create or delete): the key holding it and
    // the item's name. nullopt when the path is bad or names a root.
    static std::optional<std::pair<RegistryPath, std::string>> ParseItem(std::string_view text);

    // Key and value names: not empty, valid UTF-8, no backslash, no control character.
    static bool IsValidName(std::string_view name);
    static std::string Fold(std::string_view text);

    const std::string& Root() const { return m_root; }
    const std::vector<std::string>& Names() const { return m_names; }
    bool IsRoot() const { return m_names.empty(); }
    const std::string& Leaf() const;

    const std::string& Text() const { return m_text; }
    // The text with letters folded: the same for every spelling of the path.
    const std::string& FoldedText() const { return m_folded; }
    RegistryPath Parent() const;
    RegistryPath Child(std::string name) const;
    // The path made of the root and the first depth names.
    RegistryPath Ancestor(std::size_t depth) const;
    // Whether this path is other or lies below it.
    bool IsWithin(const RegistryPath& other) const;

    friend bool operator==(const RegistryPath& a, const RegistryPath& b) {
        return a.FoldedText() == b.FoldedText();
    }

private:
    RegistryPath(std::string root, std::vector<std::string> names);

    std::string m_root;
    std::vector<std::string> m_names;
    // Paths are looked up far more often than made, so both forms are kept.
    std::string m_text;
    std::string m_folded;
};

} // namespace qorvel::host
