// Translation tables in row form: reading and writing rows, and applying a
// language's override section.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "catalog/IniFile.h"
#include "catalog/TranslationRows.h"

namespace {

std::vector<BYTE> Parse16(const CString& text) {
    std::vector<BYTE> bytes(16, 0xEE);
    ParseHexBytes(text, bytes);
    return bytes;
}

std::vector<BYTE> Bytes(std::initializer_list<int> head, int fill, std::size_t size = 16) {
    std::vector<BYTE> bytes(size, static_cast<BYTE>(fill));
    std::size_t i = 0;
    for (int value : head) {
        bytes[i++] = static_cast<BYTE>(value);
    }
    return bytes;
}

TEST(TranslationRowsTest, ParseHexBytesReadsSixteenValues) {
    struct Case {
        const char* text;
        std::vector<BYTE> expected;
    };
    const Case cases[] = {
        {"00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        // A short row repeats its last value, unless a comma follows it.
        {"41,42", Bytes({0x41}, 0x42)},
        {"41,42,", Bytes({0x41, 0x42}, 0x00)},
        {"", Bytes({}, 0x00)},
        // Values beyond the sixteenth are ignored.
        {"10,11,12,13,14,15,16,17,18,19,1A,1B,1C,1D,1E,1F,20,21",
         {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E,
          0x1F}},
        // C library conversion: blanks, signs and lower case; the low 8 bits stay.
        {" 4a,-1,+7,1FF", Bytes({0x4A, 0xFF, 0x07}, 0xFF)},
        // No digits read as 0; a comma still moves on.
        {",41", Bytes({0x00}, 0x41)},
        {"zz,41", Bytes({}, 0x00)},
        // A control-code row: the comment after the last value is not read.
        {"05,1B,26,6B,30,53,00,00,00,00,00,00,00,00,00,00;10 cpi",
         Bytes({0x05, 0x1B, 0x26, 0x6B, 0x30, 0x53}, 0x00)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse16(c.text), c.expected);
    }
}

TEST(TranslationRowsTest, ParseHexBytesFillsExactlyTheGivenCount) {
    std::array<BYTE, 6> bytes{};
    bytes.fill(0xEE);
    ParseHexBytes("01,02,03", std::span<BYTE>(bytes).first(3));
    EXPECT_EQ(bytes, (std::array<BYTE, 6>{1, 2, 3, 0xEE, 0xEE, 0xEE}));
}

TEST(TranslationRowsTest, RowsAndBytesConvertBothWays) {
    std::vector<BYTE> bytes(16 * 2 + 5);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<BYTE>(0xF0 + i * 7);
    }
    const CStringArray rows = BytesToHexRows(bytes);
    // Whole rows only, upper case, no trailing comma.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "F0,F7,FE,05,0C,13,1A,21,28,2F,36,3D,44,4B,52,59");
    EXPECT_EQ(rows[1].size(), 47u);

    std::vector<BYTE> back(16 * 3, 0xEE);
    HexRowsToBytes(rows, back);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 32, bytes.begin()));
    EXPECT_TRUE(std::all_of(back.begin() + 32, back.end(), [](BYTE b) { return b == 0xEE; }));

    CStringArray reused{"old"};
    BytesToHexRows(std::span<const BYTE>(bytes).first(15), reused);
    EXPECT_TRUE(reused.empty());
}

TEST(TranslationRowsTest, HexRowsToBytesWritesOnlyTheRowsThatFit) {
    const CStringArray rows(3, "01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F,10");
    std::vector<BYTE> bytes(16 + 8, 0xEE);
    HexRowsToBytes(rows, bytes);
    EXPECT_EQ(bytes[15], 0x10);
    EXPECT_TRUE(std::all_of(bytes.begin() + 16, bytes.end(), [](BYTE b) { return b == 0xEE; }));
}

CStringArray NumberedRows(int count) {
    CStringArray rows;
    for (int i = 0; i < count; ++i) {
        char row[24];
        std::snprintf(row, sizeof row, "%02X", i + 1);
        rows.push_back(row); // sixteen times the row's number
    }
    return rows;
}

TEST(TranslationRowsTest, RowsPlacedAtTheTableEndStayInsideIt) {
    struct Case {
        int rows;
        int firstEntry;  // entry where the first placed row starts
        int firstNumber; // the number of the first placed row
    };
    const Case cases[] = {
        {12, 0x40, 1}, {16, 0x00, 1}, {17, 0x00, 2}, {40, 0x00, 25}, {1, 0xF0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::vector<BYTE> buffer(16 + 256 + 16, 0xEE);
        const std::span<BYTE> table = std::span<BYTE>(buffer).subspan(16, 256);
        HexRowsToTableEnd(NumberedRows(c.rows), table);
        for (int entry = 0; entry < 256; ++entry) {
            const int expected =
                entry < c.firstEntry ? 0xEE : c.firstNumber + (entry - c.firstEntry) / 16;
            ASSERT_EQ(table[static_cast<std::size_t>(entry)], expected) << entry;
        }
        EXPECT_TRUE(
            std::all_of(buffer.begin(), buffer.begin() + 16, [](BYTE b) { return b == 0xEE; }));
        EXPECT_TRUE(std::all_of(buffer.end() - 16, buffer.end(), [](BYTE b) { return b == 0xEE; }));
    }
    std::vector<BYTE> untouched(256, 0xEE);
    HexRowsToTableEnd({}, untouched);
    EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](BYTE b) { return b == 0xEE; }));
}

const char kRow0[] = "40,41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F,";
const char kRow1[] = "50,51,52,53,54,55,56,57,58,59,5A,5B,5C,5D,5E,5F";

CStringArray Apply(const char* section, CStringArray rows) {
    const CIniFile ini("overrides.ini", "[Fine]\r\n"
                                        "0=02,41:A1,5F:b5,\r\n"
                                        "1=00,\r\n"
                                        "[Outside]\r\n"
                                        "0=05,3F:11,60:22,FF:33,zz:44,42:55,\r\n"
                                        "[Short]\r\n"
                                        "0=04,43:66,\r\n"
                                        "1=2147483647,44:77\r\n"
                                        "2=99999999999999,45:88\r\n"
                                        "[Odd]\r\n"
                                        "0=x,41:01,\r\n"
                                        "1=01,46\r\n"
                                        "2=02,47:1FF,48:-1\r\n"
                                        "[Extreme]\r\n"
                                        "0=03,-FFFFFFFFF:11,-80000000:22,FFFFFFFFF:33,\r\n");
    ApplyLanguageOverrides(ini, section, rows);
    return rows;
}

TEST(TranslationRowsTest, LanguageOverridesSetEntriesAndKeepWhatFollowsTheRow) {
    struct Case {
        const char* section;
        CStringArray rows;
        CStringArray expected;
    };
    const Case cases[] = {
        {"Fine",
         {kRow0, kRow1},
         {"40,A1,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F,",
          "50,51,52,53,54,55,56,57,58,59,5A,5B,5C,5D,5E,B5"}},
        // Codes outside the table (below 0x40, beyond its last row, not a
        // number) are skipped; the rest of the row still applies.
        {"Outside",
         {kRow0, kRow1},
         {"40,41,55,43,44,45,46,47,48,49,4A,4B,4C,4D,4E,4F,",
          "50,51,52,53,54,55,56,57,58,59,5A,5B,5C,5D,5E,5F"}},
        // Counts beyond the pairs present, even huge ones, apply the pairs there are.
        {"Short",
         {kRow0, kRow1},
         {"40,41,42,66,77,88,46,47,48,49,4A,4B,4C,4D,4E,4F,",
          "50,51,52,53,54,55,56,57,58,59,5A,5B,5C,5D,5E,5F"}},
        // A count that is no number is 0; a pair without a colon sets 0; the low
        // 8 bits of a value count (HexToInt of 1FF is 0x1FF).
        {"Odd",
         {kRow0, kRow1},
         {"40,41,42,43,44,45,00,FF,FF,49,4A,4B,4C,4D,4E,4F,",
          "50,51,52,53,54,55,56,57,58,59,5A,5B,5C,5D,5E,5F"}},
        // Codes at the ends of the number range are outside the table too.
        {"Extreme", {kRow0, kRow1}, {kRow0, kRow1}},
        // A missing section still rewrites every row in row form.
        {"Missing",
         {"4a,4b", "1,2,3,", "00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F,;note"},
         {"4A,4B,4B,4B,4B,4B,4B,4B,4B,4B,4B,4B,4B,4B,4B,4B",
          "01,02,03,00,00,00,00,00,00,00,00,00,00,00,00,00",
          "00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F,;note"}},
        // No rows: nothing to write into.
        {"Fine", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(Apply(c.section, c.rows), c.expected);
    }
}

} // namespace
