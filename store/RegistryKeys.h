#pragma once

// The keys below HKEY_LOCAL_MACHINE that the connection store uses.

inline constexpr const char* kMachineRoot = "HKEY_LOCAL_MACHINE";
// One subkey per connection, named by the connection.
inline constexpr const char* kConnectionsKey = "Software\\TAVEK\\Corvane";
// The connection manager's registration of each connection.
inline constexpr const char* kRegistrationKey =
    "Software\\Microsoft\\WBT\\Clients\\Registration\\TAVEK\\Connections";
