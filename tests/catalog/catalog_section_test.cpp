// Catalog sections read into lists: the built-in lists as the pages see them,
// and the language-bit filter against the enabled double-byte languages.

#include <gtest/gtest.h>

#include "catalog/CatalogSection.h"
#include "catalog/IniFile.h"
#include "catalog/TextLines.h"
#include "catalog_test_support.h"
#include "platform/MessageBox.h"

namespace catalog_test {
namespace {

// The tests compare the list that ReadCatalogSection builds with one written out by hand or put
// together again through CIniFile and CTextLines. Two forms are called: one returns the list, the
// other fills a list the caller passes in. What comes back depends on the double-byte flag and on
// the language bits that ScopedDbcsCatalogs holds for a scope, so a reading that depends on those
// bits has to happen while that object is alive.
struct ListCase {
    const char* file;
    const char* section;
    std::size_t count;
    // Null in first or last leaves that end of the list unchecked. The empty sections need null
    // here, because front() and back() require an element.
    const char* first;
    const char* last;
};

TEST(CatalogSectionTest, BuiltInListsHoldTheSingleByteEntries) {
    // With no language bit set, the single-byte entries come back even though the reading below
    // passes TRUE: the flag alone does not bring in double-byte entries.
    const ScopedDbcsCatalogs none(0);
    const ListCase cases[] = {
        {"Sys5250.ini", "5250 DisplayID", 8, "07,3477-FC", "00,5251-11"},
        {"Sys5250.ini", "3270 DisplayID", 4, "20,3278-2-E", "23,3278-5-E"},
        {"Sys5250.ini", "ASCII DisplayID", 6, "40,VT100", "45,IBM3151-31"},
        {"Sys5250.ini", "5250 PrinterID", 1, "10,3812-1", "10,3812-1"},
        {"Sys5250.ini", "3270 PrinterID", 1, "30,3287-1", "30,3287-1"},
        {"Sys5250.ini", "PRINT", 10, "81,HP Laser Jet II/III Series", "8A,Null Command"},
        {"Sys5250.ini", "PRNFILE", 10, "HP.INI", "NULL.INI"},
        {"Sys5250.ini", "LanguageID", 17, "00,U.S. English", "12,Dutch"},
        {"Sys5250.ini", "PRNCodePageID", 0, nullptr, nullptr},
        {"Sys5250.ini", "Host Printer Model", 126, "00,IBM 2380 Personal Printer Series II",
         "7D,Other Printer"},
        {"Sys5250.ini", "Host Printer Model ID", 126, "*IBM2380", "*WSCST"},
        {"Sys5250.ini", "MODIFPRN", 34, "10 CPI :", "4 LPI :"},
        {"Sys5250.ini", "DISP", 12, "20,20,E2,E4,E0,E1,E3,E5,E7,F1,5B,2E,3C,28,2B,21,",
         "30,31,32,33,34,35,36,37,38,39,B3,DB,DC,D9,DA,20,"},
        {"Sys5250.ini", "PRN", 12, "20,20,83,84,85,A0,A6,86,87,A4,5B,2E,3C,28,2B,21,",
         "30,31,32,33,34,35,36,37,38,39,DB,96,9A,97,A3,20,"},
        {"Sys5250.ini", "U.S. English", 4, "04,4A:A2,4F:7C,5A:21,5F:AC,", "00,"},
        {"HP.INI", "controlcode", 34, "05,1B,26,6B,30,53,00,00,00,00,00,00,00,00,00,00;10 cpi",
         nullptr},
        {"EPSONLQ.PRT", "controlcode", 36, nullptr, nullptr},
        {"Sys5250.ini", "No Such Section", 0, nullptr, nullptr},
    };
    for (const ListCase& c : cases) {
        // The file name becomes a std::string first, so that + joins text instead of adding
        // pointers.
        SCOPED_TRACE(std::string(c.file) + " [" + c.section + "]");
        const CStringArray values = ReadCatalogSection(c.file, c.section, TRUE);
        // A wrong count ends the whole test here, before front() or back() could be called on an
        // empty list. The cases after it are then not run.
        ASSERT_EQ(values.size(), c.count);
        if (c.first != nullptr) {
            EXPECT_EQ(values.front(), c.first);
        }
        if (c.last != nullptr) {
            EXPECT_EQ(values.back(), c.last);
        }
    }
}

TEST(CatalogSectionTest, LanguageListLeavesOutDoubleByteAndCommentedOutLanguages) {
    const ScopedDbcsCatalogs none(0);
    const CStringArray values = ReadCatalogSection("Sys5250.ini", "LanguageID", TRUE);
    // The comparison covers the whole value, code and name together, so an entry with the same
    // name under another code would not be counted.
    for (const char* absent :
         {"15,Traditional Chinese", "16,Simplified Chinese", "17,Japan", "18,Korea", "0E,Icelandic",
          "10,Latin2/ROECE", "13,Thai", "14,Greek"}) {
        EXPECT_EQ(std::count(values.begin(), values.end(), absent), 0) << absent;
    }
    // These two entries have to be present exactly once. Without them an empty list would also
    // satisfy the loop above.
    EXPECT_EQ(std::count(values.begin(), values.end(), "0F,Turkish"), 1);
    EXPECT_EQ(std::count(values.begin(), values.end(), "11,Canadian French"), 1);
}

TEST(CatalogSectionTest, EnabledDoubleByteLanguagesSelectTheirEntries) {
    struct Case {
        DWORD enabled;
        BOOL doubleByte;
        const char* section;
        CStringArray expected;
    };
    // Entries are chosen by overlap with the enabled bits, not by equality. 0x06 is 0x02 plus 0x04
    // and therefore brings both Simplified Chinese and Japan, in the order of the section. A key
    // that starts with 0F shares a bit with each of 0x01, 0x02, 0x04 and 0x08.
    const Case cases[] = {
        {0x01, TRUE, "LanguageID", {"15,Traditional Chinese"}},
        {0x06, TRUE, "LanguageID", {"16,Simplified Chinese", "17,Japan"}},
        {0x08, TRUE, "PRNCodePageID", {"07,Korea"}},
        {0x02, TRUE, "PRNCodePageID", {"04,IBM", "05,GB2312"}},
        // 0F entries are meant for every double-byte language.
        {0x04, TRUE, "5250 DisplayID", {"09,5555-C01", "08,5555-B01"}},
        // With a language enabled the single-byte entries are no longer offered,
        // and without the double-byte flag nothing with language bits is.
        {0x01, FALSE, "5250 DisplayID", {}},
        {0x00, FALSE, "5250 PrinterID", {"10,3812-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " enabled " + std::to_string(c.enabled) + " flag " +
                     std::to_string(c.doubleByte));
        // The bits are set anew in each pass and put back at its end, so one case does not carry
        // its languages into the next.
        const ScopedDbcsCatalogs enabled(c.enabled);
        EXPECT_EQ(ReadCatalogSection("Sys5250.ini", c.section, c.doubleByte), c.expected);
    }
}

TEST(CatalogSectionTest, FilterLooksAtTheFirstTwoDigitsOfFourCharacterKeysOnly) {
    // In a key of four characters the first two are read as hexadecimal language bits; keys of
    // one, three or five characters carry none and are offered under each setting tested here. The
    // text also holds a repeated key and one that differs from an earlier key only in case, to
    // show which line supplies the value.
    const CIniFile ini("keys.ini", "[S]\r\n"
                                   "0010=single, first two digits 00\r\n"
                                   "0A1B=double-byte, bits 0A\r\n"
                                   "1000=bit 0x10 is no language\r\n"
                                   "ABC=three characters\r\n"
                                   "7=one character\r\n"
                                   "00001=five characters\r\n"
                                   "  ;0002=commented out\r\n"
                                   "0003=first\r\n"
                                   "0003=second\r\n"
                                   "abc=the key of ABC in other letters\r\n");
    struct Case {
        DWORD enabled;
        CStringArray expected;
    };
    // Take 0A1B: 0A is 0x08 plus 0x02, so it is left out at 0x00, offered at 0x02, and left out at
    // 0x04 because 0x0A & 0x04 is 0. Key 1000 counts as single-byte, so it appears only at 0x00.
    // Both 0003 lines give "first", and abc gives "three characters", the value of the earlier ABC
    // line. A repeated key thus keeps its place in the list but not its own value.
    const Case cases[] = {
        {0x00,
         {"single, first two digits 00", "bit 0x10 is no language", "three characters",
          "one character", "five characters", "first", "first", "three characters"}},
        {0x02,
         {"double-byte, bits 0A", "three characters", "one character", "five characters",
          "three characters"}},
        {0x04, {"three characters", "one character", "five characters", "three characters"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        const ScopedDbcsCatalogs enabled(c.enabled);
        // The list starts with an entry so that a reading which appended instead of replacing
        // would show up as a difference.
        CStringArray values{"left over"};
        // The header in the text is [S]; asking for "s" also shows that the section name is
        // matched without regard to case.
        ReadCatalogSection(ini, "s", values, TRUE);
        EXPECT_EQ(values, c.expected);
    }
}

// A list read in one pass holds what the section's key=value lines say, each
// key with the value of its first line: checked against CIniFile::GetSection
// and CTextLines::GetValue for every section of every built-in text, with and
// without double-byte entries.
TEST(CatalogSectionTest, EverySectionOfEveryBuiltInTextReadsAsItsKeyValueLines) {
    const char* const files[] = {"Sys5250.ini", "EPSONFX.INI", "EPSONLQ.INI", "HP.INI",
                                 "IBM4201.INI", "IBM4202.INI", "IBMLASR.INI", "NULL.INI",
                                 "OKI321.INI",  "OKIX9X.INI",  "PAN109X.INI", "TEST.INI"};
    // 0x00 selects the single-byte entries and 0x02 those of one double-byte language, so both
    // branches of the filter run over the same texts.
    for (const DWORD enabled : {0x00u, 0x02u}) {
        const ScopedDbcsCatalogs languages(enabled);
        for (const char* file : files) {
            const CIniFile ini(file);
            // An empty text would have no headers, and the loop below would pass without comparing
            // anything.
            ASSERT_FALSE(ini.Lines().empty()) << file;
            for (const CString& line : ini.Lines()) {
                if (!CIniFile::IsSectionHeader(line)) {
                    continue;
                }
                // Cutting off the first and last character gives the name as long as the brackets
                // are the outermost characters of the line.
                const CString section = line.substr(1, line.size() - 2);
                SCOPED_TRACE(std::string(file) + " [" + section + "]");
                CTextLines entries;
                ini.GetSection(section, entries);
                CStringArray expected;
                for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
                    const CString key = entries.GetKeyAt(i);
                    // The expected list follows the order of the section and uses the same flag,
                    // TRUE, as the reading below.
                    if (IsCatalogKeyOffered(key, TRUE)) {
                        expected.push_back(entries.GetValue(key));
                    }
                }
                CStringArray values;
                ReadCatalogSection(ini, section, values, TRUE);
                EXPECT_EQ(values, expected);
            }
        }
    }
}

TEST(CatalogSectionTest, MissingTextGivesAnEmptyListAfterTheErrorNumber) {
    std::vector<CString> shown;
    // The presenter records the text and answers IDOK in place of a real box. It holds shown by
    // reference, so it must not stay installed after this test returns.
    SetMessageBoxPresenter([&](CWnd*, const CString& text, const CString&, UINT) {
        shown.push_back(text);
        return IDOK;
    });
    // Each reading says so: a missing text is never taken as read.
    for (int i = 0; i < 2; ++i) {
        CStringArray values{"left over"};
        ReadCatalogSection("C:\\Program Files\\NOSUCH.INI", "controlcode", values, FALSE);
        EXPECT_TRUE(values.empty());
    }
    // The presenter goes before the check, so that the reference to shown is gone by the time the
    // vector is destroyed.
    SetMessageBoxPresenter({});
    // Two passes must leave two entries. A failure remembered from the first pass would leave only
    // one.
    EXPECT_EQ(shown, (std::vector<CString>{"1814", "1814"}));
}

TEST(CatalogSectionTest, DirectoryInFrontOfTheFileNameIsIgnored) {
    const ScopedDbcsCatalogs none(0);
    // This compares two readings with each other, so the test does not depend on what the section
    // holds.
    EXPECT_EQ(ReadCatalogSection("/usr/lib/qorvel/Sys5250.ini", "PRINT", TRUE),
              ReadCatalogSection("Sys5250.ini", "PRINT", TRUE));
    // 34 is the count the table of built-in lists expects for this section of HP.INI. The
    // lower-case name and the backslashes must lead to the same text.
    EXPECT_EQ(ReadCatalogSection("C:\\Windows\\hp.ini", "controlcode", FALSE).size(), 34u);
}

} // namespace
} // namespace catalog_test
