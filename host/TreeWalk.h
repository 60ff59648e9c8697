// A walk over a key and every key below it, parents first and subkeys in name
// order, kept on the heap: a tree of any depth cannot overflow the stack.
#pragma once

#include "host/RegistryReader.h"

#include <cstddef>
#include <functional>

namespace qorvel::host {

// Calls visit with each key (top first, in its given spelling, the rest as
// stored) and its depth below top.
void WalkTree(RegistryReader& reader, const RegistryPath& top,
              const std::function<void(const RegistryPath& key, std::size_t depth)>& visit);

} // namespace qorvel::host
