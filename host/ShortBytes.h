// Comparisons of a few bytes, as of a value's name, inline: the reads of one
// value of ten thousand connections compare a name for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qorvel::host {

// Whether the size bytes at a and at b are alike. Up to sixteen, as nearly
// every name is, are compared as two words that may overlap, without a call.
inline bool SameShortBytes(const void* a, const void* b, std::size_t size) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const auto words = [&](auto word) {
        decltype(word) xHead = 0;
        decltype(word) yHead = 0;
        decltype(word) xTail = 0;
        decltype(word) yTail = 0;
        std::memcpy(&xHead, x, sizeof word);
        std::memcpy(&yHead, y, sizeof word);
        std::memcpy(&xTail, x + size - sizeof word, sizeof word);
        std::memcpy(&yTail, y + size - sizeof word, sizeof word);
        return ((xHead ^ yHead) | (xTail ^ yTail)) == 0;
    };
    if (size >= 8 && size <= 16) {
        return words(std::uint64_t{0});
    }
    if (size >= 4 && size < 8) {
        return words(std::uint32_t{0});
    }
    return size == 0 || std::memcmp(x, y, size) == 0;
}

} // namespace qorvel::host
