// The upper-case table made from UnicodeData.txt at build time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qorvel::text {

struct CaseMapping {
    std::uint32_t from;
    std::uint32_t to;
};

// Sorted by from; only code points whose upper case differs.
extern const CaseMapping kUpperCaseTable[];
extern const std::size_t kUpperCaseTableSize;
extern const char kUnicodeVersion[];

} // namespace qorvel::text
