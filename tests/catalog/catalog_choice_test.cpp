// Stored choices (ID,Name texts): splitting them and making them.

#include <gtest/gtest.h>

#include "catalog/StoredChoice.h"

namespace {

TEST(StoredChoiceTest, ParseIdNameSplitsIdAndName) {
    struct Case {
        const char* text;
        int id; // expected; the ID starts as 0x99 to show when it is left unchanged
        const char* name;
    };
    const Case cases[] = {
        {"07,\"3477-FC\"", 0x07, "3477-FC"},
        {"07,3477-FC", 0x07, "3477-FC"},
        {"81,HP Laser Jet II/III Series", 0x81, "HP Laser Jet II/III Series"},
        {"122,122-Key Keyboard", 0x122, "122-Key Keyboard"},
        {"HP.INI", 0, "HP.INI"},
        {"", 0, ""},
        // An opening quote without a closing one: the rest of the text.
        {"07,\"3477-FC", 0x07, "3477-FC"},
        // Up to the last quote of the text.
        {"0A,\"a \"b\" c\"", 0x0A, "a \"b\" c"},
        {"0A,\"", 0x0A, ""},
        {"0A,", 0x0A, ""},
        // Only the first comma separates.
        {"12,a,b", 0x12, "a,b"},
        // No hexadecimal number at the start: the ID stays as it was.
        {"xyz,Name", 0x99, "Name"},
        {",Name", 0x99, "Name"},
        // Read as "%x," reads: leading blanks and a 0x prefix are accepted.
        {" 0x1f,Name", 0x1F, "Name"},
        {"4G,Name", 0x04, "Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int id = 0x99;
        CString name = "unchanged";
        ParseIdName(c.text, id, name);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(name, c.name);
    }
}

TEST(StoredChoiceTest, FormatStoredChoiceWritesAtLeastTwoUpperCaseDigits) {
    struct Case {
        DWORD_PTR id;
        const char* text;
        BOOL quoted;
        const char* expected;
    };
    const Case cases[] = {
        {0x07, "3477-FC", FALSE, "07,3477-FC"},
        {0x07, "3477-FC", TRUE, "07,\"3477-FC\""},
        {0x81, "HP Laser Jet II/III Series", FALSE, "81,HP Laser Jet II/III Series"},
        {0x122, "122-Key Keyboard", FALSE, "122,122-Key Keyboard"},
        {0xab, "", TRUE, "AB,\"\""},
        {0, "x", FALSE, "00,x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const CString choice = FormatStoredChoice(c.id, c.text, c.quoted);
        EXPECT_EQ(choice, c.expected);
        // What is stored reads back as the same ID and name.
        int id = -1;
        CString name;
        ParseIdName(choice, id, name);
        EXPECT_EQ(static_cast<DWORD_PTR>(id), c.id);
        EXPECT_EQ(name, c.text);
    }
}

} // namespace
