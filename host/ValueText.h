// Reading registry value data as text.
#pragma once

#include "host/RegistryValue.h"

#include <string>

namespace qorvel::host {

// The UTF-16 text of the data up to its first NUL (or its end), as UTF-8; an
// unpaired surrogate becomes U+FFFD.
std::string ValueText(const RegistryValue& value);

RegistryValue TextValue(std::string name, const std::string& text);

} // namespace qorvel::host
