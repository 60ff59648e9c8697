// Sets an environment variable for the lifetime of the object and puts back
// what was there before (unset included).
#pragma once

#include <optional>
#include <string>

namespace qorvel::test {

class ScopedEnv {
public:
    // Null or nullopt unsets the variable.
    ScopedEnv(const char* name, const char* value);
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

} // namespace qorvel::test
