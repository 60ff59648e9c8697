/*
 * Saves the current value of an environment variable, replaces or unsets it, and undoes that on
 * destruction, so nested objects on one name unwind correctly in reverse order.
 */
#include "support/ScopedEnv.h"

#include <cstdlib>

namespace qorvel::test {

ScopedEnv::ScopedEnv(const char* name, const char* value)
    : ScopedEnv(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt) {}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    // Copied before the change below, because setenv and unsetenv may invalidate getenv's pointer.
    if (const char* previous = std::getenv(name)) {
        m_previous = previous;
    }
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (m_previous) {
        setenv(m_name.c_str(), m_previous->c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

} // namespace qorvel::test
