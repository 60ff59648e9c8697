// A failure of the registry store, with the reason its database gave.
#pragma once

#include <stdexcept>
#include <string>

namespace qorvel::host {

class StoreError : public std::runtime_error {
public:
    // Lost: the connection to a database server broke, so whether the last
    // statement took effect may be unknown. NameClash: two stored names count
    // as one under the current case table. Newer: a newer release made the store.
    enum class Kind { Busy, Full, ReadOnly, Lost, NameClash, Newer, Other };

    StoreError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};

// Throws the StoreError of a store that holds what no release writes ("the
// store is damaged: " and what): out of line, so that the readers that call it
// for each number they take stay small.
[[noreturn]] void ThrowStoreDamaged(const char* what);

} // namespace qorvel::host
