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
    const bool duplicate =
        std::any_of(otherNames.begin(), otherNames.end(),
                    [&](const CString& other) { return EqualsNoCase(other, name); });
    return duplicate ? ConnectionNameProblem::Duplicate : ConnectionNameProblem::None;
}
