// EditTranslationRows: the record's rows go into the translation table dialog
// so that they end at entry 255, and OK brings back twelve rows of the codes
// from 0x40; Cancel leaves the rows alone.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "resources/ResourceIds.h"
#include "support/UiTestHarness.h"
#include "xlate/TranslationTableDlg.h"
#include "xlate/TranslationTableEdit.h"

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

// Runs the helper on the rows; inside the open dialog, look runs on it and the
// dialog then ends with Enter (OK) or Escape (Cancel).
bool Edit(CStringArray& rows, BOOL codesOnly, bool ok,
          const std::function<void(CTranslationTableDlg&)>& look) {
    UiTestHarness ui;
    ui.QueueCall([&] {
        CWnd* focus = CWnd::GetFocus();
        auto* dialog =
            focus != nullptr ? dynamic_cast<CTranslationTableDlg*>(focus->GetParent()) : nullptr;
        ASSERT_NE(dialog, nullptr) << "the translation table dialog is not open";
        look(*dialog);
    });
    ui.QueueKey(ok ? VK_RETURN : VK_ESCAPE);
    return EditTranslationRows(rows, codesOnly);
}

// The rows end at entry 255, whatever their number; entries before them are
// 0; OK gives back the entries from 0x40 as twelve rows.
TEST(TranslationTableEdit, RowsEndAtTheLastEntryAndComeBackAsTwelveRows) {
    const struct {
        int rows;
        int firstCovered; // the first entry a row fills
    } cases[] = {{12, 0x40}, {1, 0xF0}, {16, 0x00}, {0, 0x100}};
    for (const auto& c : cases) {
        CStringArray rows = Rows(c.rows, c.firstCovered);
        const bool edited = Edit(rows, FALSE, true, [&](CTranslationTableDlg& dialog) {
            for (int e = 0; e < 256; ++e) {
                const int expected = e < c.firstCovered ? 0 : e;
                ASSERT_EQ(dialog.GetTable()[e], expected) << c.rows << " rows, entry " << e;
            }
        });
        EXPECT_TRUE(edited);
        ASSERT_EQ(rows.size(), 12U) << c.rows;
        for (int i = 0; i < 12; ++i) {
            CString expected;
            for (int k = 0; k < 16; ++k) {
                const int e = 0x40 + 16 * i + k;
                char value[4];
                std::snprintf(value, sizeof value, k == 0 ? "%.2X" : ",%.2X",
                              e < c.firstCovered ? 0 : e);
                expected += value;
            }
            EXPECT_EQ(rows[static_cast<size_t>(i)], expected) << c.rows << " rows, row " << i;
        }
    }
}

TEST(TranslationTableEdit, OfMoreThanSixteenRowsTheLastSixteenFit) {
    CStringArray rows = {Row(0xAA)}; // dropped
    const CStringArray fitting = Rows(16, 0);
    rows.insert(rows.end(), fitting.begin(), fitting.end());
    Edit(rows, FALSE, true, [](CTranslationTableDlg& dialog) {
        for (int e = 0; e < 256; ++e) {
            ASSERT_EQ(dialog.GetTable()[e], e);
        }
    });
}

TEST(TranslationTableEdit, OkTakesTheEditedTableAndCancelKeepsTheRows) {
    const auto reverse = [](CTranslationTableDlg& dialog) {
        for (int e = 0; e < 256; ++e) {
            dialog.GetTable()[e] = static_cast<BYTE>(255 - e);
        }
    };
    CStringArray rows = Rows(12, 0x40);
    EXPECT_TRUE(Edit(rows, FALSE, true, reverse));
    ASSERT_EQ(rows.size(), 12U);
    EXPECT_EQ(rows[0], "BF,BE,BD,BC,BB,BA,B9,B8,B7,B6,B5,B4,B3,B2,B1,B0");
    EXPECT_EQ(rows[11], "0F,0E,0D,0C,0B,0A,09,08,07,06,05,04,03,02,01,00");

    const CStringArray before = Rows(3, 0x10);
    rows = before;
    EXPECT_FALSE(Edit(rows, FALSE, false, reverse));
    EXPECT_EQ(rows, before);
}

TEST(TranslationTableEdit, CodesOnlyOffersNeitherSymbolNorCode) {
    for (const BOOL codesOnly : {TRUE, FALSE}) {
        CStringArray rows;
        Edit(rows, codesOnly, false, [&](CTranslationTableDlg& dialog) {
            using namespace TranslationTableIds;
            const bool either = dialog.GetDlgItem(IDC_TRANSLATION_SYMBOL)->IsWindowVisible() ||
                                dialog.GetDlgItem(IDC_TRANSLATION_CODE)->IsWindowVisible();
            EXPECT_EQ(either, !codesOnly) << codesOnly;
        });
    }
}

} // namespace
