// One registry value: its name, the registry's type code and its bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qorvel::host {

// The registry's own type codes.
enum RegistryType : std::uint32_t {
    kRegText = 1,
    kRegExpandText = 2,
    kRegBinary = 3,
    kRegNumber = 4,
};

struct RegistryValue {
    std::string name; // empty for a key's default value
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// A value's type code and bytes, held by whoever handed them out.
struct RegistryValueView {
    std::uint32_t type = 0;
    std::span<const std::uint8_t> data;

    static RegistryValueView Of(const RegistryValue& value) { return {value.type, value.data}; }
};

} // namespace qorvel::host
