/*
 * Splits key path text into one of three known roots and a list of names, and keeps the joined
 * text and its folded form beside them. Parse checks root, depth and names; the constructors,
 * Child and Push check nothing, so whoever adds a name answers for it. Equality reads only the
 * folded text, so a change to the names must reach both texts as well.
 */
#include "host/RegistryPath.h"

#include "host/Utf.h"
#include "text/CaseFold.h"

#include <algorithm>
#include <array>

namespace qorvel::host {

namespace {

constexpr std::array<std::string_view, 3> kRoots = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                    "HKEY_LOCAL_MACHINE"};

std::optional<std::string> CanonicalRoot(std::string_view name) {
    // Mostly written as the registry spells it: no folding needed.
    for (const auto root : kRoots) {
        if (root == name) {
            return std::string(root);
        }
    }
    // The table's spelling is returned, not the caller's, which lets IsWithin compare roots
    // exactly.
    for (const auto root : kRoots) {
        if (text::EqualsNoCaseUtf8(root, name)) {
            return std::string(root);
        }
    }
    return std::nullopt;
}

} // namespace

// m_text copies the member m_root, not the moved-from parameter; this relies on m_root being
// declared before m_text.
RegistryPath::RegistryPath(std::string root, std::vector<std::string> names)
    : m_root(std::move(root)), m_names(std::move(names)), m_text(m_root) {
    for (const auto& name : m_names) {
        m_text += '\\';
        m_text += name;
    }
    m_folded = Fold(m_text);
}

RegistryPath::RegistryPath(std::string root, std::vector<std::string> names, std::string text)
    : m_root(std::move(root)), m_names(std::move(names)), m_text(std::move(text)),
      m_folded(Fold(m_text)) {}

std::optional<RegistryPath> RegistryPath::Parse(std::string_view text) {
    // Without a backslash, first is npos and the whole text is taken as the root.
    const std::size_t first = text.find('\\');
    auto root = CanonicalRoot(text.substr(0, first));
    if (!root) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    if (first != std::string_view::npos) {
        // Each separator starts one name, so HKEY_CURRENT_USER\A\B counts 2; the limit is checked
        // before any name is copied.
        const auto depth =
            static_cast<std::size_t>(std::count(text.begin() + first, text.end(), '\\'));
        if (depth > kMaxDepth) {
            return std::nullopt;
        }
        names.reserve(depth);
        for (std::size_t start = first + 1;;) {
            const std::size_t end = text.find('\\', start);
            const std::string_view name =
                text.substr(start, end == std::string_view::npos ? end : end - start);
            // An empty name is invalid, so a doubled or trailing backslash rejects the whole path.
            if (!IsValidKeyName(name)) {
                return std::nullopt;
            }
            names.emplace_back(name);
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }
    // The text as given past the root: the names with their separators.
    std::string whole = *root;
    if (first != std::string_view::npos) {
        whole += text.substr(first);
    }
    return RegistryPath(std::move(*root), std::move(names), std::move(whole));
}

std::optional<std::pair<RegistryPath, std::string>> RegistryPath::ParseItem(std::string_view text) {
    const auto slash = text.rfind('\\');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    auto key = Parse(text.substr(0, slash));
    std::string name(text.substr(slash + 1));
    // Only IsValidName is asked here, so the length limit of key names does not apply to a value's
    // name.
    if (!key || !IsValidName(name)) {
        return std::nullopt;
    }
    return std::pair{std::move(*key), std::move(name)};
}

bool RegistryPath::IsValidName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    bool ascii = true;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || u < 0x20 || u == 0x7F) {
            return false;
        }
        ascii = ascii && u < 0x80;
    }
    // Pure ASCII is already valid UTF-8, so the full check runs only when a high byte was seen.
    return ascii || IsValidUtf8(name);
}

bool RegistryPath::IsValidKeyName(std::string_view name) {
    return IsValidName(name) && Utf16Length(name) <= kMaxKeyNameLength;
}

std::size_t RegistryPath::Utf16Length(std::string_view name) {
    std::size_t units = 0;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Continuation bytes add nothing: C3 A9 counts 1, while F0 9F 98 80 counts 1 here and 1
        // below, a surrogate pair.
        if ((u & 0xC0) != 0x80) {
            ++units; // the first byte of a character
        }
        if (u >= 0xF0) {
            ++units; // a character beyond U+FFFF takes a surrogate pair
        }
    }
    return units;
}

std::string RegistryPath::Fold(std::string_view text) {
    return text::FoldUtf8(text);
}

const std::string& RegistryPath::Leaf() const {
    return m_names.empty() ? m_root : m_names.back();
}

// The parent of a root is the root itself, so a loop going upwards must stop on IsRoot.
RegistryPath RegistryPath::Parent() const {
    std::vector<std::string> names = m_names;
    if (!names.empty()) {
        names.pop_back();
    }
    return RegistryPath(m_root, std::move(names));
}

RegistryPath RegistryPath::Child(std::string name) const {
    std::vector<std::string> names = m_names;
    names.push_back(std::move(name));
    return RegistryPath(m_root, std::move(names));
}

RegistryPath RegistryPath::Ancestor(std::size_t depth) const {
    // A depth beyond the last name is clamped and gives the whole path.
    const auto end = m_names.begin() + static_cast<std::ptrdiff_t>(std::min(depth, m_names.size()));
    return RegistryPath(m_root, std::vector<std::string>(m_names.begin(), end));
}

bool RegistryPath::IsWithin(const RegistryPath& other) const {
    if (m_root != other.m_root || m_names.size() < other.m_names.size()) {
        return false;
    }
    // Whole names are compared, so A\Bc is not within A\B as a plain text prefix would suggest.
    for (std::size_t i = 0; i < other.m_names.size(); ++i) {
        if (Fold(m_names[i]) != Fold(other.m_names[i])) {
            return false;
        }
    }
    return true;
}

void RegistryPath::Push(std::string name) {
    m_text += '\\';
    m_text += name;
    m_folded += '\\';
    m_folded += Fold(name);
    // The move comes last because both texts still read name above.
    m_names.push_back(std::move(name));
}

void RegistryPath::Pop() {
    if (m_names.empty()) {
        return;
    }
    const std::size_t length = m_names.back().size() + 1;
    m_text.resize(m_text.size() - length);
    // Searching for the separator avoids assuming that folding keeps a name's byte length.
    m_folded.resize(m_folded.rfind('\\')); // a folded name holds no backslash
    m_names.pop_back();
}

} // namespace qorvel::host
