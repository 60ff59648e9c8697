// Where the registry store lives when --registry does not say.
#pragma once

#include <optional>
#include <string>

namespace qorvel::host {

// QORVEL_REGISTRY, else /var/lib/qorvel/registry.sqlite for root, else
// $XDG_DATA_HOME/qorvel/registry.sqlite (default ~/.local/share). nullopt when
// there is no home folder to put it in.
std::optional<std::string> DefaultStorePath();
// The same without QORVEL_REGISTRY: the store of this user (or root) on this machine.
std::optional<std::string> UserStorePath();

// Makes the folders of the store's path that do not exist yet: 0700 for a
// user's store, 0755 for the system store (the one root uses), whatever the
// umask, so that no other user can put a file beside the store. The reason
// when a folder cannot be made.
std::optional<std::string> MakeStoreFolder(const std::string& storePath);

// The busy timeout in milliseconds: QORVEL_BUSY_TIMEOUT_MS when it is a number.
int StoreBusyTimeoutMs();

} // namespace qorvel::host
