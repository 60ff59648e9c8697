// What the stand-in wizard of qorvel_fake_wizard stores for one connection, so
// that tests can tell a whole connection from a partial one.
#pragma once

#include <string>

namespace qorvel::host::fake {

// Values of the registration key and of the settings tree.
constexpr int kRegistrationValues = 8;
constexpr int kSettingsValues = 49;

// The text stored in the value of that name; "Local Port" holds a port number.
inline std::string FakeText(const std::string& connection, const std::string& valueName) {
    return connection + "|" + valueName;
}

} // namespace qorvel::host::fake
