// A key as a store holds it: its row's id and its name.
#pragma once

#include <cstdint>
#include <string>

namespace qorvel::host {

struct StoredKey {
    std::int64_t id = 0;
    std::string name; // in its stored case
};

} // namespace qorvel::host
