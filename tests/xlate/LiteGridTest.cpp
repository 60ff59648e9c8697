// The grid control: its window class, the setters' rules, the current cell
// under keyboard and mouse, what repaints, the cell states and colours, and
// scrolling of a grid larger than its window, by the keys and by clicks on
// its scroll bars' cells.

#include <gtest/gtest.h>

#include "GridHost.h"
#include "platform/Module.h"
#include "platform/WindowClass.h"
#include "platform/WindowImpl.h"
#include "platform/WindowScrollBars.h"

namespace xlate_test {
namespace {

// Columns of three cells and rows of one cell: 20 + 1 by 13 + 1 pixels.
constexpr int kColPitch = 21;
constexpr int kRowPitch = 14;

// The grid adds a pixel to each width and height, so the sizes passed are the pitch less one.
// Columns then start every 21 pixels and rows every 14, which are whole screen cells.
void CellSized(CLiteGrid& grid) {
    grid.SetColumnWidth(kColPitch - 1);
    grid.SetRowHeight(kRowPitch - 1);
}

// A grid of cols x rows cells whose window is w x h whole cells of the grid.
struct Sized {
    int cols;
    int rows;
    int visibleCols;
    int visibleRows;
};

class LiteGridTest : public ::testing::Test {
protected:
    // Makes a dialog whose grid has the given counts in a window of the given size: {10, 10, 5, 5}
    // gives 10 x 10 cells in 105 by 70 pixels. The window size is that before scroll bars take
    // their share.
    std::unique_ptr<CGridHostDialog> Host(Sized s) {
        auto host = std::make_unique<CGridHostDialog>(ui, s.visibleCols * kColPitch,
                                                      s.visibleRows * kRowPitch);
        // The sizes are captured by value because this runs during Run, when the parameter is
        // gone.
        host->configure = [s](CLiteGrid& grid) {
            CellSized(grid);
            grid.SetColumnCount(s.cols);
            grid.SetRowCount(s.rows);
        };
        return host;
    }
    // The default 6 x 4 grid, all of it visible.
    std::unique_ptr<CGridHostDialog> FittingHost() { return Host({6, 4, 6, 4}); }

    // Points in these tests hold a column in x and a row in y, not pixels.
    static CPoint Current(const CLiteGrid& grid) { return {grid.m_nCurCol, grid.m_nCurRow}; }
    static CPoint Position(const CLiteGrid& grid) { return {grid.m_nLeftCol, grid.m_nTopRow}; }
    // With a null rectangle GetUpdateRect only tells whether a repaint is pending; it does not
    // clear it.
    static bool Invalid(CLiteGrid& grid) { return grid.GetUpdateRect(nullptr) != FALSE; }

    UiTestHarness ui;
};

TEST_F(LiteGridTest, ClassIsRegisteredOnceAndNamedByTheWindow) {
    CLiteGrid first;
    CLiteGrid second; // finds the class already there
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), "LiteGrid", &wc));
    EXPECT_EQ(wc.style, 0x000Bu);
    EXPECT_EQ(wc.lpfnWndProc, &::DefWindowProc);
    // A window class names a system colour by its index plus one, so that colour 0 can be told
    // from no brush at all.
    EXPECT_EQ(wc.hbrBackground, COLOR_WINDOW + 1);
    EXPECT_EQ(wc.hCursor, IDC_ARROW);
    CREATESTRUCT cs;
    // Starting from another class name shows that PreCreateWindow replaces it.
    cs.lpszClass = "Static";
    ASSERT_TRUE(first.PreCreateWindow(cs));
    EXPECT_EQ(cs.lpszClass, "LiteGrid");
}

// Each setter alone on a painted grid: what it changes and whether it repaints.
TEST_F(LiteGridTest, SettersIgnoreValuesOutsideTheirRules) {
    struct Case {
        const char* what;
        std::function<void(CLiteGrid&)> set;
        // The pointer to member lets one loop read back whichever field the setter changes.
        int CLiteGrid::*member;
        int expected;
        bool repaints;
    };
    // Counts and sizes of zero or less leave the old value in place, but zero fixed columns are
    // accepted and only -1 is refused. Setting the value already held causes no repaint.
    const Case cases[] = {
        {"column count 0", [](CLiteGrid& g) { g.SetColumnCount(0); }, &CLiteGrid::m_nCols, 6,
         false},
        {"column count -2", [](CLiteGrid& g) { g.SetColumnCount(-2); }, &CLiteGrid::m_nCols, 6,
         false},
        {"column count 8", [](CLiteGrid& g) { g.SetColumnCount(8); }, &CLiteGrid::m_nCols, 8, true},
        {"row count 0", [](CLiteGrid& g) { g.SetRowCount(0); }, &CLiteGrid::m_nRows, 4, false},
        {"row count 1", [](CLiteGrid& g) { g.SetRowCount(1); }, &CLiteGrid::m_nRows, 1, true},
        {"row height -3", [](CLiteGrid& g) { g.SetRowHeight(-3); }, &CLiteGrid::m_nRowHeight, 13,
         false},
        {"row height same", [](CLiteGrid& g) { g.SetRowHeight(13); }, &CLiteGrid::m_nRowHeight, 13,
         false},
        {"row height 27", [](CLiteGrid& g) { g.SetRowHeight(27); }, &CLiteGrid::m_nRowHeight, 27,
         true},
        {"column width 0", [](CLiteGrid& g) { g.SetColumnWidth(0); }, &CLiteGrid::m_nColWidth, 20,
         false},
        {"column width 41", [](CLiteGrid& g) { g.SetColumnWidth(41); }, &CLiteGrid::m_nColWidth, 41,
         true},
        {"fixed columns -1", [](CLiteGrid& g) { g.SetFixedColumnCount(-1); },
         &CLiteGrid::m_nFixedCols, 1, false},
        {"fixed columns 0", [](CLiteGrid& g) { g.SetFixedColumnCount(0); },
         &CLiteGrid::m_nFixedCols, 0, true},
        {"fixed rows same", [](CLiteGrid& g) { g.SetFixedRowCount(1); }, &CLiteGrid::m_nFixedRows,
         1, false},
        {"fixed rows 2", [](CLiteGrid& g) { g.SetFixedRowCount(2); }, &CLiteGrid::m_nFixedRows, 2,
         true},
    };
    // Each case gets a new dialog, so it starts from the default 6 x 4 grid whatever the case
    // before it set.
    for (const Case& c : cases) {
        auto host = FittingHost();
        host->Then([&] {
            // Painting first empties the update region; a repaint found later can then only come
            // from the setter.
            ui.PaintNow();
            // ASSERT returns from this lambda only. The modal loop and the remaining cases still
            // run after a failure.
            ASSERT_FALSE(Invalid(host->grid));
            c.set(host->grid);
            EXPECT_EQ(host->grid.*c.member, c.expected) << c.what;
            EXPECT_EQ(Invalid(host->grid), c.repaints) << c.what;
            // The cell store must follow both counts at once: 8 columns by 4 rows need 32
            // elements, 6 columns by 1 row need 6.
            EXPECT_EQ(host->grid.m_cells.size(),
                      static_cast<size_t>(host->grid.m_nCols * host->grid.m_nRows))
                << c.what;
        });
        host->Run();
    }
}

TEST_F(LiteGridTest, TextsKeepTheirIndexWhenTheCountsChange) {
    CLiteGrid grid; // 6 x 4
    // A text is stored at row * columns + column, here 1 * 6 + 1 = 7. With three columns the same
    // element is read at 7 / 3 = row 2 and 7 % 3 = column 1.
    grid.SetCellText(1, 1, "seven");
    grid.SetCellText(5, 3, "last");
    grid.SetColumnCount(3);
    EXPECT_EQ(grid.GetCellText(1, 2), "seven") << "element 7 is now column 1 of row 2";
    // Ten rows of three make 30 elements, and column 2 of row 9 is the last of them, number 29.
    // Elements added by growing must read as empty.
    grid.SetRowCount(10);
    EXPECT_EQ(grid.GetCellText(2, 9), "");
    // Cells outside the grid hold nothing and take nothing.
    grid.SetCellText(3, 0, "outside");
    grid.SetCellText(-1, 0, "outside");
    // By the index formula alone, column 3 of row 0 would be element 3, which belongs to column 0
    // of row 1. The column therefore has to be checked by itself, not just the resulting index.
    EXPECT_EQ(grid.GetCellText(3, 0), "");
    EXPECT_EQ(grid.GetCellText(0, 10), "");
}

// Movement stops at the first data cell as well as at the last. From (5, 3), one left gives column
// 4 and three ups give rows 2, 1 and 1 again, because row 0 is fixed. Paging, Home, End and Delete
// leave the current cell alone.
TEST_F(LiteGridTest, ArrowsMoveTheCurrentCellAndStopAtTheEdges) {
    struct Case {
        CPoint start;
        std::vector<UINT> keys;
        CPoint expected;
    };
    // Data cells are columns 1 to 5 and rows 1 to 3.
    const Case cases[] = {
        {{1, 1}, {VK_LEFT}, {1, 1}},
        {{1, 1}, {VK_UP}, {1, 1}},
        {{5, 2}, {VK_RIGHT}, {5, 2}},
        {{3, 3}, {VK_DOWN}, {3, 3}},
        {{1, 1}, {VK_RIGHT, VK_RIGHT, VK_DOWN}, {3, 2}},
        {{5, 3}, {VK_LEFT, VK_UP, VK_UP, VK_UP}, {4, 1}},
        {{2, 2}, {VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_DELETE}, {2, 2}},
    };
    for (const Case& c : cases) {
        auto host = FittingHost();
        host->Then([&] {
            host->grid.SetCurrentCell(c.start.x, c.start.y, FALSE);
            // The OK button has the focus at the start, so without this the keys would not go to
            // the grid.
            host->grid.SetFocus();
            for (UINT vk : c.keys) {
                ui.QueueKey(vk);
            }
        });
        // The queued keys are handled only after the step above returns, so their effect is
        // checked in a step of its own.
        host->Then([&] {
            EXPECT_EQ(Current(host->grid), c.expected) << c.start.x << "," << c.start.y;
            EXPECT_EQ(Position(host->grid), CPoint(0, 0));
        });
        host->Run();
    }
}

TEST_F(LiteGridTest, EnterReachesTheDialogAndLeavesTheCurrentCell) {
    auto host = FittingHost();
    host->Then([&] {
        host->grid.SetCurrentCell(3, 2, FALSE);
        host->grid.SetFocus();
        ui.QueueTypedKey(VK_RETURN);
    });
    // IDOK as the result shows that the grid let Enter through to the dialog. The grid object
    // belongs to the host, so its current cell can still be read after the loop has ended.
    EXPECT_EQ(host->Run(), IDOK) << "the default button took Enter";
    EXPECT_EQ(Current(host->grid), CPoint(3, 2));
}

TEST_F(LiteGridTest, ClickFocusesAndClampsToTheNearestDataCell) {
    struct Case {
        CPoint clicked;
        CPoint expected;
    };
    // Column and row are clamped separately: a click on (0, 2) raises only the column and gives
    // (1, 2), a click on the corner raises both.
    const Case cases[] = {
        {{0, 0}, {1, 1}}, {{0, 2}, {1, 2}}, {{4, 0}, {4, 1}}, {{4, 3}, {4, 3}}, {{1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        auto host = FittingHost();
        host->Then([&] {
            // No case expects (2, 2), so a click that did nothing would fail each of them.
            host->grid.SetCurrentCell(2, 2, FALSE);
            host->ClickCell(c.clicked.x, c.clicked.y);
        });
        host->Then([&] {
            EXPECT_EQ(Current(host->grid), c.expected) << c.clicked.x << "," << c.clicked.y;
            EXPECT_EQ(CWnd::GetFocus()->GetSafeHwnd(), host->grid.GetSafeHwnd());
        });
        host->Run();
    }
}

// Setting the current cell by mouse must leave the scroll position as it was, unlike moving it by
// key. Four whole columns and rows fit beside the bars, so the position can go up to 12 - 4 = 8
// and (3, 4) is reached without clamping.
TEST_F(LiteGridTest, ClickOnAScrolledGridNeverScrolls) {
    auto host = Host({12, 12, 5, 5});
    host->Then([&] {
        host->grid.ScrollTo(3, 4);
        // The first visible column and row are drawn as fixed, but only indexes count.
        host->ClickCell(3, 4);
    });
    // Each click needs the next step to be seen, since it is only queued by the step that asks for
    // it.
    host->Then([&] {
        EXPECT_EQ(Current(host->grid), CPoint(3, 4));
        EXPECT_EQ(Position(host->grid), CPoint(3, 4));
        // A cell only partly in view.
        host->ClickCell(6, 7);
    });
    host->Then([&] {
        EXPECT_EQ(Current(host->grid), CPoint(6, 7));
        EXPECT_EQ(Position(host->grid), CPoint(3, 4));
    });
    host->Run();
}

TEST_F(LiteGridTest, MovingRepaintsTheTwoCellsAndStayingRepaintsNothing) {
    auto host = FittingHost();
    host->Then([&] {
        CRecordingGrid& grid = host->grid;
        ui.PaintNow();
        grid.SetCurrentCell(1, 1, TRUE);
        EXPECT_FALSE(Invalid(grid)) << "the current cell again";
        grid.SetCurrentCell(3, 2, TRUE);
        CRect update;
        ASSERT_TRUE(grid.GetUpdateRect(&update));
        CRect expected;
        // GetUpdateRect reports the bounding box of the update region. Two cells apart therefore
        // show as one rectangle, here over columns 1 to 3 and rows 1 and 2.
        expected.UnionRect(grid.GetCellRect(1, 1), grid.GetCellRect(3, 2));
        EXPECT_EQ(update, expected);
        // The cells are redrawn without erasing the background first, while a scroll does ask for
        // erasing.
        EXPECT_FALSE(grid.m_hWnd->erase);
        EXPECT_EQ(Position(grid), CPoint(0, 0));
    });
    host->Run();
}

TEST_F(LiteGridTest, FocusChangesRepaintTheWholeGridAndTheFocusState) {
    auto host = FittingHost();
    host->Then([&] {
        CRecordingGrid& grid = host->grid;
        ui.PaintNow();
        EXPECT_EQ(grid.LastState(1, 1), static_cast<int>(GCS_CURRENT)) << "OK has the focus";
        grid.SetFocus();
        CRect update;
        ASSERT_TRUE(grid.GetUpdateRect(&update));
        CRect client;
        grid.GetClientRect(&client);
        EXPECT_EQ(update, client);
        EXPECT_FALSE(grid.m_hWnd->erase);
        // The paint adds new entries to the recording; without it LastState would still return the
        // state from before the focus change.
        ui.PaintNow();
        EXPECT_EQ(grid.LastState(1, 1), static_cast<int>(GCS_CURRENT | GCS_FOCUS));
        // Moving the focus to the button tests the loss of focus, which must invalidate the grid
        // and take GCS_FOCUS away again.
        host->GetDlgItem(IDOK)->SetFocus();
        EXPECT_TRUE(Invalid(grid));
        ui.PaintNow();
        EXPECT_EQ(grid.LastState(1, 1), static_cast<int>(GCS_CURRENT));
    });
    host->Run();
}

TEST_F(LiteGridTest, CellStatesAndColours) {
    struct Case {
        int fixedCols;
        int fixedRows;
        CPoint current;
        CPoint cell;
        UINT state;
        int background;
    };
    // A cell can be current and fixed at once: (0, 1) carries both flags, and its background stays
    // that of a fixed cell. With no fixed rows, row 0 is plain data, so (3, 0) can be current and
    // highlighted. GCS_FOCUS is absent throughout because the OK button has the focus.
    const Case cases[] = {
        {1, 1, {1, 1}, {0, 0}, GCS_FIXED, COLOR_BTNFACE},
        {1, 1, {1, 1}, {3, 0}, GCS_FIXED, COLOR_BTNFACE},
        {1, 1, {1, 1}, {0, 2}, GCS_FIXED, COLOR_BTNFACE},
        {1, 1, {1, 1}, {1, 1}, GCS_CURRENT, COLOR_HIGHLIGHT},
        {1, 1, {1, 1}, {2, 2}, 0, COLOR_WINDOW},
        {1, 1, {0, 1}, {0, 1}, GCS_CURRENT | GCS_FIXED, COLOR_BTNFACE},
        {2, 0, {3, 0}, {1, 0}, GCS_FIXED, COLOR_BTNFACE},
        {2, 0, {3, 0}, {3, 0}, GCS_CURRENT, COLOR_HIGHLIGHT},
        {0, 0, {1, 1}, {0, 0}, 0, COLOR_WINDOW},
    };
    for (const Case& c : cases) {
        auto host = FittingHost();
        // This replaces the configuration set by FittingHost, so the counts stay at the grid's
        // defaults.
        host->configure = [&c](CLiteGrid& grid) {
            CellSized(grid);
            grid.SetFixedColumnCount(c.fixedCols);
            grid.SetFixedRowCount(c.fixedRows);
            grid.SetCurrentCell(c.current.x, c.current.y, FALSE);
        };
        host->Then([&] {
            // ScreenCell has to come first: it paints before it reads, and that paint records the
            // state LastState looks up.
            const Cell& look = host->ScreenCell(c.cell.x, c.cell.y);
            EXPECT_EQ(host->grid.LastState(c.cell.x, c.cell.y), static_cast<int>(c.state))
                << c.cell.x << "," << c.cell.y;
            EXPECT_EQ(look.bg, GetSysColor(c.background)) << c.cell.x << "," << c.cell.y;
        });
        host->Run();
    }
}

// Columns of six cells (41 + 1 pixels): "ab" starts (41 - 14) / 2 = 13 pixels in.
TEST_F(LiteGridTest, TextsAreCentredAndClippedToTheirCell) {
    // Six columns of 42 pixels each, so a column covers six screen cells and texts can be read
    // back by character.
    CGridHostDialog host(ui, 6 * 42, 4 * kRowPitch);
    host.configure = [](CLiteGrid& grid) {
        grid.SetColumnWidth(41);
        grid.SetRowHeight(kRowPitch - 1);
        grid.SetCellText(1, 0, "ab");
        grid.SetCellText(2, 2, "ABCDEFGHIJ");
        grid.SetCellText(3, 2, "xy");
    };
    // For "ab", 13 pixels fall in the second screen cell of 7 pixels, hence one blank before it.
    // Ten letters need 70 pixels where 41 are free, so that text starts at the left edge and keeps
    // six letters; the neighbour's text follows at its own centred place.
    host.Then([&] {
        EXPECT_EQ(host.ScreenText(1, 0, 6), " ab   ");
        EXPECT_EQ(host.ScreenText(2, 2, 12), "ABCDEF xy   ")
            << "cut at its cell, from its left edge";
        EXPECT_EQ(host.ScreenCell(2, 2).fg, GetSysColor(COLOR_WINDOWTEXT));
    });
    host.Run();
}

TEST_F(LiteGridTest, AGridThatFitsShowsNoScrollBarAndStaysAtTheOrigin) {
    auto host = FittingHost();
    host->Then([&] {
        CRecordingGrid& grid = host->grid;
        EXPECT_EQ(grid.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
        EXPECT_EQ(grid.m_nMaxLeftCol, 0);
        EXPECT_EQ(grid.m_nMaxTopRow, 0);
        // With both maxima at 0, a direct scroll and a scroll to the bottom are clamped back to
        // the origin.
        grid.ScrollTo(2, 3);
        grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
        EXPECT_EQ(Position(grid), CPoint(0, 0));
    });
    host->Run();
}

// The ranges are those of the final client area: a bar that shows takes room
// that may call for the other bar.
TEST_F(LiteGridTest, ScrollRangesFollowTheFinalClientArea) {
    struct Case {
        Sized size;
        int maxLeft;
        int maxTop;
        bool hbar;
        bool vbar;
    };
    // A maximum is the count less the whole columns or rows in view. For {5, 10, 5, 5}, ten rows
    // in 70 pixels call for the vertical bar; it leaves 105 - 7 = 98 pixels, only four whole
    // columns of 21, so the maximum is 5 - 4 = 1 and the horizontal bar shows too. For {10, 3, 5,
    // 5}, three rows still fit above the horizontal bar, so all 105 pixels stay and the maximum is
    // 10 - 5 = 5.
    const Case cases[] = {
        {{10, 10, 5, 5}, 6, 6, true, true},
        {{5, 10, 5, 5}, 1, 6, true, true}, // the vertical bar leaves four columns
        {{10, 3, 5, 5}, 5, 0, true, false},
        {{3, 10, 5, 5}, 0, 5, false, true},
        {{5, 5, 5, 5}, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        auto host = Host(c.size);
        host->Then([&] {
            CRecordingGrid& grid = host->grid;
            const std::string what =
                std::to_string(c.size.cols) + "x" + std::to_string(c.size.rows);
            EXPECT_EQ(grid.m_nMaxLeftCol, c.maxLeft) << what;
            EXPECT_EQ(grid.m_nMaxTopRow, c.maxTop) << what;
            // Starting at -1 keeps a range that was not filled in from passing as the expected 0.
            int lo = -1;
            int hi = -1;
            grid.GetScrollRange(SB_HORZ, &lo, &hi);
            EXPECT_EQ(hi, c.maxLeft) << what;
            grid.GetScrollRange(SB_VERT, &lo, &hi);
            EXPECT_EQ(hi, c.maxTop) << what;
            CRect client;
            grid.GetClientRect(&client);
            EXPECT_EQ(client.Width(), 5 * kColPitch - (c.vbar ? kCellWidth : 0)) << what;
            EXPECT_EQ(client.Height(), 5 * kRowPitch - (c.hbar ? kCellHeight : 0)) << what;
            // The flag must be down again once sizing is over, whichever bars were shown or hidden
            // on the way.
            EXPECT_FALSE(grid.m_bInScrollUpdate);
        });
        host->Run();
    }
}

TEST_F(LiteGridTest, ScrollToClampsAndMovesTheBars) {
    struct Case {
        CPoint to;
        CPoint expected;
    };
    // Each axis is clamped to 0..6 by itself, so (99, 2) becomes (6, 2). The last case must end at
    // (6, 6), since the check for no repaint below scrolls there again.
    const Case cases[] = {
        {{-2, -5}, {0, 0}}, {{3, 4}, {3, 4}}, {{99, 2}, {6, 2}},
        {{1, 99}, {1, 6}},  {{6, 6}, {6, 6}},
    };
    auto host = Host({10, 10, 5, 5});
    host->Then([&] {
        CRecordingGrid& grid = host->grid;
        for (const Case& c : cases) {
            grid.ScrollTo(c.to.x, c.to.y);
            EXPECT_EQ(Position(grid), c.expected) << c.to.x << "," << c.to.y;
            EXPECT_EQ(grid.GetScrollPos(SB_HORZ), c.expected.x);
            EXPECT_EQ(grid.GetScrollPos(SB_VERT), c.expected.y);
        }
        ui.PaintNow();
        grid.ScrollTo(6, 6);
        EXPECT_FALSE(Invalid(grid)) << "no move, no repaint";
        // One column back is a real move, so it must invalidate the grid and ask for the
        // background to be erased.
        grid.ScrollTo(5, 6);
        EXPECT_TRUE(Invalid(grid));
        EXPECT_TRUE(grid.m_hWnd->erase);
    });
    host->Run();
}

// On character cells each bar shows its arrows and its thumb in the cells the
// mouse finds them in: a click on an arrow scrolls a row or column, a click on
// the track beside the thumb a page (the rows or columns that the other bar
// leaves in view: four).
TEST_F(LiteGridTest, ClicksOnTheScrollBarsCellsScrollTheGrid) {
    struct Case {
        const char* what;
        int bar;
        char32_t shown; // the character of the cell clicked
        int from;       // the position before
        int expected;
    };
    // Arrows move by one and stop at the ends. The track moves by a page of four: from 0 to 4
    // below the thumb, from 6 to 2 on its left.
    const Case cases[] = {
        {"the down arrow", SB_VERT, U'▼', 0, 1},
        {"the up arrow", SB_VERT, U'▲', 3, 2},
        {"the up arrow at the top", SB_VERT, U'▲', 0, 0},
        {"the track below the thumb", SB_VERT, U'░', 0, 4},
        {"the right arrow", SB_HORZ, U'►', 2, 3},
        {"the left arrow", SB_HORZ, U'◄', 2, 1},
        {"the track left of the thumb", SB_HORZ, U'░', 6, 2},
    };
    // One dialog serves all the cases, as each first step sets its own starting position.
    auto host = Host({10, 10, 5, 5});
    for (const Case& c : cases) {
        // The steps run after this loop has ended. Capturing c by reference still works because it
        // refers to an element of cases, which lives until Run returns.
        host->Then([&host, &c, this] {
            CRecordingGrid& grid = host->grid;
            grid.ScrollTo(c.bar == SB_HORZ ? c.from : 0, c.bar == SB_VERT ? c.from : 0);
            const std::optional<ScrollBarLayout> l = scrollbars::LayoutOf(grid.m_hWnd, c.bar);
            ASSERT_TRUE(l.has_value()) << c.what;
            CRect target = c.shown == U'▲' || c.shown == U'◄' ? l->first : l->last;
            if (c.shown == U'░') {
                // The track's first or last cell, whichever the thumb is not on.
                const bool after = c.bar == SB_VERT ? l->thumb.bottom < l->track.bottom
                                                    : l->thumb.right < l->track.right;
                target = c.bar == SB_VERT
                             ? (after ? CRect(l->track.left, l->track.bottom - kCellHeight,
                                              l->track.right, l->track.bottom)
                                      : CRect(l->track.left, l->track.top, l->track.right,
                                              l->track.top + kCellHeight))
                             : (after ? CRect(l->track.right - kCellWidth, l->track.top,
                                              l->track.right, l->track.bottom)
                                      : CRect(l->track.left, l->track.top,
                                              l->track.left + kCellWidth, l->track.bottom));
            }
            // The layout is in pixels, while the harness clicks and reads by character cell.
            const int col = target.left / kCellWidth;
            const int row = target.top / kCellHeight;
            ui.PaintNow();
            // Checking the character before the click shows that the bar is drawn where the mouse
            // will look for it.
            EXPECT_EQ(ui.CellAt(col, row).ch, c.shown) << c.what;
            ui.QueueClick(col, row);
        });
        host->Then(
            [&host, &c] { EXPECT_EQ(host->grid.GetScrollPos(c.bar), c.expected) << c.what; });
    }
    host->Run();
}

TEST_F(LiteGridTest, EveryScrollCode) {
    struct Case {
        UINT code;
        int thumb;
        int expected;
    };
    // From position 3 of 0..6, a page of four cells.
    const Case cases[] = {
        {SB_LINEUP, 0, 2},        {SB_LINEDOWN, 0, 4},    {SB_PAGEUP, 0, 0}, {SB_PAGEDOWN, 0, 6},
        {SB_THUMBPOSITION, 5, 5}, {SB_THUMBTRACK, 1, 1},  {SB_TOP, 0, 0},    {SB_BOTTOM, 0, 6},
        {SB_ENDSCROLL, 5, 3},     {SB_THUMBTRACK, 40, 6},
    };
    for (const UINT message : {WM_HSCROLL, WM_VSCROLL}) {
        for (const Case& c : cases) {
            auto host = Host({10, 10, 5, 5});
            host->Then([&] {
                CRecordingGrid& grid = host->grid;
                grid.ScrollTo(3, 3);
                // The scroll code travels in the low word and the thumb position in the high word.
                // SendMessage returns after the message is handled, so the result can be checked
                // in the same step.
                grid.SendMessage(message,
                                 MAKEWPARAM(static_cast<WORD>(c.code), static_cast<WORD>(c.thumb)));
                // The other axis must keep its 3, which shows that each message moves only its own
                // bar.
                const CPoint expected =
                    message == WM_HSCROLL ? CPoint(c.expected, 3) : CPoint(3, c.expected);
                EXPECT_EQ(Position(grid), expected) << message << " code " << c.code;
            });
            host->Run();
        }
    }
}

// The view moves only as far as needed. From column 1, four rights reach column 5, and the left
// column becomes 2 so that columns 2 to 5 show. Four lefts then pass through 4, 3 and 2 without
// scrolling, and only column 1 pulls the view back to 1.
TEST_F(LiteGridTest, KeyboardScrollsToKeepTheCurrentCellVisible) {
    struct Case {
        std::vector<UINT> keys;
        CPoint current;
        CPoint position;
    };
    // Four whole columns and rows show beside the bars.
    const Case cases[] = {
        {{VK_RIGHT, VK_RIGHT}, {3, 1}, {0, 0}},
        {{VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, {5, 1}, {2, 0}},
        {{VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT},
         {1, 1},
         {1, 0}},
        {std::vector<UINT>(12, VK_DOWN), {1, 9}, {0, 6}},
        {std::vector<UINT>(12, VK_RIGHT), {9, 1}, {6, 0}},
    };
    for (const Case& c : cases) {
        auto host = Host({10, 10, 5, 5});
        host->Then([&] {
            // Keys go to the window with the focus, and the dialog opens with it on the OK button.
            host->grid.SetFocus();
            for (UINT vk : c.keys) {
                ui.QueueKey(vk);
            }
        });
        host->Then([&] {
            EXPECT_EQ(Current(host->grid), c.current) << c.keys.size() << " keys";
            EXPECT_EQ(Position(host->grid), c.position) << c.keys.size() << " keys";
        });
        host->Run();
    }
}

// Resizing from the far corner of a 10 x 10 grid in a window of 5 x 5 cells.
// A window that holds all columns only while no vertical bar shows once made
// the bars come and go without end.
TEST_F(LiteGridTest, ResizingClampsThePositionOnceTheBarsSettle) {
    struct Case {
        int cols; // window size in cells of the grid
        int rows;
        CPoint position;
        bool hbar;
        bool vbar;
    };
    // For 10 x 8, the window is 210 by 112 pixels. Ten rows need the vertical bar, which leaves
    // 203 pixels or nine columns; the horizontal bar this calls for leaves 98 pixels or seven
    // rows, so the maxima are 1 and 3. For 12 x 7, the vertical bar still leaves room for eleven
    // columns, so no second bar appears.
    const Case cases[] = {
        {10, 10, {0, 0}, false, false}, {10, 8, {1, 3}, true, true}, {12, 7, {0, 3}, false, true},
        {4, 12, {6, 0}, true, false},   {6, 6, {5, 5}, true, true},
    };
    for (const Case& c : cases) {
        auto host = Host({10, 10, 5, 5});
        host->Then([&] {
            CRecordingGrid& grid = host->grid;
            // The start is the far corner, and no case has a maximum above 6. The position after
            // resizing therefore equals the new maximum on both axes, which the checks below rely
            // on.
            grid.ScrollTo(6, 6);
            CRect rect;
            grid.GetWindowRect(&rect);
            // MoveWindow expects coordinates of the dialog's client area; the conversion keeps the
            // grid's corner in place while its size changes.
            host->ScreenToClient(&rect);
            grid.MoveWindow(rect.left, rect.top, c.cols * kColPitch, c.rows * kRowPitch);
            const std::string what = std::to_string(c.cols) + "x" + std::to_string(c.rows);
            EXPECT_EQ(Position(grid), c.position) << what;
            EXPECT_EQ(grid.m_nMaxLeftCol, c.position.x) << what;
            EXPECT_EQ(grid.m_nMaxTopRow, c.position.y) << what;
            EXPECT_EQ((grid.GetStyle() & WS_HSCROLL) != 0, c.hbar) << what;
            EXPECT_EQ((grid.GetStyle() & WS_VSCROLL) != 0, c.vbar) << what;
            EXPECT_FALSE(grid.m_bInScrollUpdate) << what;
        });
        host->Run();
    }
}

} // namespace
} // namespace xlate_test
