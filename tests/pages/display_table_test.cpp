// The display translation table between the record's rows and the
// translation table dialog's 256 entries.

#include <gtest/gtest.h>

#include <cstdio>

#include "pages/DisplayTable.h"

namespace {

// A row whose values are first, first + 1, ... (low 8 bits), with a trailing comma.
CString Row(int first) {
    CString row;
    for (int i = 0; i < 16; ++i) {
        char value[4];
        std::snprintf(value, sizeof value, "%.2X,", (first + i) & 0xFF);
        row += value;
    }
    return row;
}

CStringArray Rows(int count, int first) {
    CStringArray rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(Row(first + 16 * i));
    }
    return rows;
}

// The rows end at entry 255, whatever their number; entries before them are 0.
TEST(DisplayTable, RowsEndAtTheLastEntry) {
    const struct {
        int rows;
        int firstCovered; // the first entry a row fills
    } cases[] = {{12, 0x40}, {1, 0xF0}, {16, 0x00}, {0, 0x100}};
    for (const auto& c : cases) {
        const TranslationTable table = DisplayRowsToTable(Rows(c.rows, c.firstCovered));
        for (int e = 0; e < 256; ++e) {
            const int expected = e < c.firstCovered ? 0 : e;
            ASSERT_EQ(table[static_cast<std::size_t>(e)], expected)
                << c.rows << " rows, entry " << e;
        }
    }
}

TEST(DisplayTable, OfMoreThanSixteenRowsTheLastSixteenFit) {
    CStringArray rows = {Row(0xAA)}; // dropped
    const CStringArray fitting = Rows(16, 0);
    rows.insert(rows.end(), fitting.begin(), fitting.end());
    const TranslationTable table = DisplayRowsToTable(rows);
    for (int e = 0; e < 256; ++e) {
        ASSERT_EQ(table[static_cast<std::size_t>(e)], e);
    }
}

TEST(DisplayTable, TwelveRowsOfTheCodesFrom40) {
    TranslationTable table{};
    for (std::size_t e = 0; e < table.size(); ++e) {
        table[e] = static_cast<BYTE>(255 - e);
    }
    const CStringArray rows = DisplayTableToRows(table);
    ASSERT_EQ(rows.size(), 12U);
    EXPECT_EQ(rows[0], "BF,BE,BD,BC,BB,BA,B9,B8,B7,B6,B5,B4,B3,B2,B1,B0");
    EXPECT_EQ(rows[11], "0F,0E,0D,0C,0B,0A,09,08,07,06,05,04,03,02,01,00");
    // And back: the rows are the same table.
    const TranslationTable back = DisplayRowsToTable(rows);
    for (std::size_t e = 0x40; e < table.size(); ++e) {
        ASSERT_EQ(back[e], table[e]) << e;
    }
}

} // namespace
