/*
 * Writes and reads unsigned numbers in groups of seven bits, low group first; 300 becomes the
 * bytes AC 02.
 */
#include "host/Leb128.h"

#include "host/StoreError.h"

namespace qorvel::host {

void AppendLeb128(std::vector<std::uint8_t>& out, std::uint64_t number) {
    while (number >= 0x80) {
        // The cast keeps the low eight bits, and the top one is set to say that more follow.
        out.push_back(static_cast<std::uint8_t>(number | 0x80));
        number >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(number));
}

std::uint64_t TakeLeb128(std::span<const std::uint8_t>& bytes, const char* endsEarly,
                         const char* tooLarge) {
    std::uint64_t number = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (bytes.empty()) {
            ThrowStoreDamaged(endsEarly);
        }
        const std::uint8_t byte = bytes[0];
        bytes = bytes.subspan(1);
        // The tenth byte holds the 64th bit alone.
        if (shift == 63 && byte > 1) {
            break;
        }
        number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) {
            return number;
        }
    }
    // Reached only by the break above, since a tenth byte of 0 or 1 returns.
    ThrowStoreDamaged(tooLarge);
}

} // namespace qorvel::host
