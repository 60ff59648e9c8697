// Helpers of the host tests: registry buffers and whole-store comparisons.
#pragma once

#include "host/RegistryReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::host::test {

// A text value's data: UTF-16LE with its terminator.
std::vector<std::uint8_t> Utf16Z(std::string_view text);

// Names of a pfnEnumKeys buffer; a name not ended inside the buffer fails the test.
std::vector<std::string> ParseKeyList(const std::vector<std::uint8_t>& buffer);
// Names of a pfnEnumValues chain, checking that every entry lies inside the buffer
// and starts on a multiple of 4.
std::vector<std::string> ParseValueChain(const std::vector<std::uint8_t>& buffer);

// The event script of a new connection made from the first page: the name,
// Enter to Keyboard Settings, Enter to Host Settings, the host, Enter to
// Printer Settings and Enter for its Finish.
std::string NewConnection(const std::string& name, const std::string& host);

// Every key and value below the three roots, one line each, in tree order.
std::string DumpRegistry(RegistryReader& reader);

} // namespace qorvel::host::test
