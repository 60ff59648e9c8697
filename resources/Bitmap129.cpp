/*
 * Draws a terminal as a grid of coloured character cells. Each picture row pairs UTF-8 text with a
 * string of colour letters, and BuildCells turns the pairs into cells through MakeCell.
 * TerminalBitmap hands out the one finished bitmap.
 */
#include "resources/Bitmap129.h"

#include <array>
#include <string_view>

#include "platform/Utf8Text.h"

namespace {

// Each row: the characters, and one colour letter a character:
//   . dialog face   c terminal case   g screen text   w screen title   k key
struct PictureRow {
    std::string_view text;
    std::string_view colours;
};

// Both strings of a row describe 15 columns, though the text takes more bytes, as a block
// character is three bytes in UTF-8.
constexpr PictureRow kRows[kBitmapTerminalRows] = {
    {"               ", "..............."}, {" ▄▄▄▄▄▄▄▄▄▄▄▄▄ ", ".ccccccccccccc."},
    {" █           █ ", ".cgggggggggggc."}, {" █ Sign On   █ ", ".cwwwwwwwwwwwc."},
    {" █           █ ", ".cgggggggggggc."}, {" █ User ____ █ ", ".cgggggggggggc."},
    {" █ Pass ____ █ ", ".cgggggggggggc."}, {" █           █ ", ".cgggggggggggc."},
    {" █ ===> _    █ ", ".cgggggggggggc."}, {" █           █ ", ".cgggggggggggc."},
    {" ▀▀▀▀▀▀▀▀▀▀▀▀▀ ", ".ccccccccccccc."}, {"      ███      ", "......ccc......"},
    {"    ▄▄███▄▄    ", "....ccccccc...."}, {"               ", "..............."},
    {" ▄▄▄▄▄▄▄▄▄▄▄▄▄ ", ".ccccccccccccc."}, {" █▪▪▪▪▪▪▪▪▪▪▪█ ", ".ckkkkkkkkkkkc."},
    {" █▪▪▪▬▬▬▬▬▪▪▪█ ", ".ckkkkkkkkkkkc."}, {" ▀▀▀▀▀▀▀▀▀▀▀▀▀ ", ".ccccccccccccc."},
};

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kCase = RGB(64, 64, 64);
constexpr COLORREF kScreen = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 192, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kKey = RGB(128, 128, 128);

// Gives the character its text colour, then its background. The dot and unknown letters fall to
// black on the dialog face.
constexpr CellBitmapCell MakeCell(char32_t ch, char colour) {
    switch (colour) {
    case 'c':
        return {ch, kCase, kFace};
    case 'g':
        return {ch, kGreen, kScreen};
    case 'w':
        return {ch, kWhite, kScreen};
    case 'k':
        return {ch, kWhite, kKey};
    default:
        return {ch, RGB(0, 0, 0), kFace};
    }
}

using Cells = std::array<CellBitmapCell, kBitmapTerminalCols * kBitmapTerminalRows>;

// Worked out when the library is built: the picture costs nothing at start-up.
constexpr Cells BuildCells() {
    Cells cells{};
    for (int row = 0; row < kBitmapTerminalRows; ++row) {
        const std::string_view text = kRows[row].text;
        // A byte position, advanced by DecodeUtf8At separately from the column, which indexes the
        // one-byte colour letters.
        size_t pos = 0;
        for (int col = 0; col < kBitmapTerminalCols; ++col) {
            const auto i = static_cast<size_t>(col);
            // A short row is filled up with blanks in the face colour instead of being read past
            // its end.
            const char32_t ch = pos < text.size() ? DecodeUtf8At(text, pos) : U' ';
            const char colour = i < kRows[row].colours.size() ? kRows[row].colours[i] : '.';
            // Cells are stored row by row: the S of Sign On, at row 3 and column 3, is cell 48,
            // white on black.
            cells[static_cast<size_t>(row * kBitmapTerminalCols + col)] = MakeCell(ch, colour);
        }
    }
    return cells;
}

// Being constexpr, this requires DecodeUtf8At and MakeCell to stay usable at compile time.
constexpr Cells kCells = BuildCells();

} // namespace

const CellBitmap& TerminalBitmap() {
    // Static, so the returned reference stays valid after the call.
    static constexpr CellBitmap bitmap{kBitmapTerminal, kBitmapTerminalCols, kBitmapTerminalRows,
                                       kCells};
    return bitmap;
}
