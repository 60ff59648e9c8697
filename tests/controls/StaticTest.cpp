// Statics: labels (alignment, wrapping, mnemonics, disabled), the picture of
// an SS_BITMAP static, and the shared text helpers they draw with.

#include "ControlTestSupport.h"

#include "platform/CellBitmap.h"
#include "platform/Utf8Text.h"

namespace controls_test {
namespace {

constexpr int kLabel = 100;
constexpr int kCentred = 101;
constexpr int kRight = 102;
constexpr int kWrapped = 103;
constexpr int kPicture = 104;
constexpr int kPlain = 105;

// Both whole-picture and label tests build their dialog from this list, and the widths here fix
// the padding in their expected rows. The labels end by column 21 and the picture takes columns 40
// to 54, so neither covers the other.
std::vector<DialogControlTemplate> StaticControls() {
    return {
        dlg::Label(kLabel, "Session &Type:", 2 * kCol, 1 * kRow, 20 * kCol, kRow),
        {kCentred, "Static", "mid", dlg::kVisibleChild | SS_CENTER, 2 * kCol, 2 * kRow, 9 * kCol,
         kRow},
        {kRight, "Static", "end", dlg::kVisibleChild | SS_RIGHT, 2 * kCol, 3 * kRow, 9 * kCol,
         kRow},
        dlg::Label(kWrapped, "Type a name for the new connection.", 2 * kCol, 4 * kRow, 16 * kCol,
                   3 * kRow),
        {kPicture, "Static", "#129", dlg::kVisibleChild | SS_BITMAP | SS_REALSIZEIMAGE, 40 * kCol,
         0, 15 * kCol, 18 * kRow},
        {kPlain, "Static", "a&&b &c", dlg::kVisibleChild | SS_LEFT | SS_NOPREFIX, 2 * kCol,
         8 * kRow, 20 * kCol, kRow},
    };
}

class StaticTest : public ControlTest {};

TEST_F(StaticTest, LabelsAlignWrapAndMarkTheirMnemonic) {
    CControlTestDialog dlg(StaticControls(), 60, 19);
    backend->QueueCall([&] {
        CWnd* label = dlg.GetDlgItem(kLabel);
        // ControlRow gives the full width of the control: 13 characters of text and 7 blanks make
        // the label's 20 cells. The mnemonic mark takes no cell, which puts the T at cell 8, right
        // after "Session ".
        EXPECT_EQ(ControlRow(label), "Session Type:       ");
        EXPECT_TRUE(ControlCell(label, 8).underline) << "T of &Type";
        EXPECT_FALSE(ControlCell(label, 7).underline);
        EXPECT_EQ(ControlCell(label, 0).bg, GetSysColor(COLOR_BTNFACE));
        // Three letters in 9 cells leave 6 blanks: 3 on each side when centred, all 6 in front
        // when right-aligned.
        EXPECT_EQ(ControlRow(dlg.GetDlgItem(kCentred)), "   mid   ");
        EXPECT_EQ(ControlRow(dlg.GetDlgItem(kRight)), "      end");
        CWnd* wrapped = dlg.GetDlgItem(kWrapped);
        // The width is 16 cells. "Type a name for" takes 15, so "the" moves down; "the new" takes
        // 7, and " connection." would bring it to 19, so that word gets the third row.
        EXPECT_EQ(ControlRow(wrapped, 0), "Type a name for ");
        EXPECT_EQ(ControlRow(wrapped, 1), "the new         ");
        EXPECT_EQ(ControlRow(wrapped, 2), "connection.     ");
        // With SS_NOPREFIX the ampersands are plain text, so the doubled one stays doubled and the
        // single one is drawn.
        EXPECT_EQ(ControlRow(dlg.GetDlgItem(kPlain)).substr(0, 7), "a&&b &c");
        label->EnableWindow(FALSE);
        // The grey text is checked in a further queued call so that the disabled label can be
        // redrawn first. That call runs after this lambda has returned, so the local pointer is
        // captured by value; a reference to it would dangle.
        backend->QueueCall(
            [&, label] { EXPECT_EQ(ControlCell(label, 0).fg, GetSysColor(COLOR_GRAYTEXT)); });
    });
    dlg.Run();
}

TEST_F(StaticTest, PictureStaticDrawsBitmap129CellByCell) {
    CControlTestDialog dlg(StaticControls(), 60, 19);
    backend->QueueCall([&] {
        const CellBitmap* bitmap = FindCellBitmap(129);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->cols, 15);
        EXPECT_EQ(bitmap->rows, 18);
        const CellBox box = CellBoxOf(dlg.GetDlgItem(kPicture));
        // The sizes must match before the loop, which uses the bitmap's rows and columns as
        // offsets into the control's box.
        ASSERT_EQ(box.cols, 15);
        ASSERT_EQ(box.rows, 18);
        const Screen& screen = backend->LastScreen();
        int differences = 0;
        for (int row = 0; row < bitmap->rows; ++row) {
            for (int col = 0; col < bitmap->cols; ++col) {
                // Cells are stored row by row: with 15 columns, row 2, column 3 is cell 33.
                const CellBitmapCell& want =
                    bitmap->cells[static_cast<size_t>(row * bitmap->cols + col)];
                const Cell& got = screen.At(box.col0 + col, box.row0 + row);
                // A cell adds 1 however many of its three parts differ, so a failure reports the
                // number of wrong cells in one message instead of up to 270 separate ones.
                differences += got.ch != want.ch || got.fg != want.fg || got.bg != want.bg;
            }
        }
        EXPECT_EQ(differences, 0);
        EXPECT_NE(ControlRow(dlg.GetDlgItem(kPicture), 3).find("Sign On"), std::string::npos);
        // An id without a picture gives a null pointer, so callers have to test the result.
        EXPECT_EQ(FindCellBitmap(130), nullptr);
    });
    dlg.Run();
}

TEST_F(StaticTest, PictureInASmallerStaticShowsTheCellsItCovers) {
    // A static smaller than its picture shows the picture's top left part, or,
    // with SS_CENTERIMAGE, its middle; either way each shown cell is the
    // picture's cell beneath it.
    constexpr int kTopLeft = 110;
    constexpr int kCentredPicture = 111;
    struct Case {
        int id;
        int left; // the picture's column and row at the static's first cell
        int top;
    };
    // The centred offsets are half of what does not fit: (15 - 9) / 2 = 3 columns and (18 - 4) / 2
    // = 7 rows. Changing the size of that static below means working them out again.
    const Case cases[] = {{kTopLeft, 0, 0}, {kCentredPicture, 3, 7}};
    const std::vector<DialogControlTemplate> controls = {
        {kTopLeft, "Static", "#129", dlg::kVisibleChild | SS_BITMAP, 2 * kCol, kRow, 10 * kCol,
         5 * kRow},
        {kCentredPicture, "Static", "#129", dlg::kVisibleChild | SS_BITMAP | SS_CENTERIMAGE,
         20 * kCol, kRow, 9 * kCol, 4 * kRow},
    };
    CControlTestDialog dlg(controls, 60, 19);
    backend->QueueCall([&] {
        const CellBitmap* bitmap = FindCellBitmap(129);
        ASSERT_NE(bitmap, nullptr);
        const Screen& screen = backend->LastScreen();
        for (const Case& c : cases) {
            const CellBox box = CellBoxOf(dlg.GetDlgItem(c.id));
            int differences = 0;
            for (int row = 0; row < box.rows; ++row) {
                for (int col = 0; col < box.cols; ++col) {
                    // The static's own row and column are shifted by the offsets before indexing.
                    // The centred static's first cell is picture cell 7 * 15 + 3 = 108.
                    const CellBitmapCell& want = bitmap->cells[static_cast<size_t>(
                        (c.top + row) * bitmap->cols + c.left + col)];
                    const Cell& got = screen.At(box.col0 + col, box.row0 + row);
                    differences += got.ch != want.ch || got.fg != want.fg || got.bg != want.bg;
                }
            }
            EXPECT_EQ(differences, 0) << c.id;
        }
    });
    dlg.Run();
}

TEST(TextWrap, BreaksAtLineBreaksThenBetweenWords) {
    struct Case {
        const char* text;
        int width;
        // When true, a single & marks a mnemonic: it stays in the returned line but does not count
        // towards the width, so "&Name:" fits in 5.
        bool prefix;
        std::vector<std::string> lines;
    };
    // Empty text still gives one empty line, and a carriage return before a line feed is dropped.
    // A word wider than the line is cut at the width. The blank where a line breaks disappears,
    // while blanks inside a line stay, as in "a  b". In "a日本" at width 4, the first two characters
    // take 3 cells and the next would need 5, so it starts a new line.
    const Case cases[] = {
        {"", 10, false, {""}},
        {"short", 10, false, {"short"}},
        {"two words", 5, false, {"two", "words"}},
        {"one\ntwo", 10, false, {"one", "two"}},
        {"dos\r\nline", 10, false, {"dos", "line"}},
        {"abcdefghij", 4, false, {"abcd", "efgh", "ij"}},
        {"&Name: here", 5, true, {"&Name:", "here"}},
        {"ééé ààà", 3, false, {"ééé", "ààà"}},
        {"a  b", 10, false, {"a  b"}},
        // Wide characters count two cells and are never split.
        {"日本語", 5, false, {"日本", "語"}},
        {"日本 語", 5, false, {"日本", "語"}},
        {"a日本", 4, false, {"a日", "本"}},
        {"&日本語", 4, true, {"&日本", "語"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapText(c.text, c.width, c.prefix), c.lines) << c.text;
    }
}

TEST(TextWrap, MnemonicMarksTakeNoRoom) {
    struct Case {
        const char* text;
        const char* stripped;
        int width;
    };
    // A doubled & becomes one visible character and counts as one cell. A & at the very end has no
    // letter to mark, so it is kept and counted: "end&" is 4 wide.
    const Case cases[] = {
        {"&Advanced", "Advanced", 8},
        {"Fish && Chips", "Fish & Chips", 12},
        {"end&", "end&", 4},
        {"Ass&ociated", "Associated", 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripMnemonic(c.text), c.stripped);
        EXPECT_EQ(LabelWidth(c.text), c.width);
    }
}

TEST(Utf8Text, DecodesByCodePointAndKeepsInvalidBytes) {
    struct Case {
        std::string text;
        int codePoints;
    };
    // Each byte that is not part of a valid sequence counts as one code point of its own. The cut
    // sequence E2 82 therefore gives 2, and the last row gives 5: the letter and four rejected
    // bytes.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"é€😀", 3},
        {"\xff\xfe", 2},
        {"\xc3", 1},             // a lead byte at the end
        {"\xe2\x82", 2},         // a cut three-byte sequence
        {"\xc0\xaf", 2},         // an overlong slash
        {"\xed\xa0\x80", 3},     // an encoded surrogate
        {"a\xf4\x90\x80\x80", 5} // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePointCount(c.text), c.codePoints) << c.text;
        // Decoding must keep an invalid byte distinct from the character with the same number: FF
        // has to come back as the single byte FF, not as the two-byte encoding of U+00FF.
        EXPECT_EQ(EncodeUtf8(DecodeUtf8(c.text)), c.text) << "round trip of " << c.text;
    }
    EXPECT_TRUE(StartsWithNoCase("U.S. English", "u.s."));
    // The prefix is longer than the text here, which must give false even though the text matches
    // as far as it goes.
    EXPECT_FALSE(StartsWithNoCase("U.S.", "U.S. English"));
}

} // namespace
} // namespace controls_test
