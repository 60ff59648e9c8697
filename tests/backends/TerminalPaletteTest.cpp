// The terminal's colours for the system colours the windows draw with.

#include <gtest/gtest.h>

#include "platform/backends/TerminalPalette.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kTeal = RGB(0, 128, 128);

TEST(TerminalPalette, NearestColourOfTheSystemColours) {
    struct Case {
        COLORREF rgb;
        int colors;
        int expected;
    };
    const Case cases[] = {
        {kBlack, 8, 0},    {kWhite, 8, 7},    {kFace, 8, 7},      {kNavy, 8, 4},
        {kGrey, 8, 7}, // not the yellow that lies nearer
        {kBlack, 16, 0},   {kWhite, 16, 15},  {kFace, 16, 7},     {kGrey, 16, 8},
        {kNavy, 16, 4},    {kBlack, 256, 16}, {kWhite, 256, 231}, {kFace, 256, 250},
        {kGrey, 256, 244}, {kNavy, 256, 18},  {kTeal, 256, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rgb << " in " << std::dec << c.colors);
        EXPECT_EQ(NearestTerminalColor(c.rgb, c.colors), c.expected);
    }
}

// Text never takes its background's colour unless it has that very colour:
// grey (disabled) text on the face, white on the face, stay readable however
// few colours the terminal has.
TEST(TerminalPalette, TextStaysApartFromItsBackground) {
    const COLORREF colours[] = {kBlack, kWhite, kFace, kGrey, kNavy, kTeal, RGB(255, 255, 225)};
    for (const int count : {8, 16, 256}) {
        for (const COLORREF fg : colours) {
            for (const COLORREF bg : colours) {
                if (fg == bg) {
                    continue;
                }
                SCOPED_TRACE(testing::Message()
                             << std::hex << fg << " on " << bg << " in " << std::dec << count);
                EXPECT_NE(TextTerminalColor(fg, bg, count), NearestTerminalColor(bg, count));
            }
        }
    }
}

} // namespace
