// Unsigned LEB128 numbers, in which the store's packed values and its listings
// of keys write their lengths, types and ids: seven bits a byte, the low ones
// first, the top bit set on every byte but the last.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qorvel::host {

void AppendLeb128(std::vector<std::uint8_t>& out, std::uint64_t number);

// What taking a number off the front of some bytes found.
enum class Leb128Read { Number, EndsEarly, TooLarge };

// Takes one number off the front of bytes into number; on failure bytes are
// left anywhere within the number.
Leb128Read TakeLeb128(std::span<const std::uint8_t>& bytes, std::uint64_t& number);

} // namespace qorvel::host
