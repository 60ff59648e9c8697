// qorvel show: a key, its values and its subkeys, indented as a tree.
#pragma once

#include "host/RegistryReader.h"

#include <ostream>

namespace qorvel::host {

// The key's full path, then its values (name = data in .reg form) and its
// subkeys ([name]), each level indented by two more blanks.
void PrintTree(RegistryReader& reader, const RegistryPath& key, std::ostream& out);

} // namespace qorvel::host
