// The printer control-code files: their rows, the reader's view of them, and
// their language sections.

#include <gtest/gtest.h>

#include <map>

#include "catalog/CatalogSection.h"
#include "catalog_test_support.h"

namespace catalog_test {
namespace {

// Ties the file name that ReadCatalogSection takes to the name that BuiltInText takes. doubleByte
// selects which layout the tests expect: row count, key width and the set of sections.
struct PrinterFile {
    const char* file;
    const char* resource;
    bool doubleByte;
};

const PrinterFile kFiles[] = {
    {"HP.INI", "HP_INI", false},
    {"IBMLASR.INI", "IBMLASR_INI", false},
    {"IBM4201.INI", "IBM4201_INI", false},
    {"IBM4202.INI", "IBM4202_INI", false},
    {"EPSONFX.INI", "EPSONFX_INI", false},
    {"EPSONLQ.INI", "EPSONLQ_INI", false},
    {"PAN109X.INI", "PAN109X_INI", false},
    {"OKI321.INI", "OKI321_INI", false},
    {"OKIX9X.INI", "OKIX9X_INI", false},
    {"NULL.INI", "NULL_INI", false},
    {"IBM5577.PRT", "IBM5577_PRT", true},
    {"EPSONLQ.PRT", "EPSONLQ_PRT", true},
    {"EPSONLQ2.PRT", "EPSONLQ2_PRT", true},
    {"HPLASERC.PRT", "HPLASERC_PRT", true},
    {"HPLASER.PRT", "HPLASER_PRT", true},
    {"AR1000.PRT", "AR1000_PRT", true},
    {"OKIDATA.PRT", "OKIDATA_PRT", true},
    {"FUJITSU.PRT", "FUJITSU_PRT", true},
    {"NULL.PRT", "NULL_PRT", true},
};

// Removes blanks and tabs at both ends only. A text of nothing else gives an empty string; without
// that case substr would be called with npos and throw.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

TEST(PrinterFilesTest, EveryControlCodeRowIsCountCommandAndZeros) {
    for (const PrinterFile& f : kFiles) {
        SCOPED_TRACE(f.file);
        const std::vector<RawLine> rows =
            RawSection(BuiltInText(f.resource).value(), "controlcode");
        ASSERT_EQ(rows.size(), f.doubleByte ? 36u : 34u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const RawLine& row = rows[i];
            SCOPED_TRACE(row.key + "=" + row.value);
            char key[24];
            // Keys are the row index in upper-case hexadecimal, padded to two digits only in the
            // double-byte files: row 10 is "A" in one kind and "0A" in the other.
            std::snprintf(key, sizeof key, f.doubleByte ? "%02zX" : "%zX", i);
            EXPECT_EQ(row.key, key);
            const std::size_t semicolon = row.value.find(';');
            // Fatal, because without a semicolon the substr below would take the whole row as
            // values.
            ASSERT_NE(semicolon, std::string::npos);
            std::string values = row.value.substr(0, semicolon);
            if (f.doubleByte) {
                // A blank stands before the comment in the double-byte files.
                ASSERT_FALSE(values.empty());
                EXPECT_EQ(values.back(), ' ');
                // The blank is not part of the last value, so it is dropped before the values are
                // read.
                values.pop_back();
            }
            const std::optional<std::vector<int>> bytes = StrictHexValues(values);
            ASSERT_TRUE(bytes.has_value());
            // Two rows of HP.INI have room for 17 command bytes after the count, where other rows
            // have 15.
            const bool wide = std::string(f.file) == "HP.INI" && (i == 0x16 || i == 0x17);
            ASSERT_EQ(bytes->size(), wide ? 18u : 16u);
            // The first value is the length of the command. In "05,1B,26,6B,30,53,00,..." it is 5:
            // the command stands at 1 to 5 and zeros fill 6 to 15.
            const int count = bytes->front();
            // The command must fit into its row; this also keeps the access to the first command
            // byte within the vector.
            ASSERT_LT(count, static_cast<int>(bytes->size()));
            if (count > 0) {
                // Commands start with a control character such as ESC, SI or DC2.
                EXPECT_GT((*bytes)[1], 0);
                EXPECT_LT((*bytes)[1], 0x20);
            }
            // Starts behind the command. With a count of 0 it starts at index 1, so a row without
            // a command must be zeros throughout.
            for (std::size_t b = static_cast<std::size_t>(count) + 1; b < bytes->size(); ++b) {
                EXPECT_EQ((*bytes)[b], 0) << "value " << b << " after the command";
            }
            // rfind with position 0 matches only at the start of the name, so this covers NULL.INI
            // and NULL.PRT, whose rows all have an empty command.
            if (std::string(f.file).rfind("NULL.", 0) == 0) {
                EXPECT_EQ(count, 0);
            }
        }
    }
}

TEST(PrinterFilesTest, ReaderReturnsEveryRowAsItsLineHasIt) {
    for (const PrinterFile& f : kFiles) {
        SCOPED_TRACE(f.file);
        const std::vector<RawLine> rows =
            RawSection(BuiltInText(f.resource).value(), "controlcode");
        CStringArray expected;
        for (const RawLine& row : rows) {
            // The reader drops blanks at the ends of a value but keeps the comment after the
            // semicolon, together with a blank standing before it.
            expected.push_back(Trimmed(row.value));
        }
        EXPECT_EQ(ReadCatalogSection(f.file, "controlcode", FALSE), expected);
    }
}

TEST(PrinterFilesTest, HpFileStartsAsTheLaserJetDocumentationGivesIt) {
    const CStringArray rows = ReadCatalogSection("HP.INI", "controlcode", FALSE);
    // Stops before front(), which must not be called on an empty vector.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "05,1B,26,6B,30,53,00,00,00,00,00,00,00,00,00,00;10 cpi");
    const CStringArray usEnglish = ReadCatalogSection("HP.INI", "U.S. English", FALSE);
    // Each row is a count, that many code:value pairs and a closing comma: seven pairs, then six.
    // A row without pairs is still present as "00,".
    const CStringArray expected = {"07,4A:9B,4F:B3,5A:21,5B:24,5F:AA,6A:7C,79:60,",
                                   "06,7B:23,7C:40,A1:7E,C0:7B,D0:7D,E0:5C,", "00,", "00,"};
    EXPECT_EQ(usEnglish, expected);
}

// The language sections expected in each single-byte file. The catalog database has five more:
// Icelandic, Latin2/ROECE, Thai and the two Chinese ones.
const char* const kPrinterLanguages[] = {
    "U.S. English",    "Italian",         "U.K. English",   "French (AZERTY)", "Austrian/German",
    "Belgian",         "Swiss (German)",  "Swiss (French)", "Spanish",         "Spanish-Speaking",
    "Portuguese",      "Finnish/Swedish", "Danish",         "Norwegian",       "Turkish",
    "Canadian French", "Dutch",           "Greek"};

// All language sections of a single-byte file, joined, to compare the sets.
std::string LanguageSet(const std::string& text) {
    // Language and key go in front of each value, so two files compare equal only if the same rows
    // stand under the same languages and keys.
    std::string set;
    for (const char* language : kPrinterLanguages) {
        const std::vector<RawLine> rows = RawSection(text, language);
        EXPECT_EQ(rows.size(), 4u) << language;
        for (const RawLine& row : rows) {
            set += std::string(language) + ":" + row.key + "=" + row.value + "\n";
        }
    }
    return set;
}

TEST(PrinterFilesTest, SingleByteFilesCarryTableLaserAndThreeLanguageSets) {
    // Filled in the loop and compared after it, because the comparisons need the sets of all
    // single-byte files.
    std::map<std::string, std::string> sets;
    for (const PrinterFile& f : kFiles) {
        if (f.doubleByte) {
            continue;
        }
        SCOPED_TRACE(f.file);
        const std::string text = BuiltInText(f.resource).value();
        const std::vector<RawLine> table = RawSection(text, "tablelaser");
        ASSERT_EQ(table.size(), 1u);
        const std::string file = f.file;
        // The two laser printer files must have device=2, the other single-byte files device=1.
        EXPECT_EQ(table[0].key + "=" + table[0].value,
                  file == "HP.INI" || file == "IBMLASR.INI" ? "device=2" : "device=1");
        // The 2 stands for controlcode and tablelaser; with the 18 languages each file has 20
        // sections, so an unexpected one shows up here.
        EXPECT_EQ(SectionNames(text).size(), 2u + std::size(kPrinterLanguages));
        sets[file] = LanguageSet(text);
    }
    // The names must be spelled as in kFiles: [] adds an empty set for an unknown name, and two
    // empty sets would compare equal.
    EXPECT_EQ(sets["EPSONFX.INI"], sets["EPSONLQ.INI"]);
    for (const char* file :
         {"IBMLASR.INI", "IBM4201.INI", "IBM4202.INI", "OKI321.INI", "OKIX9X.INI", "NULL.INI"}) {
        EXPECT_EQ(sets[file], sets["HP.INI"]) << file;
    }
    // HP.INI stands for its group of seven files and EPSONFX.INI for its pair. All three
    // combinations are compared, since two sets that differ from a third may still equal each
    // other.
    EXPECT_NE(sets["HP.INI"], sets["EPSONFX.INI"]);
    EXPECT_NE(sets["HP.INI"], sets["PAN109X.INI"]);
    EXPECT_NE(sets["EPSONFX.INI"], sets["PAN109X.INI"]);
}

TEST(PrinterFilesTest, DoubleByteFilesCarryChineseAndCodePageSections) {
    for (const PrinterFile& f : kFiles) {
        if (!f.doubleByte) {
            continue;
        }
        SCOPED_TRACE(f.file);
        const std::string text = BuiltInText(f.resource).value();
        const std::vector<std::string> expected = {
            "controlcode", "Traditional Chinese", "Simplified Chinese",
            "PRNCODEPAGE.Tranditional Chinese", "PRNCODEPAGE.Simplified Chinese"};
        EXPECT_EQ(SectionNames(text), expected);
        for (const char* section : {"Traditional Chinese", "Simplified Chinese"}) {
            const std::vector<RawLine> rows = RawSection(text, section);
            ASSERT_EQ(rows.size(), 12u);
            for (const RawLine& row : rows) {
                // The sections of the same names in the catalog database do end their rows with a
                // comma, so rows cannot be copied between the two unchanged.
                EXPECT_NE(row.value.back(), ',') << row.key; // no trailing comma here
            }
        }
        // The section is in the list of names checked above, so it exists but holds no rows.
        EXPECT_TRUE(RawSection(text, "PRNCODEPAGE.Tranditional Chinese").empty());
        const std::vector<RawLine> pages = RawSection(text, "PRNCODEPAGE.Simplified Chinese");
        // Fatal, because the three rows are then accessed by index.
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(pages[0].key + "=" + pages[0].value, "0100=03");
        EXPECT_EQ(pages[1].key + "=" + pages[1].value, "0101=04");
        EXPECT_EQ(pages[2].key + "=" + pages[2].value, "0102=03");
    }
}

} // namespace
} // namespace catalog_test
