// Where the registry keeps a connection: its settings below the emulator's key
// and its registration with the connection manager.
#pragma once

#include "host/RegistryReader.h"

#include <string>
#include <vector>

namespace qorvel::host {

RegistryPath SettingsKey();
RegistryPath RegistrationKey();

// The stored keys of the connection (registration, then settings) that exist, in
// their stored case. Empty when there is no such connection.
std::vector<RegistryPath> ConnectionTrees(RegistryReader& reader, const std::string& name);

// The path with every name in its stored case; nullopt when a key is missing.
std::optional<RegistryPath> StoredPath(RegistryReader& reader, const RegistryPath& path);

} // namespace qorvel::host
