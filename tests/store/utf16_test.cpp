// The conversion between the library's UTF-8 text and the host's UTF-16LE data.

#include "store/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Units(const std::u16string& text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string Decode(const std::string& bytes, std::size_t* consumed = nullptr) {
    return Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         consumed);
}

// ASCII runs are read several units at a time: a unit that ends a run (a NUL,
// a character beyond ASCII, a unit with a high byte) at every place within and
// after the first words of the text.
TEST(Utf16Text, EveryUnitThatEndsAnAsciiRunIsReadWhereverItStands) {
    struct Stop {
        std::u16string unit;
        std::string text; // what it reads as, with what follows
        bool ends;        // the text ends there
    };
    const Stop stops[] = {{u"\u00FC", "\xC3\xBC", false},
                          {u"\u0100", "\xC4\x80", false},
                          {u"\u7F41", "\xE7\xBD\x81", false},
                          {u"\x80", "\xC2\x80", false},
                          {std::u16string(1, u'\0'), "", true}};
    for (const auto& stop : stops) {
        for (std::size_t before = 0; before <= 9; ++before) {
            for (std::size_t after = 0; after <= 5; ++after) {
                const std::u16string head(before, u'a');
                const std::u16string tail(after, u'z');
                const std::string bytes = Units(head + stop.unit + tail);
                std::size_t consumed = 0;
                const std::string expected = std::string(before, 'a') + stop.text +
                                             (stop.ends ? "" : std::string(after, 'z'));
                EXPECT_EQ(Decode(bytes, &consumed), expected) << before << " " << after;
                EXPECT_EQ(consumed, stop.ends ? 2 * (before + 1) : bytes.size())
                    << before << " " << after;
            }
        }
    }
}

TEST(Utf16Text, AnOddLastByteIsDroppedAndAnAsciiTextRoundTrips) {
    EXPECT_EQ(Decode(Units(u"abcdefgh") + "x"), "abcdefgh");
    EXPECT_EQ(Decode(Units(u"abc") + "x"), "abc");
    const std::string text = "Local Port 35600";
    EXPECT_EQ(Decode(Utf8ToUtf16Le(text)), text);
}

} // namespace
