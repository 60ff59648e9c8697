// A failure of the registry store, with the reason SQLite gave.
#pragma once

#include <stdexcept>
#include <string>

namespace qorvel::host {

class StoreError : public std::runtime_error {
public:
    enum class Kind { Busy, Full, Other };

    StoreError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace qorvel::host
