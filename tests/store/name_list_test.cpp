// The compact list of a key's subkey names, read from the host's UTF-16LE
// list: the names and their order, wherever in the host's bytes each is
// narrowed to, and the view of all names but one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/NameList.h"
#include "support/MemoryRegistryHost.h"

namespace {

using namespace std::string_literals;

// Cases are written as strings for readability and turned into raw bytes here; a char above 0x7F,
// such as 0xFC, keeps its bit pattern as an unsigned byte.
std::vector<unsigned char> Bytes(const std::string& data) {
    return {data.begin(), data.end()};
}

CStringArray Names(const CNameList& list) {
    return {list.begin(), list.end()};
}

TEST(NameList, NamesOfTheHostsList) {
    const std::string longest(255, 'n');
    // Past the first few dozen names ASCII names are narrowed straight to their
    // place, and a name whose UTF-8 outgrows its units moves the list aside.
    std::string many;
    CStringArray manyNames;
    // C0 to C99 with their terminators take 10 * 3 + 90 * 4 = 390 units, or 780 bytes. Because the
    // last name is terminated too, a case can append its own name directly.
    for (int i = 0; i < 100; ++i) {
        many += ToUtf16LeUnits("C" + std::to_string(i)) + "\0\0"s;
        manyNames.push_back("C" + std::to_string(i));
    }
    const struct {
        const char* what;
        // Needs the s suffix on literals: without it the string would end at its first zero byte.
        // For the odd last byte, seven bytes give the units A, zero and B, and the seventh byte is
        // dropped.
        std::string data;
        CStringArray expected;
    } cases[] = {
        {"empty list", ""s, {}},
        {"only the final empty name", "\0\0"s, {}},
        {"one unit", "A\0"s, {"A"}},
        {"names of length 1", "A\0\0\0b\0\0\0\0\0"s, {"A", "b"}},
        {"a name of 255", ToUtf16LeUnits(longest) + "\0\0\0\0"s, {longest}},
        {"a name of 255 after short ones",
         many + ToUtf16LeUnits(longest) + "\0\0"s + ToUtf16LeUnits("Z"),
         [&] {
             // Works on a copy, since the lambda captures by reference and later cases start from
             // the same hundred names.
             CStringArray names = manyNames;
             names.push_back(longest);
             names.push_back("Z");
             return names;
         }()},
        {"a name of 300 after short ones", many + ToUtf16LeUnits(std::string(300, 'x')) + "\0\0"s,
         [&] {
             // 300 is beyond the 255 characters a registry key name may have; the name must still
             // come through whole.
             CStringArray names = manyNames;
             names.push_back(std::string(300, 'x'));
             return names;
         }()},
        {"without the final terminator", "A\0\0\0B\0C\0"s, {"A", "BC"}},
        {"an odd last byte", "A\0\0\0B\0C"s, {"A", "B"}},
        {"an empty name ends the list", "A\0\0\0\0\0B\0\0\0"s, {"A"}},
        {"non-ASCII", "Z\0\xFC\0r\0\0\0\x31\x01\0\0"s, {"Z\xC3\xBCr", "\xC4\xB1"}},
        {"longer in UTF-8 than in units, first",
         "\xE5\x65\x2C\x67\0\0A\0\0\0"s,
         {"\xE6\x97\xA5\xE6\x9C\xAC", "A"}},
        {"longer in UTF-8 than in units, after short ones",
         many + "\xE5\x65\x2C\x67\0\0"s + ToUtf16LeUnits("Last"),
         [&] {
             // The two units (4 bytes) of this name become 6 bytes of UTF-8. "Last" follows to
             // show that the name after the longer one stays intact, and it ends with the data
             // instead of a terminator.
             CStringArray names = manyNames;
             names.push_back("\xE6\x97\xA5\xE6\x9C\xAC");
             names.push_back("Last");
             return names;
         }()},
        {"lone surrogates", "\x00\xD8X\0\0\0\x00\xDC\0\0"s, {"\xEF\xBF\xBDX", "\xEF\xBF\xBD"}},
    };
    for (const auto& c : cases) {
        // The byte vector is a temporary that is gone after this statement, so the list must hold
        // its names itself for the checks below.
        const CNameList list = CNameList::FromUtf16Le(Bytes(c.data));
        EXPECT_EQ(Names(list), c.expected) << c.what;
        EXPECT_EQ(list.size(), c.expected.size()) << c.what;
        EXPECT_EQ(list.empty(), c.expected.empty()) << c.what;
        EXPECT_TRUE(list == c.expected) << c.what;
    }
}

TEST(NameList, AllButOne) {
    const CNameList list =
        CNameList::FromUtf16Le(Bytes(ToUtf16LeUnits("A") + "\0\0"s + ToUtf16LeUnits("B") + "\0\0"s +
                                     ToUtf16LeUnits("C") + "\0\0"s));
    // Steps from begin, so an index may be at most 3, the number of names, which gives end.
    const auto at = [&](int index) {
        auto it = list.begin();
        for (int i = 0; i < index; ++i) {
            ++it;
        }
        return it;
    };
    const struct {
        int leftOut; // 3: the end, none
        CStringArray expected;
    } cases[] = {
        {0, {"B", "C"}},
        {1, {"A", "C"}},
        {2, {"A", "B"}},
        {3, {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        const CNameList::View view = list.Without(at(c.leftOut));
        // Iteration and operator== are checked separately, as either could mishandle the gap left
        // by the omitted name.
        EXPECT_EQ(CStringArray(view.begin(), view.end()), c.expected) << c.leftOut;
        EXPECT_TRUE(view == c.expected) << c.leftOut;
        // With index 1, 2 or 3 the view starts with "A" but has more names, so a comparison that
        // stopped at the shorter side would fail here.
        EXPECT_FALSE(view == CStringArray{"A"}) << c.leftOut;
    }
    // Leaving out the only name must give an empty view.
    const CNameList one = CNameList::FromUtf16Le(Bytes("A\0"s));
    EXPECT_TRUE(one.Without(one.begin()).empty());
    EXPECT_TRUE(CNameList().All().empty());
    EXPECT_TRUE(CNameList().Without(CNameList().end()).empty());
}

} // namespace
