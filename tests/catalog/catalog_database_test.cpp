// The built-in texts as data: their form (ASCII, CR LF), the sections of the
// catalog database in order, and the host printer models.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "catalog/CatalogSection.h"
#include "catalog/StoredChoice.h"
#include "catalog_test_support.h"

namespace catalog_test {
namespace {

// The names under which the texts are built in: the file name in capitals with its dot replaced by
// an underscore, so HP.INI is HP_INI. A new text has to be added here to have its form checked.
const char* const kTexts[] = {
    "SYS5250_INI", "HP_INI",      "IBMLASR_INI", "IBM4201_INI",  "IBM4202_INI",
    "EPSONFX_INI", "EPSONLQ_INI", "PAN109X_INI", "OKI321_INI",   "OKIX9X_INI",
    "NULL_INI",    "IBM5577_PRT", "EPSONLQ_PRT", "EPSONLQ2_PRT", "HPLASERC_PRT",
    "HPLASER_PRT", "AR1000_PRT",  "OKIDATA_PRT", "FUJITSU_PRT",  "NULL_PRT",
};

TEST(CatalogDatabaseTest, EveryTextIsBuiltInAsAsciiWithCrLfLineEnds) {
    for (const char* name : kTexts) {
        SCOPED_TRACE(name);
        const std::optional<std::string> text = BuiltInText(name);
        ASSERT_TRUE(text.has_value());
        // Stops before the substr below, whose start position would wrap around for an empty text
        // and make it throw.
        ASSERT_FALSE(text->empty());
        EXPECT_EQ(text->substr(text->size() - 2), "\r\n");
        for (std::size_t i = 0; i < text->size(); ++i) {
            const unsigned char c = static_cast<unsigned char>((*text)[i]);
            // Both halves of a line end are checked against their neighbour, so a CR without LF
            // fails as well as an LF without CR.
            const bool crlf = (c == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n') ||
                              (c == '\n' && i > 0 && (*text)[i - 1] == '\r');
            // Outside line ends only 0x20 to 0x7E pass, so a tab fails too. The assertion is fatal
            // to report the first bad byte instead of one failure for each; int(c) prints it as a
            // number.
            ASSERT_TRUE(crlf || (c >= 0x20 && c < 0x7F)) << "byte " << int(c) << " at " << i;
        }
    }
}

TEST(CatalogDatabaseTest, CatalogSectionsComeInTheirOrder) {
    const std::vector<std::string> expected = {
        "5250 DisplayID", "3270 DisplayID", "ASCII DisplayID", "5250 PrinterID", "3270 PrinterID",
        "PRINT", "PRNFILE", "LanguageID", "PRNCodePageID", "DISP", "PRN",
        // The languages, offered or not, in the order of their IDs.
        "U.S. English", "Italian", "U.K. English", "French (AZERTY)", "Austrian/German", "Belgian",
        "Swiss (German)", "Swiss (French)", "Spanish", "Spanish-Speaking", "Portuguese",
        "Finnish/Swedish", "Danish", "Norwegian", "Icelandic", "Turkish", "Latin2/ROECE",
        "Canadian French", "Dutch", "Thai", "Greek", "Traditional Chinese", "Simplified Chinese",
        "MODIFPRN", "Host Printer Model", "Host Printer Model ID"};
    // Comparing whole vectors also catches a missing, additional or repeated section, not just a
    // changed order.
    EXPECT_EQ(SectionNames(BuiltInText("SYS5250_INI").value()), expected);
}

// A cross lookup from printer type to file joins these two sections by key, so a key present in
// only one of them would leave a type without its file.
TEST(CatalogDatabaseTest, PrintAndPrnfileShareTheirKeys) {
    const std::string text = BuiltInText("SYS5250_INI").value();
    const std::vector<RawLine> types = RawSection(text, "PRINT");
    const std::vector<RawLine> files = RawSection(text, "PRNFILE");
    ASSERT_EQ(types.size(), 22u);
    // Guards files[i] in the loop, which runs over the size of types.
    ASSERT_EQ(files.size(), types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(files[i].key, types[i].key);
        // Every named file is built in.
        CString name = files[i].value;
        // Turns the file name into the name of the built-in text, for example "HP.INI" into
        // "HP_INI".
        std::replace(name.begin(), name.end(), '.', '_');
        EXPECT_TRUE(BuiltInText(name).has_value()) << files[i].value;
    }
}

TEST(CatalogDatabaseTest, LanguageListKeepsCommentedOutEntries) {
    const std::string text = BuiltInText("SYS5250_INI").value();
    // The raw text is searched because these entries are comments. The line ends are part of the
    // search text, so the entry must fill its line and begin with the semicolon.
    for (const char* line : {"\r\n;0014=0E,Icelandic\r\n", "\r\n;0016=10,Latin2/ROECE\r\n",
                             "\r\n;0019=13,Thai\r\n", "\r\n;0020=14,Greek\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    const ScopedDbcsCatalogs none(0);
    const CStringArray languages = ReadCatalogSection("Sys5250.ini", "LanguageID", TRUE);
    std::map<CString, int> ids;
    for (const CString& language : languages) {
        // Set anew for each entry, because ParseIdName leaves the ID as it was when no number
        // stands before the comma; otherwise the ID of the previous language would be stored.
        int id = -1;
        CString name;
        ParseIdName(language, id, name);
        ids[name] = id;
    }
    // at() throws for a language that is not in the list, whereas [] would add it with ID 0.
    EXPECT_EQ(ids.at("Turkish"), 0x0F);
    EXPECT_EQ(ids.at("Canadian French"), 0x11);
    EXPECT_EQ(ids.at("Portuguese"), 0x0A);
}

// Pairs of an override section: every row "count,code:value,...", each count
// matching its pairs, each code within the table.
std::size_t CountOverridePairs(const std::vector<RawLine>& rows, bool trailingComma) {
    // Sums the pairs over all rows while checking each row. The checks are EXPECT because the
    // fatal ASSERT macros work only in functions returning void.
    std::size_t pairs = 0;
    for (const RawLine& row : rows) {
        SCOPED_TRACE(row.key + "=" + row.value);
        // Starts with one empty token, so text before the first comma has a place to go and even
        // an empty value yields one token.
        std::vector<std::string> tokens(1);
        for (char c : row.value) {
            if (c == ',') {
                tokens.emplace_back();
            } else {
                tokens.back() += c;
            }
        }
        // A comma at the end leaves an empty last token, which has to go before counting.
        // "02,4A:9B,4F:B3," splits into four tokens; three remain, the count and its two pairs.
        if (trailingComma) {
            EXPECT_TRUE(!tokens.empty() && tokens.back().empty());
            if (!tokens.empty()) {
                tokens.pop_back();
            }
        }
        EXPECT_FALSE(tokens.empty());
        if (tokens.empty()) {
            continue;
        }
        // The count is read as decimal and must have at least two digits. A shorter one is
        // replaced by 999 so that the comparison fails. The count token itself is not a pair,
        // hence the 1 subtracted.
        EXPECT_EQ(tokens.front().size() >= 2 ? std::stoul(tokens.front()) : 999u,
                  tokens.size() - 1);
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            const std::string& pair = tokens[i];
            EXPECT_TRUE(pair.size() == 5 && pair[2] == ':') << pair;
            // A pair is two hexadecimal digits, a colon and two more, as in "4A:9B". The code
            // before the colon must be at least 0x40.
            const std::optional<std::vector<int>> code = StrictHexValues(pair.substr(0, 2));
            const std::optional<std::vector<int>> value = StrictHexValues(pair.substr(3));
            EXPECT_TRUE(code && value && code->front() >= 0x40) << pair;
        }
        pairs += tokens.size() - 1;
    }
    return pairs;
}

TEST(CatalogDatabaseTest, LanguageSectionsHoldTheirPairs) {
    const std::string text = BuiltInText("SYS5250_INI").value();
    struct Case {
        const char* section;
        std::size_t rows;
        std::size_t pairs;
    };
    const Case cases[] = {
        {"U.S. English", 4, 7},
        {"Italian", 4, 20},
        {"U.K. English", 4, 10},
        {"French (AZERTY)", 4, 20},
        {"Austrian/German", 4, 16},
        {"Belgian", 4, 0},
        {"Swiss (German)", 4, 0},
        {"Swiss (French)", 4, 0},
        {"Spanish", 4, 10},
        {"Spanish-Speaking", 4, 10},
        {"Portuguese", 4, 7},
        {"Finnish/Swedish", 4, 22},
        {"Danish", 4, 17},
        {"Norwegian", 4, 17},
        {"Icelandic", 4, 18},
        {"Turkish", 4, 24},
        {"Latin2/ROECE", 4, 0},
        {"Canadian French", 4, 0},
        {"Dutch", 4, 7},
        {"Thai", 4, 97},
        {"Greek", 4, 72},
        {"Traditional Chinese", 12, 0},
        {"Simplified Chinese", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const std::vector<RawLine> rows = RawSection(text, c.section);
        ASSERT_EQ(rows.size(), c.rows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The key is the row index as one hexadecimal digit, so a section of twelve rows runs
            // from "0" to "B".
            EXPECT_EQ(rows[i].key, std::string(1, "0123456789AB"[i]));
        }
        const std::size_t pairs = CountOverridePairs(rows, true);
        // For the twelve-row sections the total is not compared and their pairs column plays no
        // part; the form of their rows is still checked by the call above.
        if (c.rows == 4) {
            EXPECT_EQ(pairs, c.pairs);
        }
    }
}

TEST(CatalogDatabaseTest, HostPrinterModelsAreListedOnceUnderMatchingKeys) {
    const std::string text = BuiltInText("SYS5250_INI").value();
    const std::vector<RawLine> models = RawSection(text, "Host Printer Model");
    const std::vector<RawLine> codes = RawSection(text, "Host Printer Model ID");
    ASSERT_EQ(models.size(), 126u);
    ASSERT_EQ(codes.size(), models.size());
    std::set<std::string> names, codeSet;
    std::map<std::string, int> makers;
    for (std::size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(models[i].value);
        char key[24];
        // The key is the position as four upper-case hexadecimal digits: entry 96 has the key
        // "0060". Both sections must follow it, since they are joined by key.
        std::snprintf(key, sizeof key, "%04zX", i);
        EXPECT_EQ(models[i].key, key);
        EXPECT_EQ(codes[i].key, key);
        int id = -1;
        CString name;
        ParseIdName(models[i].value, id, name);
        // With 126 entries the highest position is 0x7D, so the two digits of the ID hold the
        // whole position. An entry inserted in the middle shifts the IDs of all that follow.
        EXPECT_EQ(id, static_cast<int>(i)); // the low byte of the key
        // insert() reports false for a value already present, so a repeated name or code fails
        // here. Unique codes are what makes the lookup from code back to model unambiguous.
        EXPECT_TRUE(names.insert(name).second);
        EXPECT_TRUE(codeSet.insert(codes[i].value).second);
        EXPECT_EQ(codes[i].value.front(), '*');
        // The search starts after the leading asterisk; the rest may hold only capitals, digits
        // and further asterisks.
        EXPECT_EQ(codes[i].value.find_first_not_of("*ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1),
                  std::string::npos);
        // The last entry, "Other Printer", names no maker and is left out; the expected counts add
        // up to 125, one less than the list.
        if (i + 1 < models.size()) {
            // The maker is the first word of the name: "IBM 2380 Personal Printer Series II"
            // counts for "IBM".
            ++makers[name.substr(0, name.find(' '))];
        }
    }
    const std::map<std::string, int> expectedMakers = {
        {"IBM", 46}, {"Compaq", 2},   {"HP", 13},        {"Epson", 21},
        {"NEC", 7},  {"Okidata", 13}, {"Panasonic", 18}, {"Xerox", 5}};
    EXPECT_EQ(makers, expectedMakers);
    EXPECT_EQ(models.back().value, "7D,Other Printer");
    EXPECT_EQ(codes.back().value, "*WSCST");
    EXPECT_EQ(models[0x60].value, "60,Okidata Microline 591 - IBM Mode");
}

TEST(CatalogDatabaseTest, ControlCodeRowNamesEndInBlankAndColon) {
    const std::vector<RawLine> names = RawSection(BuiltInText("SYS5250_INI").value(), "MODIFPRN");
    // The 34 names come first and the 36 after them, the same numbers as the control-code rows of
    // a single-byte and a double-byte printer file.
    ASSERT_EQ(names.size(), 34u + 36u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].key);
        char key[24];
        // Keys count in decimal from 1 within each group: the first runs from "0001" to "0034",
        // the second from "0101" (index 34) to "0136" (index 69).
        if (i < 34) {
            std::snprintf(key, sizeof key, "%04zu", i + 1);
        } else {
            std::snprintf(key, sizeof key, "01%02zu", i - 33);
        }
        EXPECT_EQ(names[i].key, key);
        // Keeps the start of the substr below from wrapping around and requires at least one
        // character before the blank and colon.
        ASSERT_GE(names[i].value.size(), 3u);
        EXPECT_EQ(names[i].value.substr(names[i].value.size() - 2), " :");
    }
}

} // namespace
} // namespace catalog_test
