// The translation table dialog: its template, the grid it sizes and labels,
// the code and symbol views, two-digit editing, and what OK and Cancel hand
// back to a caller that keeps its table as rows.

#include <gtest/gtest.h>

#include <span>

#include "catalog/TranslationRows.h"
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"
#include "support/TranslationDialogDriver.h"

namespace xlate_test {
namespace {

// Opens the translation table dialog on a simulated terminal and checks both what it shows and
// what the caller gets back. Steps queued with Then run one after another once Run opens the
// dialog; keys and text queued in one step have been handled by the next, so an action and the
// check of its result usually sit in separate steps. When the steps run out with the dialog still
// open, it ends as Cancel does. Entry e of the 256-entry table appears in column e / 16 - 3 and
// row e % 16 + 1, with the entries below 0x40 kept out of the grid.
constexpr int kGrid = TranslationTableIds::IDC_TRANSLATION_GRID;
constexpr int kSymbol = TranslationTableIds::IDC_TRANSLATION_SYMBOL;
constexpr int kCode = TranslationTableIds::IDC_TRANSLATION_CODE;

// Twelve rows whose entry e holds e itself: 0x40 to 0xFF.
CStringArray IdentityRows() {
    std::array<BYTE, 192> bytes{};
    // Index 0 stands for entry 0x40 and index 191 for 0x40 + 191 = 0xFF, so each value fits in a
    // BYTE.
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<BYTE>(0x40 + i);
    }
    return BytesToHexRows(bytes);
}

// Takes the part of the table that a caller stores. The span skips the first 64 entries and ends
// exactly at the table's end, since 64 + 192 = 256.
CStringArray RowsOf(const std::array<BYTE, 256>& table) {
    return BytesToHexRows(std::span<const BYTE>(table.data() + 0x40, 192));
}

TEST(TranslationTemplate, TabOrderAndLayoutFitATerminal) {
    const DialogTemplate* t = FindDialogTemplate(IDD_TRANSLATION_TABLE);
    ASSERT_NE(t, nullptr);
    // The checks below index controls 0 to 4, so a shorter template has to stop the test here.
    ASSERT_GE(t->controls.size(), 5u);
    const int order[] = {IDOK, IDCANCEL, kGrid, kSymbol, kCode};
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(t->controls[i].id, order[i]) << "control " << i;
    }
    const DialogControlTemplate& grid = t->controls[2];
    EXPECT_STREQ(grid.className, "LiteGrid");
    EXPECT_NE(grid.style & WS_TABSTOP, 0u);
    // A horizontal dialog unit is a quarter of a character's width and a vertical one an eighth of
    // its height, so multiples of 4 and 8 begin on a character cell.
    EXPECT_EQ(grid.x % 4, 0) << "the grid starts on a whole cell";
    EXPECT_EQ(grid.y % 8, 0);
    for (const DialogControlTemplate& c : t->controls) {
        EXPECT_LE(c.y + c.cy, 150) << "control " << c.id << " below the top 150 units";
        // Wrapping one side in std::string compares the characters; two plain char pointers would
        // compare addresses.
        if (c.className == std::string("Button")) {
            EXPECT_GE(c.x, grid.x + grid.cx) << "button " << c.id << " right of the grid";
        }
    }
    // The two buttons can share a place because the dialog shows at most one of them at a time.
    EXPECT_EQ(t->controls[3].x, t->controls[4].x) << "Symbol and Code share one spot";
    EXPECT_EQ(t->controls[3].y, t->controls[4].y);
}

class TranslationDialogTest : public ::testing::Test {
protected:
    // A new fixture is made for each test, and this member outlives the drivers, which are locals
    // of the test body and hold on to it while the dialog runs.
    UiTestHarness ui;
};

TEST_F(TranslationDialogTest, GridShowsEveryCellInThreeCellColumnsWithHeaders) {
    TranslationDialogDriver drv(ui, FALSE);
    drv.SetRows(IdentityRows());
    drv.Then([&] {
        CTranslationGrid& grid = drv.Grid();
        EXPECT_EQ(grid.m_nCols, 13);
        EXPECT_EQ(grid.m_nRows, 17);
        EXPECT_EQ(grid.m_nColWidth, 20) << "\"FF\" is 14 pixels, plus 6";
        EXPECT_EQ(grid.m_nRowHeight, 13);
        CRect client;
        grid.GetClientRect(&client);
        // Each column takes its width plus a one-pixel line, 20 + 1 = 21, and each row 13 + 1 =
        // 14. The client area is therefore 273 by 238 pixels, exactly all 13 columns and 17 rows,
        // which is why no scroll bar is needed.
        EXPECT_EQ(client, CRect(0, 0, 13 * 21, 17 * 14));
        EXPECT_EQ(grid.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
        // Every column is three cells wide, every row one cell high, all on screen.
        EXPECT_EQ(drv.ScreenCellOf(12, 16).x - drv.ScreenCellOf(0, 0).x, 36);
        EXPECT_EQ(drv.ScreenCellOf(12, 16).y - drv.ScreenCellOf(0, 0).y, 16);
        EXPECT_LT(drv.ScreenCellOf(12, 16).y, 24);
        EXPECT_EQ(drv.CellText(0, 0), "   ");
        const char* first[] = {"4x", "5x", "6x", "7x", "8x", "9x",
                               "Ax", "Bx", "Cx", "Dx", "Ex", "Fx"};
        for (int c = 1; c <= 12; ++c) {
            // A header has two characters and the column three cells, so the text read from the
            // screen ends in a blank.
            EXPECT_EQ(drv.CellText(c, 0), std::string(first[c - 1]) + " ");
        }
        for (int r = 1; r <= 16; ++r) {
            // Row 0 holds the column headers, so row r belongs to digit r - 1: row 1 reads x0 and
            // row 16 reads xF.
            EXPECT_EQ(drv.CellText(0, r), "x" + std::string(1, "0123456789ABCDEF"[r - 1]) + " ");
        }
        // The column gives the first digit, the row the second.
        EXPECT_EQ(drv.CellText(1, 1), "40 ");
        EXPECT_EQ(drv.CellText(1, 16), "4F ");
        EXPECT_EQ(drv.CellText(12, 1), "F0 ");
        // Column 7, row 11 is entry (7 + 3) * 16 + 10 = 0xAA. With identity rows the text shown is
        // the entry number itself, so a swapped row and column would show up in the cells whose
        // two digits differ.
        EXPECT_EQ(drv.CellText(7, 11), "AA ");
        EXPECT_EQ(drv.CellText(12, 16), "FF ");
    });
    drv.Run();
}

TEST_F(TranslationDialogTest, CurrentCellHeadersAndDataInTheirColours) {
    TranslationDialogDriver drv(ui, FALSE);
    drv.Then([&] {
        struct Case {
            CPoint cell;
            int fg;
            int bg;
        };
        // The current cell starts at (1, 1). Its neighbours to the right and below must look
        // ordinary, which shows that the highlight covers one cell and not a row or column.
        const Case cases[] = {
            {{1, 1}, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT},
            {{2, 1}, COLOR_WINDOWTEXT, COLOR_WINDOW},
            {{1, 2}, COLOR_WINDOWTEXT, COLOR_WINDOW},
            {{3, 0}, COLOR_WINDOWTEXT, COLOR_BTNFACE},
            {{0, 5}, COLOR_WINDOWTEXT, COLOR_BTNFACE},
        };
        for (const Case& c : cases) {
            const Cell& look = drv.CellLook(c.cell.x, c.cell.y);
            EXPECT_EQ(look.fg, GetSysColor(c.fg)) << c.cell.x << "," << c.cell.y;
            EXPECT_EQ(look.bg, GetSysColor(c.bg)) << c.cell.x << "," << c.cell.y;
            EXPECT_FALSE(look.reverse) << "no focus rectangle on data cells";
        }
        // The dialog opens with the focus on OK, so the checks above see the grid without it.
        // Moving the focus at the end of this step lets the next one repeat the checks with the
        // grid focused.
        drv.Grid().SetFocus();
    });
    drv.Then([&] {
        EXPECT_EQ(drv.CellLook(1, 1).bg, GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_FALSE(drv.CellLook(1, 1).reverse);
    });
    drv.Run();
}

TEST_F(TranslationDialogTest, CodesOnlyOffersNeitherButtonAndShowsCodes) {
    TranslationDialogDriver drv(ui, TRUE);
    // The second value is below 0x10, so that the leading zero of a code is tested too.
    drv.SetEntries(0x40, {0x41, 0x05});
    drv.Then([&] {
        EXPECT_FALSE(drv.IsShown(kSymbol));
        EXPECT_FALSE(drv.IsShown(kCode));
        EXPECT_EQ(drv.CellText(1, 1), "41 ");
        EXPECT_EQ(drv.CellText(1, 2), "05 ");
        // Even a Code command does nothing to a codes-only dialog.
        drv.Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(kCode, BN_CLICKED));
        EXPECT_FALSE(drv.IsShown(kCode));
        EXPECT_FALSE(drv.Grid().GetSymbolMode());
    });
    drv.Run();
}

TEST_F(TranslationDialogTest, SymbolAndCodeSwitchTheViewAndReplaceEachOther) {
    TranslationDialogDriver drv(ui, FALSE);
    // These fill entries 0x40 to 0x4B, which are rows 1 to 12 of the first column. Row 13 is entry
    // 0x4C, which is not set and stays 0.
    drv.SetEntries(0x40, {0x41, 0x00, 0x1F, 0x20, 0x7E, 0xE9, 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xFF});
    drv.Then([&] {
        EXPECT_TRUE(drv.IsShown(kSymbol));
        EXPECT_FALSE(drv.IsShown(kCode));
        EXPECT_EQ(drv.CellText(1, 1), "41 ");
        drv.ClickButton(kSymbol);
    });
    drv.Then([&] {
        EXPECT_FALSE(drv.IsShown(kSymbol));
        EXPECT_TRUE(drv.IsShown(kCode));
        struct Case {
            int row;
            const char* shows;
        };
        // The characters are those of Windows-1252: 0x80 is the euro sign and 0x9F is Ÿ. The
        // control codes 0x00, 0x1F and 0x7F show as blanks, as does 0x81, which has no character
        // there. Row 11 expects the no-break space itself, not an ordinary space.
        const Case cases[] = {
            {1, "A  "},       {2, "   "},  {3, "   "},  {4, "   "}, {5, "~  "},
            {6, "é  "},       {7, "   "},  {8, "€  "},  {9, "   "}, {10, "Ÿ  "},
            {11, "\u00a0  "}, {12, "ÿ  "}, {13, "   "},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(drv.CellText(1, c.row), c.shows) << "row " << c.row;
        }
        EXPECT_EQ(drv.CellText(2, 0), "5x ") << "headers stay";
        drv.ClickButton(kCode);
    });
    drv.Then([&] {
        EXPECT_TRUE(drv.IsShown(kSymbol));
        EXPECT_FALSE(drv.IsShown(kCode));
        // Row 6 showed é in the step before; reading E9 again shows that switching the view leaves
        // the stored value alone.
        EXPECT_EQ(drv.CellText(1, 6), "E9 ");
    });
    drv.Run();
}

// The visible button takes the focus over from the one it replaces, so Space
// switches back and forth.
TEST_F(TranslationDialogTest, SpaceOnTheViewButtonSwitchesBackAndForth) {
    TranslationDialogDriver drv(ui, FALSE);
    drv.Then([&] {
        drv.Dialog().GetDlgItem(kSymbol)->SetFocus();
        ui.QueueTypedKey(VK_SPACE);
    });
    drv.Then([&] {
        EXPECT_TRUE(drv.Grid().GetSymbolMode());
        // The focus has to be on the Code button by now, because the Space queued next goes to
        // whichever control has it.
        EXPECT_EQ(drv.FocusId(), kCode);
        ui.QueueTypedKey(VK_SPACE);
    });
    drv.Then([&] {
        EXPECT_FALSE(drv.Grid().GetSymbolMode());
        EXPECT_EQ(drv.FocusId(), kSymbol);
    });
    drv.Run();
}

// The first digit of a pair sets the high half and clears the low one, so 7 typed over 0x11 gives
// 0x70; the second digit fills the low half. A half-typed pair belongs to the cell where it began:
// moving away and back continues it, but a digit typed in another cell starts a new pair there.
// Typing abc in one cell passes through A0 and AB and ends at C0.
TEST_F(TranslationDialogTest, DigitPairsEditTheCurrentCell) {
    struct Step {
        CPoint cell; // clicked first, unless (0, 0)
        std::vector<UINT> keys;
        std::string typed;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::pair<int, BYTE>> expected; // entry, value
    };
    const Case cases[] = {
        {"a then f", {{{1, 1}, {}, "af"}}, {{0x40, 0xAF}}},
        {"upper and lower case", {{{2, 3}, {}, "Bc"}}, {{0x52, 0xBC}}},
        {"a non-hex character changes nothing", {{{1, 1}, {}, "g"}}, {{0x40, 0x11}}},
        {"g between the digits", {{{1, 1}, {}, "agf"}}, {{0x40, 0xAF}}},
        {"the first digit clears the second", {{{1, 1}, {}, "7"}}, {{0x40, 0x70}}},
        {"a third digit starts a new pair", {{{1, 1}, {}, "abc"}}, {{0x40, 0xC0}}},
        {"a pair does not advance", {{{1, 1}, {}, "1234"}}, {{0x40, 0x34}, {0x41, 0x22}}},
        {"a digit in another cell restarts",
         {{{1, 1}, {}, "4"}, {{3, 1}, {}, "1"}},
         {{0x40, 0x40}, {0x60, 0x10}}},
        {"away and back by arrows continues the pair",
         {{{1, 1}, {}, "4"}, {{0, 0}, {VK_DOWN, VK_RIGHT, VK_UP, VK_LEFT}, "1"}},
         {{0x40, 0x41}, {0x41, 0x22}}},
        {"away and back by clicks continues the pair",
         {{{1, 1}, {}, "4"}, {{5, 9}, {}, ""}, {{1, 1}, {}, "1"}},
         {{0x40, 0x41}, {0x88, 0x00}}},
        {"arrows then typing edit the cell reached",
         {{{1, 1}, {VK_DOWN, VK_RIGHT}, "f"}},
         {{0x40, 0x11}, {0x51, 0xF0}}},
        {"last cell", {{{12, 16}, {}, "01"}}, {{0xFF, 0x01}}},
    };
    for (const Case& c : cases) {
        // A new dialog for each case keeps a half-typed pair or an edited table from reaching the
        // next one.
        TranslationDialogDriver drv(ui, FALSE);
        // Entry 0x41 gets a value of its own so that a case can tell whether typing ran on into
        // the cell below.
        drv.SetEntries(0x40, {0x11, 0x22});
        // The callbacks run inside Run, after this loop is over. They can still refer to step
        // because it names an element of cases and not a copy local to the loop.
        for (const Step& step : c.steps) {
            drv.Then([&] {
                // (0, 0) is the corner header, which no case edits, so it can mean that the
                // current cell is left where the previous step put it.
                if (step.cell != CPoint(0, 0)) {
                    drv.ClickCell(step.cell.x, step.cell.y);
                }
                for (UINT vk : step.keys) {
                    ui.QueueKey(vk);
                }
                ui.QueueText(step.typed);
            });
        }
        drv.Then([&] {
            for (const auto& [entry, value] : c.expected) {
                // This turns an entry number back into its cell: 0x51 gives column 5 - 3 = 2 and
                // row 1 + 1 = 2, the cell reached from (1, 1) by Down and Right.
                const int col = entry / 16 - 3;
                const int row = entry % 16 + 1;
                // Room for two digits, the blank that fills the third screen cell, and the
                // terminating null.
                char shown[4];
                std::snprintf(shown, sizeof shown, "%.2X ", value);
                EXPECT_EQ(drv.CellText(col, row), shown) << c.what;
            }
            drv.ClickButton(IDOK);
        });
        EXPECT_EQ(drv.Run(), IDOK) << c.what;
        const std::array<BYTE, 256> table = drv.Table();
        // The same expectations are checked again on the returned table, since the text on the
        // screen and the stored byte could differ.
        for (const auto& [entry, value] : c.expected) {
            EXPECT_EQ(table[static_cast<size_t>(entry)], value) << c.what << ", entry " << entry;
        }
    }
}

TEST_F(TranslationDialogTest, DigitsWithAltOrOnAHeaderChangeNoEntry) {
    TranslationDialogDriver drv(ui, FALSE);
    drv.SetEntries(0x40, {0x11});
    drv.Then([&] {
        drv.ClickCell(1, 1);
        ui.QueueChar(U'4', KeyMods{false, false, true});
    });
    drv.Then([&] {
        EXPECT_EQ(drv.CellText(1, 1), "11 ");
        // Only code can put the current cell on a header.
        drv.Grid().SetCurrentCell(0, 1, FALSE);
        ui.QueueText("4");
    });
    drv.Then([&] { drv.ClickButton(IDOK); });
    ASSERT_EQ(drv.Run(), IDOK);
    // The whole table is compared, because a digit typed on a header could land outside the
    // visible entries. For the header at (0, 1) the cell formula gives (0 + 3) * 16 + 0 = 0x30,
    // which no cell shows.
    std::array<BYTE, 256> expected{};
    expected[0x40] = 0x11;
    EXPECT_EQ(drv.Table(), expected);
}

TEST_F(TranslationDialogTest, SymbolViewEditsTooAndShowsTheNewCharacter) {
    TranslationDialogDriver drv(ui, FALSE);
    drv.Then([&] { drv.ClickButton(kSymbol); });
    drv.Then([&] {
        // The click also moves the focus from the view button to the grid, which the digits need
        // in order to arrive there.
        drv.ClickCell(1, 1);
        ui.QueueText("4a");
    });
    drv.Then([&] { EXPECT_EQ(drv.CellText(1, 1), "J  "); });
    drv.Run();
    // No step presses OK here, and the table still holds the edit. A caller must therefore look at
    // the result of Run before it uses the table.
    EXPECT_EQ(drv.Table()[0x40], 0x4A);
}

TEST_F(TranslationDialogTest, TheFirstKeyGoesToOk) {
    TranslationDialogDriver drv(ui, FALSE);
    drv.SetRows(IdentityRows());
    drv.Then([&] {
        EXPECT_EQ(drv.FocusId(), IDOK);
        EXPECT_EQ(drv.Grid().m_nCurCol, 1);
        EXPECT_EQ(drv.Grid().m_nCurRow, 1);
        // Both of these are typed while OK has the focus, so neither may reach the grid or close
        // the dialog.
        ui.QueueTypedKey('A');
        ui.QueueText("5");
    });
    drv.Then([&] {
        EXPECT_TRUE(drv.Dialog().IsWindowVisible()) << "still open";
        EXPECT_EQ(drv.CellText(1, 1), "40 ");
        // Tab, Tab: Cancel, then the grid.
        ui.QueueTypedKey(VK_TAB);
        ui.QueueTypedKey(VK_TAB);
        ui.QueueText("5");
    });
    drv.Then([&] {
        EXPECT_EQ(drv.FocusId(), kGrid);
        // The value is 50 and not 55, so the 5 typed earlier on OK did not count as the first
        // digit of a pair.
        EXPECT_EQ(drv.CellText(1, 1), "50 ");
    });
    drv.Run();
}

TEST_F(TranslationDialogTest, EnterInTheGridAcceptsWithoutMovingTheCell) {
    TranslationDialogDriver drv(ui, FALSE);
    drv.Then([&] {
        drv.ClickCell(4, 4);
        ui.QueueText("9");
        ui.QueueTypedKey(VK_RETURN);
    });
    EXPECT_EQ(drv.Run(), IDOK);
    EXPECT_EQ(drv.Grid().m_nCurCol, 4);
    EXPECT_EQ(drv.Grid().m_nCurRow, 4);
    // Cell (4, 4) is entry (4 + 3) * 16 + 3 = 0x73. A single 9 leaves 0x90 there, so Enter accepts
    // a half-typed pair as it stands.
    EXPECT_EQ(drv.Table()[0x73], 0x90);
}

// A caller keeps twelve rows: in through HexRowsToTableEnd, out through
// BytesToHexRows of entries 0x40 to 0xFF, and only on OK.
TEST_F(TranslationDialogTest, OkReturnsAllEntriesAndCancelNone) {
    struct Case {
        const char* what;
        std::function<void(TranslationDialogDriver&)> end;
        intptr_t result;
    };
    const Case cases[] = {
        {"OK", [](TranslationDialogDriver& d) { d.ClickButton(IDOK); }, IDOK},
        {"Cancel", [](TranslationDialogDriver& d) { d.ClickButton(IDCANCEL); }, IDCANCEL},
        {"Escape", [this](TranslationDialogDriver&) { ui.QueueTypedKey(VK_ESCAPE); }, IDCANCEL},
        {"close box", [](TranslationDialogDriver&) {}, IDCANCEL},
    };
    for (const Case& c : cases) {
        const CStringArray original = IdentityRows();
        CStringArray rows = original;
        TranslationDialogDriver drv(ui, FALSE);
        drv.SetRows(rows);
        drv.Then([&] {
            // The edits hit the last and the first visible entry, 0xFF and 0x40, where an error of
            // one in the conversion to rows would show.
            drv.ClickCell(12, 16);
            ui.QueueText("00");
            drv.ClickCell(1, 1);
            ui.QueueText("7f");
        });
        // Ending the dialog is a step of its own, so that the digits queued above are handled
        // first.
        drv.Then([&] { c.end(drv); });
        const intptr_t result = drv.Run();
        EXPECT_EQ(result, c.result) << c.what;
        // This plays the caller's part: the rows are replaced after OK and left untouched after
        // any other result.
        if (result == IDOK) {
            rows = RowsOf(drv.Table());
        }
        if (c.result == IDOK) {
            ASSERT_EQ(rows.size(), 12u);
            CStringArray expected = original;
            expected[0].replace(0, 2, "7F");
            // A row has no comma at its end, so its last two characters are its last value, here
            // entry 0xFF.
            expected[11].replace(expected[11].size() - 2, 2, "00");
            EXPECT_EQ(rows, expected) << c.what;
        } else {
            EXPECT_EQ(rows, original) << c.what;
        }
    }
}

TEST_F(TranslationDialogTest, EntriesTheRowsDoNotCoverStartAtZero) {
    struct Case {
        size_t rows;
        int firstFilled;
    };
    // The rows are aligned to the end of the table, so the first entry filled is 256 - 16 * rows:
    // four rows start at 256 - 64 = 0xC0. With no rows that is 0x100, past the last entry, and
    // everything stays 0.
    const Case cases[] = {{12, 0x40}, {4, 0xC0}, {1, 0xF0}, {0, 0x100}, {16, 0x00}};
    for (const Case& c : cases) {
        CStringArray rows(c.rows, "01,01,01,01,01,01,01,01,01,01,01,01,01,01,01,01");
        TranslationDialogDriver drv(ui, TRUE);
        drv.SetRows(rows);
        drv.Then([&] {
            // Cell (1, 1) shows entry 0x40, which is zero only when the rows start after it.
            if (c.firstFilled > 0x40) {
                EXPECT_EQ(drv.CellText(1, 1), "00 ") << c.rows << " rows";
            }
            drv.ClickButton(IDOK);
        });
        ASSERT_EQ(drv.Run(), IDOK);
        const std::array<BYTE, 256> table = drv.Table();
        for (int e = 0; e < 256; ++e) {
            EXPECT_EQ(table[static_cast<size_t>(e)], e >= c.firstFilled ? 1 : 0)
                << c.rows << " rows, entry " << e;
        }
    }
}

TEST_F(TranslationDialogTest, MoreThanSixteenRowsKeepTheLastSixteen) {
    // Seventeen rows hold 272 values, 16 more than the table. Row 0 falls off the front and row 1
    // begins at entry 0, so giving row 1 a different value shows which row landed there.
    CStringArray rows(17, "AA,AA,AA,AA,AA,AA,AA,AA,AA,AA,AA,AA,AA,AA,AA,AA");
    rows[1] = "BB,BB,BB,BB,BB,BB,BB,BB,BB,BB,BB,BB,BB,BB,BB,BB";
    TranslationDialogDriver drv(ui, TRUE);
    drv.SetRows(rows);
    drv.Then([&] { drv.ClickButton(IDOK); });
    ASSERT_EQ(drv.Run(), IDOK);
    EXPECT_EQ(drv.Table()[0x00], 0xBB) << "row 1 of 17 is the first that fits";
    EXPECT_EQ(drv.Table()[0xFF], 0xAA);
}

} // namespace
} // namespace xlate_test

namespace xlate_test {
namespace {

// The dialog is taller than a terminal of 24 rows (23 below its key-help
// row): it is placed with its caption and top left in view, and the cut edges
// say that there is more. A screen it fits on shows no marks.
TEST(TranslationDialogOnASmallScreen, KeepsItsCaptionInViewAndShowsWhereItIsCut) {
    struct Case {
        int cols;
        int rows;
        bool cutBelow;
        bool cutRight;
    };
    const Case cases[] = {
        {80, 23, true, false},
        {80, 24, true, false},
        {60, 20, true, true},
        {100, 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
        // The screen size is fixed when the harness is made, so each case builds its own and this
        // test does without the shared fixture.
        UiTestHarness ui(UiTestHarness::Options{c.cols, c.rows, false});
        TranslationDialogDriver drv(ui, FALSE);
        drv.SetRows(IdentityRows());
        drv.Then([&] {
            ui.PaintNow();
            const std::optional<CPoint> caption = ui.Find("EBCDIC to ASCII");
            ASSERT_TRUE(caption.has_value()) << ui.ScreenText();
            CRect window;
            drv.Dialog().GetWindowRect(&window);
            EXPECT_GE(window.left, 0);
            // For a cut dialog the top must be exactly row 0. Otherwise the value is compared with
            // itself, and the next line alone decides.
            EXPECT_EQ(window.top, c.cutBelow ? 0 : window.top);
            EXPECT_GE(window.top, 0);
            const std::string last = ui.RowText(c.rows - 1);
            EXPECT_EQ(last.find("▼ more below ▼") != std::string::npos, c.cutBelow)
                << ui.ScreenText();
            // The arrows are counted over the whole right-hand column, since a cut on that side
            // may be marked in more than one row.
            int arrows = 0;
            for (int row = 0; row < c.rows; ++row) {
                arrows += ui.CellAt(c.cols - 1, row).ch == U'►' ? 1 : 0;
            }
            EXPECT_EQ(arrows > 0, c.cutRight) << ui.ScreenText();
            // The caption's own row must carry the mark too, so the cut can be seen at the top of
            // the dialog.
            EXPECT_EQ(ui.CellAt(c.cols - 1, caption->y).ch == U'►', c.cutRight);
        });
        drv.Run();
    }
}

} // namespace
} // namespace xlate_test
