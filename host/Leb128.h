// Unsigned LEB128 numbers, in which the store's packed values and its listings
// of keys write their lengths, types and ids: seven bits a byte, the low ones
// first, the top bit set on every byte but the last.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qorvel::host {

void AppendLeb128(std::vector<std::uint8_t>& out, std::uint64_t number);

// Takes one number off the front of bytes. Throws StoreError ("the store is
// damaged: " and endsEarly or tooLarge) for bytes that end within the number or
// a number past 64 bits, bytes then left anywhere within it.
std::uint64_t TakeLeb128(std::span<const std::uint8_t>& bytes, const char* endsEarly,
                         const char* tooLarge);

} // namespace qorvel::host
