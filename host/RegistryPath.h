// A registry key path: a root name and the key names below it. Names compare
// without regard to case the way the registry compares them (text/CaseFold.h)
// and keep the case they were given.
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
    // followed by backslash-separated key names. nullopt for an unknown root, a bad
    // or over-long key name, or more than kMaxDepth names.
    static std::optional<RegistryPath> Parse(std::string_view text);
    // A value's path: the key holding it and the value's name, which may be longer
    // than a key name. nullopt when the key is bad or the path names a root.
    static std::optional<std::pair<RegistryPath, std::string>> ParseItem(std::string_view text);

    // The registry's limits: a key name of at most 255 characters (UTF-16 code
    // units), and at most 512 levels of keys below a root.
    static constexpr std::size_t kMaxKeyNameLength = 255;
    static constexpr std::size_t kMaxDepth = 512;

    // Key and value names: not empty, valid UTF-8, no backslash, no control character.
    static bool IsValidName(std::string_view name);
    // A valid name within the key name length. Every path made by Parse holds
    // only such names, so every write path that parses a key keeps the limit.
    static bool IsValidKeyName(std::string_view name);
    // The name's length in UTF-16 code units; name is valid UTF-8.
    static std::size_t Utf16Length(std::string_view name);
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

    // Moves down to a subkey or up to the parent in place, in time of the name's
    // length rather than the path's, for walks down deep trees.
    void Push(std::string name);
    void Pop();

    friend bool operator==(const RegistryPath& a, const RegistryPath& b) {
        return a.FoldedText() == b.FoldedText();
    }

private:
    RegistryPath(std::string root, std::vector<std::string> names);
    // text: the root and the names joined by backslashes.
    RegistryPath(std::string root, std::vector<std::string> names, std::string text);

    std::string m_root;
    std::vector<std::string> m_names;
    // Paths are looked up far more often than made, so both forms are kept.
    std::string m_text;
    std::string m_folded;
};

} // namespace qorvel::host
