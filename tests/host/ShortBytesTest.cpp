// Bytes compared a word at a time tell apart what memcmp tells apart, for every
// size up to beyond two words and a difference at every place.
#include "host/ShortBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace qorvel::host {
namespace {

TEST(ShortBytesTest, SameShortBytesTellsWhatMemcmpTells) {
    for (std::size_t size = 0; size <= 24; ++size) {
        std::string a;
        for (std::size_t i = 0; i < size; ++i) {
            a += static_cast<char>('a' + i);
        }
        // Bytes beyond the size differ, which must not count.
        const std::string x = a + "x";
        EXPECT_TRUE(SameShortBytes(x.data(), (a + "y").data(), size)) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::string b = a;
            b[at] = static_cast<char>(b[at] ^ 0x20);
            EXPECT_FALSE(SameShortBytes(a.data(), b.data(), size)) << size << " at " << at;
            EXPECT_FALSE(SameShortBytes(b.data(), a.data(), size)) << size << " at " << at;
        }
    }
}

} // namespace
} // namespace qorvel::host
