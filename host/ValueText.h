// Reading registry value data as text.
#pragma once

#include "host/RegistryValue.h"

#include <optional>
#include <string>

namespace qorvel::host {

// The UTF-16 text of the data up to its first NUL (or its end), as UTF-8; an
// unpaired surrogate becomes U+FFFD.
std::string ValueText(const RegistryValue& value);

// The text when the data is exactly one NUL-terminated UTF-16 string without
// line breaks or other control characters but tab, so that it can be written
// between quotes and read back to the same bytes.
std::optional<std::string> QuotableText(const RegistryValue& value);

RegistryValue TextValue(std::string name, const std::string& text);

} // namespace qorvel::host
