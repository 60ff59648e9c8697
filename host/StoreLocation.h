// Where the registry store lives when --registry does not say.
#pragma once

#include <optional>
#include <string>

namespace qorvel::host {

// QORVEL_REGISTRY, else /var/lib/qorvel/registry.sqlite for root, else
// $XDG_DATA_HOME/qorvel/registry.sqlite (default ~/.local/share). nullopt when
// there is no home folder to put it in.
std::optional<std::string> DefaultStorePath();

// The busy timeout in milliseconds: QORVEL_BUSY_TIMEOUT_MS when it is a number.
int StoreBusyTimeoutMs();

} // namespace qorvel::host
