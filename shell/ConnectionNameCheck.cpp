#include "shell/ConnectionNameCheck.h"

#include <algorithm>

#include "text/CaseFold.h"

namespace {

// C0 controls, DEL, and the C1 controls U+0080 to U+009F (0xC2 0x80..0x9F in UTF-8).
bool HasControlCharacter(const CString& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
        if (c == 0xC2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                return true;
            }
        }
    }
    return false;
}

bool IsInvalid(const CString& name) {
    return name.size() > kMaxConnectionNameBytes || name.find_first_of("\\\"") != CString::npos ||
           HasControlCharacter(name);
}
} // namespace

ConnectionNameProblem CheckConnectionNameText(const CString& name, const CStringArray& otherNames) {
    if (name.empty()) {
        return ConnectionNameProblem::Empty;
    }
    if (IsInvalid(name)) {
        return ConnectionNameProblem::Invalid;
    }
    return ContainsNoCase(otherNames, name) ? ConnectionNameProblem::Duplicate
                                            : ConnectionNameProblem::None;
}

CStringArray::const_iterator FindNoCase(const CStringArray& names, const CString& name) {
    const auto first = name.empty() ? 0x80u : static_cast<unsigned char>(name.front());
    if (first >= 0x80) {
        return std::find_if(names.begin(), names.end(),
                            [&](const CString& other) { return EqualsNoCase(other, name); });
    }
    // What EqualsNoCase decides at once, with the name's first letter in both
    // cases worked out once: another that begins with an ASCII byte other than
    // those is not the name.
    const unsigned upper = first >= 'a' && first <= 'z' ? first - 'a' + 'A' : first;
    const unsigned lower = upper >= 'A' && upper <= 'Z' ? upper - 'A' + 'a' : upper;
    for (auto it = names.begin(); it != names.end(); ++it) {
        // An empty name's first byte is its terminator.
        const auto other = static_cast<unsigned char>((*it)[0]);
        if (other < 0x80 && other != upper && other != lower) {
            continue;
        }
        if (qorvel::text::EqualsNoCaseUtf8FromStart(*it, name)) {
            return it;
        }
    }
    return names.end();
}
