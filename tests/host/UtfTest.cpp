// UTF-8 to UTF-16LE: every conversion gives the same units, ASCII runs of any
// length around other characters, and refuses the same malformed text wherever
// it stands.
#include "host/Utf.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qorvel::host {
namespace {

struct Conversion {
    std::string text;
    std::optional<std::u16string> units; // nullopt: malformed
};

std::vector<Conversion> Conversions() {
    std::vector<Conversion> cases = {
        {"", u""},
        {"a", u"a"},
        {"\x7F\x01", u"\x7F\x01"},
        {"ü", u"ü"},
        {"€", u"€"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"\xC3", std::nullopt},             // truncated
        {"\xE2\x82", std::nullopt},         // truncated
        {"\xC0\xAF", std::nullopt},         // overlong
        {"\xE0\x80\xAF", std::nullopt},     // overlong
        {"\xED\xA0\x80", std::nullopt},     // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt}, // beyond U+10FFFF
        {"\x80", std::nullopt},             // a continuation byte alone
        {"\xFF", std::nullopt},
        {"\xC3\x28", std::nullopt}, // no continuation byte
    };
    // The same characters after and before ASCII runs of every length up to
    // beyond a 16-byte block, so that each falls on every place of a block.
    const std::size_t count = cases.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t run = 1; run <= 17; ++run) {
            // Characters with every bit set somewhere.
            const std::string ascii = std::string("~\x7F\x01 Az0_?@p\x10hH`o!").substr(0, run);
            const std::u16string wide(ascii.begin(), ascii.end());
            const Conversion c = cases[i]; // a copy: the pushes below move cases
            const auto units = [&](const std::u16string& before, const std::u16string& after) {
                return c.units ? std::optional(before + *c.units + after) : std::nullopt;
            };
            cases.push_back({ascii + c.text + ascii, units(wide, wide)});
            cases.push_back({ascii + c.text, units(wide, u"")});
            cases.push_back({c.text + ascii, units(u"", wide)});
        }
    }
    return cases;
}

std::string LeBytes(const std::u16string& units) {
    const auto bytes = Utf16LeBytes(units, false);
    return std::string(bytes.begin(), bytes.end());
}

TEST(UtfTest, EveryConversionToUtf16GivesTheSameUnitsOrRefusesTheSameText) {
    for (const auto& c : Conversions()) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Utf8ToUtf16(c.text), c.units);
        EXPECT_EQ(IsValidUtf8(c.text), c.units.has_value());

        const auto data = Utf8ToUtf16Le(c.text, true);
        ASSERT_EQ(data.has_value(), c.units.has_value());
        std::string appended = "ab";
        ASSERT_EQ(AppendUtf16Le(appended, c.text), c.units.has_value());
        std::string written(2 * c.text.size(), '\0');
        const char* end = WriteUtf16Le(c.text, written.data());
        ASSERT_EQ(end != nullptr, c.units.has_value());
        if (!c.units) {
            EXPECT_EQ(appended, "ab"); // left as it was
            continue;
        }
        EXPECT_EQ(std::string(data->begin(), data->end()), LeBytes(*c.units + u'\0'));
        EXPECT_EQ(appended, "ab" + LeBytes(*c.units));
        written.resize(static_cast<std::size_t>(end - written.data()));
        EXPECT_EQ(written, LeBytes(*c.units));
        EXPECT_EQ(Utf16LeToUtf8(data->data(), data->size() - 2), c.text);
    }
}

} // namespace
} // namespace qorvel::host
