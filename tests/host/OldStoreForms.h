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

// Turns a store of the current form into the version 3 form (the listed values
// in a table of their own) with the same keys and values. listedTable: with
// that table, which stores of the first version 3 form lack.
void ConvertToVersion3(const std::string& path, bool listedTable);

// Turns a store of the current form into the version 4 form (no listings of
// the children of keys with many).
void ConvertToVersion4(const std::string& path);

// The store's schema version.
int SchemaVersionOf(const std::string& path);

} // namespace qorvel::host::test
