// Stores of the forms earlier releases made, for the tests of reading and
// upgrading them.
#pragma once

#include <string>

namespace qorvel::host::test {

// Turns a store of the current form into the version 2 form (one row a value,
// keyed by key id and folded name, texts kept as UTF-8) with the same keys and
// values. listedIndexes: with the indexes of listed values and of children that
// version 2 stores got from their first write.
void ConvertToVersion2(const std::string& path, bool listedIndexes);

// The store's schema version.
int SchemaVersionOf(const std::string& path);

} // namespace qorvel::host::test
