#include "shell/ConnectionNameCheck.h"

#include <algorithm>
#include <string_view>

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

// The first byte of a name, 0 for an empty one.
unsigned char FirstByte(std::string_view name) {
    return name.empty() ? 0 : static_cast<unsigned char>(name.front());
}

template <typename Names> auto FindIn(const Names& names, const CString& name) {
    const auto first = name.empty() ? 0x80u : static_cast<unsigned char>(name.front());
    if (first >= 0x80) {
        return std::find_if(names.begin(), names.end(), [&](std::string_view other) {
            return qorvel::text::EqualsNoCaseUtf8(other, name);
        });
    }
    // What EqualsNoCase decides at once, worked out once: another that begins
    // with an ASCII byte that is neither case of the name's first is not the
    // name. Both cases of an ASCII letter differ in bit 5 only; a byte this
    // lets through that is neither (a control character for a digit) is left
    // to the whole comparison.
    const unsigned folded = first | 0x20u;
    const auto last = names.end();
    for (auto it = names.begin(); it != last; ++it) {
        const std::string_view other = *it;
        const unsigned head = FirstByte(other);
        if (head < 0x80 && (head | 0x20u) != folded) {
            continue;
        }
        if (qorvel::text::EqualsNoCaseUtf8FromStart(other, name)) {
            return it;
        }
    }
    return last;
}
template <typename Names>
ConnectionNameProblem CheckText(const CString& name, const Names& otherNames) {
    if (name.empty()) {
        return ConnectionNameProblem::Empty;
    }
    if (IsInvalid(name)) {
        return ConnectionNameProblem::Invalid;
    }
    return FindIn(otherNames, name) != otherNames.end() ? ConnectionNameProblem::Duplicate
                                                        : ConnectionNameProblem::None;
}
} // namespace

ConnectionNameProblem CheckConnectionNameText(const CString& name, const CStringArray& otherNames) {
    return CheckText(name, otherNames);
}

ConnectionNameProblem CheckConnectionNameText(const CString& name, CNameList::View otherNames) {
    return CheckText(name, otherNames);
}

CStringArray::const_iterator FindNoCase(const CStringArray& names, const CString& name) {
    return FindIn(names, name);
}

CNameList::Iterator FindNoCase(CNameList::View names, const CString& name) {
    return FindIn(names, name);
}
