// Geometry and drawing on character cells: dialog units, fills and text on
// cells, clipping, composition of overlapping windows, the non-client parts,
// repainting only when something is invalid, and the caret.

#include "PlatformTestSupport.h"

#include "platform/Caret.h"
#include "platform/DC.h"
#include "platform/Utf8Text.h"

namespace platform_test {
namespace {

// Halves decide the rounding rule: 2 units are 3.5 pixels and become 4, and -2 units become -4,
// where rounding upwards would give -3. With 7 by 14 pixels to a cell, 4 units across or 8 units
// down make one cell.
TEST(DialogUnits, MapToPixelsRoundingHalfAwayFromZero) {
    struct Case {
        int units;
        int pixels;
    };
    // One unit is 1.75 pixels each way.
    const Case cases[] = {{0, 0},   {1, 2},   {2, 4},    {3, 5},     {4, 7},     {6, 11},
                          {-1, -2}, {-2, -4}, {-6, -11}, {167, 292}, {282, 494}, {8, 14}};
    for (const Case& c : cases) {
        const CRect mapped = DialogUnitsToPixels(CRect(c.units, c.units, c.units, c.units));
        EXPECT_EQ(mapped, CRect(c.pixels, c.pixels, c.pixels, c.pixels)) << c.units;
    }
    // The dialog is never opened, so the mapping must work without a window. Left 1 and right 3
    // become 2 and 5, a width of 3 pixels, while mapping the width of 2 units by itself would give
    // 4.
    CDialog dialog(0);
    CRect rect(1, 2, 3, 167);
    dialog.MapDialogRect(&rect);
    EXPECT_EQ(rect, CRect(2, 4, 5, 292)) << "each edge on its own";
}

// A test opens windows at whole cells, lets PaintNow bring the screen up to date, draws or changes
// something, and reads the result back from the composed screen. Coordinates passed to a device
// context are client pixels, while those passed to Desk and Cells are desktop cells, so a window
// opened at column 2 needs that offset added. Tests that need a running loop use a TestDialog and
// queued calls instead.
class DrawingTest : public testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
    // A visible top-level window without caption at cell (col, row).
    void Open(RecordingWnd& wnd, int col, int row, int cols, int rows, DWORD extra = 0) {
        // Without caption or border the client area starts at the window's corner, so client pixel
        // (0, 0) lies in cell (col, row). Tests rely on this when they turn client positions into
        // cells.
        ASSERT_TRUE(wnd.CreateEx(0, kPlainClass, "", WS_POPUP | WS_VISIBLE | extra,
                                 CRect(CPoint(col * 7, row * 14), CSize(cols * 7, rows * 14)),
                                 nullptr, 0));
    }
    const Screen& Desk() { return ui.Session().GetScreen(); }
    // The characters of n cells; the second cell of a wide character is "+".
    std::string Cells(int col, int row, int n) {
        std::u32string text;
        for (int c = col; c < col + n; ++c) {
            const char32_t ch = Desk().At(c, row).ch;
            text.push_back(ch == kWideCharTail ? U'+' : ch);
        }
        return EncodeUtf8(text);
    }
    UiTestHarness ui;
    std::vector<std::string> log;
};

// A fill covers the cells whose centre pixel it covers.
TEST_F(DrawingTest, FillsCoverCellsByTheirCentrePixel) {
    struct Case {
        CRect rect;
        std::string covered; // cells 0..3 of row 0 after the fill ('#' = filled)
    };
    // The centre pixel of the first cell is (3, 7), and the next centres follow at x 10, 17 and
    // 24. Right and bottom edges are exclusive: a fill from 0 to 4 includes pixel 3, one from 0 to
    // 3 does not. A single pixel row at y 7 is enough, while a fill starting at y 8 misses the
    // whole row.
    const Case cases[] = {
        {CRect(0, 0, 4, 14), "#..."},   {CRect(0, 0, 3, 14), "...."},
        {CRect(3, 7, 11, 8), "##.."},   {CRect(4, 0, 28, 7), "....."},
        {CRect(-7, 0, 18, 14), "###."}, {CRect(0, 8, 28, 14), "...."},
    };
    RecordingWnd wnd("w", log);
    Open(wnd, 2, 1, 4, 2);
    const COLORREF red = RGB(255, 0, 0);
    for (const Case& c : cases) {
        // The repaint has to remove the red of the previous case: the second case expects no
        // filled cell right after the first has filled one.
        ui.PaintNow();
        CClientDC dc(&wnd);
        dc.FillSolidRect(c.rect, red);
        std::string covered;
        for (int col = 0; col < 4; ++col) {
            covered += Desk().At(2 + col, 1).bg == red ? '#' : '.';
        }
        EXPECT_EQ(covered, c.covered.substr(0, 4))
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    }
}

TEST_F(DrawingTest, TextSnapsToTheCellOfItsFirstPixelAndIsClipped) {
    struct Case {
        int x, y;
        UINT options;
        CRect clip;
        std::string row0;
        std::string row1;
    };
    // The cell is found by rounding down: x 6 is still cell 0 and x 7 is cell 1, y 13 is row 0 and
    // y 14 is row 1. At x 35 the text starts in the last of six cells, so one letter is left, and
    // at x -7 the first letter falls off on the left.
    const Case cases[] = {
        {0, 0, 0, {}, "abc   ", "      "},
        {6, 0, 0, {}, "abc   ", "      "},
        {7, 0, 0, {}, " abc  ", "      "},
        {0, 13, 0, {}, "abc   ", "      "},
        {0, 14, 0, {}, "      ", "abc   "},
        {35, 0, 0, {}, "     a", "      "}, // the window's edge clips
        {0, 0, ETO_CLIPPED, CRect(7, 0, 14, 14), " b    ", "      "},
        {-7, 0, 0, {}, "bc    ", "      "},
    };
    RecordingWnd wnd("w", log);
    Open(wnd, 1, 1, 6, 2);
    for (const Case& c : cases) {
        ui.PaintNow();
        CClientDC dc(&wnd);
        dc.FillSolidRect(CRect(0, 0, 42, 28), RGB(255, 255, 255));
        // An empty rectangle in the table stands for no clip and is passed as a null pointer.
        dc.ExtTextOut(c.x, c.y, c.options, c.clip.IsRectEmpty() ? nullptr : &c.clip, "abc");
        EXPECT_EQ(Cells(1, 1, 6), c.row0) << c.x << "," << c.y;
        EXPECT_EQ(Cells(1, 2, 6), c.row1) << c.x << "," << c.y;
        // The window starts at column 1, so column 0 is where the "a" of the case with x -7 would
        // land if it were not clipped.
        EXPECT_EQ(Cells(0, 1, 1), " ") << "nothing left of the window";
    }
}

TEST_F(DrawingTest, DrawTextAlignsAndUnderlinesTheMnemonic) {
    RecordingWnd wnd("w", log);
    Open(wnd, 0, 0, 10, 3);
    ui.PaintNow();
    CClientDC dc(&wnd);
    CRect line(0, 0, 70, 14);
    // The single & disappears and underlines the G, and the doubled one becomes one character, so
    // eleven characters in the source take nine cells.
    dc.DrawText("&Go && stop", &line, DT_LEFT | DT_SINGLELINE);
    EXPECT_EQ(Cells(0, 0, 10), "Go & stop ");
    EXPECT_TRUE(Desk().At(0, 0).underline);
    EXPECT_FALSE(Desk().At(3, 0).underline) << "&& is a plain &";
    CRect centred(0, 14, 70, 28);
    // Four characters take 28 of the 70 pixels. Half of the remaining 42 is 21, which is cell 3.
    dc.DrawText("abcd", &centred, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(Cells(0, 1, 10), "   abcd   ");
    CRect right(0, 28, 70, 42);
    // With DT_NOPREFIX the & is ordinary text and counts for the width: three characters take 21
    // pixels, so the text starts at pixel 49, cell 7.
    dc.DrawText("&xy", &right, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(Cells(0, 2, 10), "       &xy");
    // The accented letter is two bytes in UTF-8, so counting bytes would give 42 pixels. The text
    // height is 13 pixels, one less than a cell.
    EXPECT_EQ(dc.GetTextExtent("héllo"), CSize(35, 13)) << "7 pixels a code point";
}

// A wide character takes two cells, what follows it stays aligned, and one
// that would show only half (cut by the clip, the rectangle of DrawText or the
// window's edge) leaves a blank.
TEST_F(DrawingTest, WideCharactersTakeTwoCellsAndNeverShowHalf) {
    struct Case {
        const char* name;
        int x;
        UINT options;
        CRect clip;
        const char* text;
        std::string row; // cells 0..5 of the window
    };
    // In the clip from 0 to 14 the cells 0 and 1 are visible, but 日 needs 1 and 2, so cell 1 turns
    // blank. At x -7 its first half lies outside the window and its second half in cell 0, which
    // turns blank too, and the b still stands in cell 1.
    const Case cases[] = {
        {"aligned after it", 0, 0, {}, "a日b", "a日+b  "},
        {"two in a row", 7, 0, {}, "日本", " 日+本+ "},
        {"cut by the clip", 0, ETO_CLIPPED, CRect(0, 0, 14, 14), "a日b", "a     "},
        {"cut on its left by the clip", 0, ETO_CLIPPED, CRect(14, 0, 42, 14), "a日b", "   b  "},
        {"cut by the window's edge", 28, 0, {}, "ab日", "    ab"},
        {"cut on the left edge", -7, 0, {}, "日b", " b    "},
        {"emoji", 0, 0, {}, "\U0001F600!", "\U0001F600+!   "},
    };
    RecordingWnd wnd("w", log);
    Open(wnd, 1, 1, 6, 1);
    for (const Case& c : cases) {
        ui.PaintNow();
        CClientDC dc(&wnd);
        dc.FillSolidRect(CRect(0, 0, 42, 14), RGB(255, 255, 255));
        dc.ExtTextOut(c.x, 0, c.options, c.clip.IsRectEmpty() ? nullptr : &c.clip, c.text);
        EXPECT_EQ(Cells(1, 1, 6), c.row) << c.name;
        EXPECT_EQ(Cells(7, 1, 1), " ") << c.name << ": nothing right of the window";
    }
    CClientDC dc(&wnd);
    EXPECT_EQ(dc.GetTextExtent("日本x"), CSize(35, 13)) << "a wide character is 14 pixels";
    CRect line(0, 0, 42, 14);
    dc.FillSolidRect(line, RGB(255, 255, 255));
    // The & adds no width: two wide characters take 28 of 42 pixels, which leaves 7 on the left,
    // one cell. That cell is desktop column 2, where the underline is expected.
    dc.DrawText("&日本", &line, DT_CENTER | DT_SINGLELINE);
    EXPECT_EQ(Cells(1, 1, 6), " 日+本+ ");
    EXPECT_TRUE(Desk().At(2, 1).underline);
    // 21 pixels are three cells. The second character would need cells 2 and 3, so cell 2 stays
    // blank.
    CRect narrow(0, 0, 21, 14);
    dc.FillSolidRect(line, RGB(255, 255, 255));
    dc.DrawText("日本", &narrow, DT_LEFT | DT_SINGLELINE);
    EXPECT_EQ(Cells(1, 1, 6), "日+    ") << "本 would stick out of the rectangle";
}

// A wide character that a later drawing covers in part is not left half shown.
TEST_F(DrawingTest, AWideCharacterPaintedHalfOverBecomesABlank) {
    RecordingWnd wnd("w", log);
    Open(wnd, 0, 0, 6, 1);
    wnd.onPaint = [&wnd] {
        CPaintDC dc(&wnd);
        dc.FillSolidRect(CRect(0, 0, 42, 14), RGB(255, 255, 255));
        dc.ExtTextOut(0, 0, 0, nullptr, "日本語");
        dc.FillSolidRect(CRect(7, 0, 14, 14), RGB(0, 0, 0));  // the tail of 日
        dc.FillSolidRect(CRect(28, 0, 35, 14), RGB(0, 0, 0)); // the head of 語
    };
    wnd.Invalidate();
    ui.PaintNow();
    // The three characters take cells 0 to 5. The first fill hits cell 1, so the head in cell 0
    // has to go as well, and the second hits cell 4, which takes the tail in cell 5 with it.
    EXPECT_EQ(Cells(0, 0, 6), "  本+  ");
    // RowText leaves out the tail cells. Two blanks, the three bytes of 本 and two blanks make the
    // seven bytes compared.
    EXPECT_EQ(Desk().RowText(0).substr(0, 7), "  本  ");
}

TEST_F(DrawingTest, LinesAreBoxCharactersThatCross) {
    RecordingWnd wnd("w", log);
    Open(wnd, 0, 0, 5, 3);
    ui.PaintNow();
    CClientDC dc(&wnd);
    // Pixel row 20 lies in cell row 1 and pixel column 17 in cell column 2, so the lines meet in
    // the middle cell. The second line must join with the character already there instead of
    // replacing it.
    dc.MoveTo(0, 20);
    dc.LineTo(35, 20);
    dc.MoveTo(17, 0);
    dc.LineTo(17, 42);
    EXPECT_EQ(Cells(0, 0, 5), "  │  ");
    EXPECT_EQ(Cells(0, 1, 5), "──┼──");
    EXPECT_EQ(Cells(0, 2, 5), "  │  ");
}

// A child shows only inside its parent's client area, and a later top-level
// window hides what lies below it, also from drawing outside WM_PAINT.
TEST_F(DrawingTest, OverlapAndClipping) {
    RecordingWnd low("low", log);
    RecordingWnd child("child", log);
    RecordingWnd high("high", log);
    low.onPaint = [&] {
        CPaintDC dc(&low);
        dc.ExtTextOut(0, 0, 0, nullptr, "LLLLLLLL");
    };
    child.onPaint = [&] {
        CPaintDC dc(&child);
        dc.ExtTextOut(0, 0, 0, nullptr, "cccccccc");
    };
    high.onPaint = [&] {
        CPaintDC dc(&high);
        dc.ExtTextOut(0, 0, 0, nullptr, "HHHH");
    };
    Open(low, 0, 0, 8, 2);
    // The child spans columns 4 to 11, but its parent ends after column 7, so four of its eight
    // letters can show.
    ASSERT_TRUE(child.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE,
                               CRect(4 * 7, 14, 12 * 7, 28), &low, 1));
    Open(high, 2, 0, 4, 1);
    ui.PaintNow();
    EXPECT_EQ(Cells(0, 0, 10), "LLHHHHLL  ");
    EXPECT_EQ(Cells(0, 1, 10), "    cccc  ") << "the child is cut at its parent's edge";
    {
        // The block ends the device context's life before the window above is destroyed and the
        // screen repainted.
        CClientDC dc(&low);
        dc.ExtTextOut(0, 0, 0, nullptr, "xxxxxxxx");
    }
    EXPECT_EQ(Cells(0, 0, 10), "xxHHHHxx  ") << "the window above is not drawn over";
    high.DestroyWindow();
    ui.PaintNow();
    // Removing the upper window makes the lower one paint again, which also replaces the x
    // characters drawn outside its paint handler.
    EXPECT_EQ(Cells(0, 0, 10), "LLLLLLLL  ");
}

TEST_F(DrawingTest, CaptionAndBorderSurroundTheClientArea) {
    RecordingWnd wnd("w", log);
    // The window is 8 by 4 cells at cell (1, 1). The caption takes the top row and the border one
    // cell at the left, right and bottom, which leaves a client area of 6 by 2 cells.
    ASSERT_TRUE(wnd.CreateEx(0, kPlainClass, "Title", WS_POPUP | WS_VISIBLE | WS_CAPTION,
                             CRect(7, 14, 7 + 8 * 7, 14 + 4 * 14), nullptr, 0));
    ui.PaintNow();
    EXPECT_EQ(Cells(1, 1, 8), " Title  ");
    EXPECT_EQ(Desk().At(2, 1).bg, GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(Desk().At(2, 1).fg, GetSysColor(COLOR_CAPTIONTEXT));
    EXPECT_EQ(Cells(1, 2, 8), "│      │");
    EXPECT_EQ(Cells(1, 3, 8), "│      │");
    EXPECT_EQ(Cells(1, 4, 8), "└──────┘");
    EXPECT_EQ(Desk().At(2, 2).bg, GetSysColor(COLOR_WINDOW)) << "the class background";
    EXPECT_EQ(Desk().At(0, 0).bg, GetSysColor(COLOR_BACKGROUND)) << "the bare desktop";

    // The window was created without WS_VSCROLL, so setting a range is what brings up the bar. It
    // takes the last column inside the border.
    wnd.SetScrollRange(SB_VERT, 0, 4);
    wnd.SetScrollPos(SB_VERT, 4);
    ui.PaintNow();
    EXPECT_EQ(Cells(1, 2, 8), "│     ▲│");
    EXPECT_EQ(Cells(1, 3, 8), "│     ▼│") << "no room for a thumb in two cells";
}

// A dialog that paints nothing itself still shows its class background: the
// default painting erases before it validates.
TEST_F(DrawingTest, ADialogThatPaintsNothingShowsTheDialogFace) {
    TestDialog dialog({}, 20, 6);
    bool checked = false;
    ui.QueueCall([&] {
        CRect client;
        dialog.GetClientRect(&client);
        dialog.ClientToScreen(&client);
        for (int row = client.top / 14; row < client.bottom / 14; ++row) {
            for (int col = client.left / 7; col < client.right / 7; ++col) {
                // A failed ASSERT_EQ returns from the lambda, so the scan stops at the first wrong
                // cell and does not report them all.
                ASSERT_EQ(Desk().At(col, row).bg, GetSysColor(COLOR_BTNFACE)) << col << "," << row;
            }
        }
        checked = true;
    });
    dialog.Run();
    // Without this flag the test would pass even if the queued call had never run.
    EXPECT_TRUE(checked);
}

TEST_F(DrawingTest, RepaintsOnlyWhenSomethingIsInvalid) {
    TestDialog dialog({});
    RecordingWnd wnd("w", log);
    int paints = 0;
    wnd.onPaint = [&] {
        ++paints;
        CPaintDC dc(&wnd);
        EXPECT_EQ(dc.m_rcPaint, CRect(0, 0, 70, 14)) << "the whole client area";
    };
    dialog.onInit = [&] {
        return wnd.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 70, 14), &dialog,
                            1);
    };
    int before = 0;
    ui.QueueCall([&] { before = paints; });
    // The empty call gives the loop one more round with nothing to do, so that a needless repaint
    // has a chance to show up in the count.
    ui.QueueCall([] {});
    ui.QueueCall([&] {
        EXPECT_EQ(paints, before) << "nothing was invalid";
        CRect update;
        EXPECT_FALSE(wnd.GetUpdateRect(&update));
        wnd.InvalidateRect(nullptr);
        EXPECT_TRUE(wnd.GetUpdateRect(&update));
        EXPECT_EQ(update, CRect(0, 0, 70, 14));
    });
    // The paint happens between two queued calls: the loop has to notice the invalid area by
    // itself, and paint it once.
    ui.QueueCall([&] { EXPECT_EQ(paints, before + 1); });
    dialog.Run();
    // Makes sure the first paint came before the count was taken, since otherwise the comparisons
    // would start from a window not yet painted.
    EXPECT_GE(before, 1);
}

TEST_F(DrawingTest, UpdateWindowPaintsTheUpdateRegionAtOnce) {
    RecordingWnd wnd("w", log);
    CRect painted;
    CRect clip;
    wnd.onPaint = [&] {
        CPaintDC dc(&wnd);
        painted = dc.m_rcPaint;
        dc.GetClipBox(&clip);
    };
    Open(wnd, 0, 0, 10, 2);
    // The new window is invalid as a whole. Unless that is painted first, the update region would
    // still be the full client area and not the part set below.
    ui.PaintNow();
    const CRect part(7, 0, 21, 14);
    wnd.InvalidateRect(&part);
    // No loop runs in this test, so the paint handler must be called from within UpdateWindow for
    // the following checks to hold.
    wnd.UpdateWindow();
    EXPECT_EQ(painted, part);
    EXPECT_EQ(clip, part);
    CRect update;
    EXPECT_FALSE(wnd.GetUpdateRect(&update)) << "painting validated it";
}

TEST_F(DrawingTest, CaretShowsInItsCellUnlessCovered) {
    TestDialog dialog({}, 20, 6);
    RecordingWnd wnd("w", log);
    dialog.onInit = [&] {
        wnd.CreateEx(0, kPlainClass, "", WS_CHILD | WS_VISIBLE, CRect(14, 14, 84, 28), &dialog, 1);
        CreateCaret(wnd.m_hWnd, 1, 14);
        SetCaretPos(9, 0);
        ShowCaret(wnd.m_hWnd);
        return FALSE;
    };
    ui.QueueCall([&] {
        // The caret sits at client pixel 9, which is inside the child's second cell. The expected
        // cell comes from converting the same point to the screen and dividing by the cell size.
        CPoint cell(9, 0);
        wnd.ClientToScreen(&cell);
        ASSERT_TRUE(ui.Backend().LastCaret().has_value());
        EXPECT_EQ(*ui.Backend().LastCaret(), CPoint(cell.x / 7, cell.y / 14));
        // Dialogs are centred, so this larger one lies over the first dialog and the caret's cell.
        // The check is queued before Run because it must happen while the covering dialog is open.
        TestDialog cover({}, 30, 8);
        ui.QueueCall([&] { EXPECT_FALSE(ui.Backend().LastCaret().has_value()); });
        cover.Run();
    });
    dialog.Run();
    // The caret was made by a free function and belongs to no object in this test, so it is
    // released by hand.
    DestroyCaret();
}

} // namespace
} // namespace platform_test
