#pragma once

// The rules a connection name must meet before it may become a registry key
// name and stand on the connection manager's command lines.

#include "platform/WinTypes.h"
#include "store/NameList.h"
#include "text/CaseFold.h"

enum class ConnectionNameProblem {
    None,
    Empty,
    Invalid,   // a backslash, a double quote or a control character, or too long
    Duplicate, // equals another stored connection's name, letter case ignored
};

// The longest name in bytes: the registry's limit for a key name.
inline constexpr std::size_t kMaxConnectionNameBytes = 255;

ConnectionNameProblem CheckConnectionNameText(const CString& name, const CStringArray& otherNames);
ConnectionNameProblem CheckConnectionNameText(const CString& name, CNameList::View otherNames);
// Letter case ignored as the registry ignores it: every letter, by its simple
// upper-case mapping.
inline bool EqualsNoCase(const CString& a, const CString& b) {
    return qorvel::text::EqualsNoCaseUtf8(a, b);
}
// The first of names that equals name, letter case ignored; names.end() for
// none. The wizard asks it of every stored connection's name.
CStringArray::const_iterator FindNoCase(const CStringArray& names, const CString& name);
CNameList::Iterator FindNoCase(CNameList::View names, const CString& name);
inline bool ContainsNoCase(const CStringArray& names, const CString& name) {
    return FindNoCase(names, name) != names.end();
}
inline bool ContainsNoCase(CNameList::View names, const CString& name) {
    return FindNoCase(names, name) != names.end();
}
