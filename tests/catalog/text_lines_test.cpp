// Key/value access of a list of text lines.

#include "catalog/TextLines.h"

#include <gtest/gtest.h>

namespace {

// Lines builds a CTextLines through AddLine, and the tests then read and change it by key. The
// text before the first "=" is the key; lookups ignore ASCII case and take the first line that
// matches. SetValue changes, appends or removes a line depending on whether the key exists and the
// value is empty.
CTextLines Lines(std::initializer_list<const char*> lines) {
    CTextLines list;
    for (const char* line : lines) {
        list.AddLine(line);
    }
    return list;
}

TEST(TextLines, FindIgnoresAsciiCase) {
    const CTextLines list = Lines({"Alpha", "AB=1", "ab=2", "noeq", "=v", "ä=3"});
    EXPECT_EQ(list.FindLine("ALPHA"), 0);
    EXPECT_EQ(list.FindLine("Alph"), -1);
    // Both "AB=1" and "ab=2" match; the earlier line wins, even though the later one has the exact
    // spelling.
    EXPECT_EQ(list.FindKey("ab"), 1);
    EXPECT_EQ(list.GetValue("ab"), "1");
    EXPECT_EQ(list.FindKey("Ä"), -1); // only ASCII letters fold
    EXPECT_EQ(list.FindKey("ä"), 5);
    EXPECT_EQ(list.GetKeyAt(3), "");
    EXPECT_EQ(list.GetKeyAt(99), "");
    EXPECT_EQ(list.GetValue("missing"), "");
    // A line without "=" has an empty key, and so does "=v".
    EXPECT_EQ(list.FindKey(""), 0);
}

TEST(TextLines, SetValueSetsAppendsOrRemoves) {
    CTextLines list = Lines({"01=a", "02=b"});
    // An empty value means removal, so for a key that is not there nothing happens and no "03="
    // line is added.
    list.SetValue("03", "");
    EXPECT_EQ(static_cast<CStringArray&>(list), (CStringArray{"01=a", "02=b"}));
    list.SetValue("03", "x");
    EXPECT_EQ(static_cast<CStringArray&>(list), (CStringArray{"01=a", "02=b", "03=x"}));
    list.SetValue("01", "z");
    EXPECT_EQ(static_cast<CStringArray&>(list), (CStringArray{"01=z", "02=b", "03=x"}));
    list.SetValue("02", "");
    EXPECT_EQ(static_cast<CStringArray&>(list), (CStringArray{"01=z", "03=x"}));
    // AddLine returns the index of the new line, 2 after the two that remain, and does not require
    // a "=".
    EXPECT_EQ(list.AddLine("free text"), 2);
}

TEST(TextLines, GetValueTakesTheTextAfterTheGivenKeyLength) {
    // "k" must not be taken for the start of "key", and the value of "key" keeps its own "=".
    const CTextLines list = Lines({"k=", "key=a=b"});
    EXPECT_EQ(list.GetValue("k"), "");
    EXPECT_EQ(list.GetValue("KEY"), "a=b");
}

} // namespace
