// The built-in translation tables against code-page tables made independently
// (glibc's iconv, and the Unicode consortium's table for code page 1026 where
// glibc differs), with the three exceptions of the display table.

#include <gtest/gtest.h>

#include "catalog/CatalogSection.h"
#include "catalog/TranslationRows.h"
#include "catalog_test_support.h"

namespace catalog_test {
namespace {

// The display table maps these three codes apart from the code pages.
const std::pair<int, int> kDisplayExceptions[] = {{0x41, 0x20}, {0x9F, 0x80}, {0xFF, 0x20}};

// The code page's table for EBCDIC 0x40 to 0xFF with the display exceptions.
std::vector<int> ExpectedDisplay(const CodeTable& table,
                                 const std::vector<std::pair<int, int>>& corrections = {}) {
    // The corrections go into a copy, so the table that the caller loaded stays as it was.
    CodeTable corrected = table;
    for (const auto& [code, value] : corrections) {
        corrected[static_cast<std::size_t>(code)] = value;
    }
    // The display exceptions come after the corrections, so for 0x41, 0x9F and 0xFF they win
    // whatever the code page or a correction says.
    for (const auto& [code, value] : kDisplayExceptions) {
        corrected[static_cast<std::size_t>(code)] = value;
    }
    std::vector<int> expected;
    // This gives 192 values, and position i in the result stands for code 0x40 + i.
    for (int code = 0x40; code <= 0xFF; ++code) {
        const std::optional<int>& value = corrected[static_cast<std::size_t>(code)];
        // A missing value is reported but the loop goes on. The -1 takes its place, so the entries
        // behind it keep their positions; no byte equals -1, so it cannot match by chance.
        EXPECT_TRUE(value.has_value()) << "the code page has no value for " << std::hex << code;
        expected.push_back(value.value_or(-1));
    }
    return expected;
}

// The size check must come first, because the loop indexes both lists with one counter. ASSERT_EQ
// returns from this helper only, so the calling test carries on after a size mismatch.
void ExpectSameTable(const std::vector<int>& actual, const std::vector<int>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "EBCDIC " << std::hex << 0x40 + i;
    }
}

// Each call reads the section anew, so a test can change its rows without affecting another.
CStringArray DisplayRows() {
    return ReadCatalogSection("Sys5250.ini", "DISP", FALSE);
}

TEST(TranslationTablesTest, DisplayTableIsCodePage500ToLatin1) {
    ExpectSameTable(RowsToCodes(DisplayRows()),
                    ExpectedDisplay(LoadCodeTable("ibm500-iso-8859-1.txt")));
}

TEST(TranslationTablesTest, LanguageOverridesGiveTheLanguagesCodePages) {
    struct Case {
        const char* language;
        const char* table;
        const char* corrections;
    };
    const Case cases[] = {
        {"U.S. English", "ibm037-iso-8859-1.txt", nullptr},
        {"Portuguese", "ibm037-iso-8859-1.txt", nullptr},
        {"Dutch", "ibm037-iso-8859-1.txt", nullptr},
        {"Austrian/German", "ibm273-iso-8859-1.txt", nullptr},
        {"Italian", "ibm280-iso-8859-1.txt", nullptr},
        {"Spanish", "ibm284-iso-8859-1.txt", nullptr},
        {"Spanish-Speaking", "ibm284-iso-8859-1.txt", nullptr},
        {"French (AZERTY)", "ibm297-iso-8859-1.txt", nullptr},
        {"Turkish", "ibm1026-iso-8859-9.txt", "cp1026-unicode-corrections.txt"},
        // Languages without pairs of their own keep code page 500.
        {"Belgian", "ibm500-iso-8859-1.txt", nullptr},
        {"Swiss (German)", "ibm500-iso-8859-1.txt", nullptr},
        {"Swiss (French)", "ibm500-iso-8859-1.txt", nullptr},
        {"Canadian French", "ibm500-iso-8859-1.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // ApplyLanguageOverrides changes the rows in place. Starting from fresh rows for each
        // language keeps the pairs of one language out of the next.
        CStringArray rows = DisplayRows();
        ApplyLanguageOverrides("Sys5250.ini", c.language, rows);
        // Rewriting a row must keep what stands behind its sixteen values, here the comma. back()
        // needs a row that is not empty.
        for (const CString& row : rows) {
            EXPECT_EQ(row.back(), ',') << "trailing comma lost: " << row;
        }
        // A null file name means no corrections, and the empty list then leaves the loaded table
        // as it is.
        const std::vector<std::pair<int, int>> corrections =
            c.corrections != nullptr ? LoadCorrections(c.corrections)
                                     : std::vector<std::pair<int, int>>{};
        ExpectSameTable(RowsToCodes(rows), ExpectedDisplay(LoadCodeTable(c.table), corrections));
    }
}

TEST(TranslationTablesTest, UsEnglishChangesExactlyItsSevenEntries) {
    const CStringArray display = DisplayRows();
    CStringArray rows = display;
    ApplyLanguageOverrides("Sys5250.ini", "U.S. English", rows);
    const std::vector<int> before = RowsToCodes(display);
    const std::vector<int> after = RowsToCodes(rows);
    std::vector<std::pair<int, int>> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            // The position is turned back into a code: i = 10 gives 0x4A.
            changed.emplace_back(static_cast<int>(0x40 + i), after[i]);
        }
    }
    // The list is in ascending code order, as the loop above finds the changes. Comparing whole
    // lists makes an extra changed entry fail as well as a missing one.
    const std::vector<std::pair<int, int>> expected = {{0x4A, 0xA2}, {0x4F, 0x7C}, {0x5A, 0x21},
                                                       {0x5F, 0xAC}, {0xB0, 0x5E}, {0xBA, 0x5B},
                                                       {0xBB, 0x5D}};
    EXPECT_EQ(changed, expected);
}

// The base rows and the overrides come from two different files here.
TEST(TranslationTablesTest, PrinterFileOverridesApplyToThePrinterTable) {
    CStringArray rows = ReadCatalogSection("Sys5250.ini", "PRN", FALSE);
    ApplyLanguageOverrides("HP.INI", "U.S. English", rows);
    const std::vector<int> codes = RowsToCodes(rows);
    // An index is the code less 0x40, so 0x4A is entry 10 and 0x5F is entry 31, the last one of
    // the second row.
    EXPECT_EQ(codes[0x4A - 0x40], 0x9B);
    EXPECT_EQ(codes[0x4F - 0x40], 0xB3);
    EXPECT_EQ(codes[0x5F - 0x40], 0xAA);
    // A language that the printer file does not have leaves the rows as they were.
    CStringArray plain = ReadCatalogSection("Sys5250.ini", "PRN", FALSE);
    const CStringArray original = plain;
    ApplyLanguageOverrides("HP.INI", "Thai", plain);
    // This compares the row texts and not just the codes, so the layout of the rows must survive
    // too.
    EXPECT_EQ(plain, original);
}

} // namespace
} // namespace catalog_test
