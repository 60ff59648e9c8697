#pragma once

// The standard controls as graphical dialogs show them, drawn from the
// controls' own state (their style, text and what their messages answer):
// push buttons with the default frame and focus rectangle, check boxes, radio
// buttons, group boxes, labels with underlined mnemonics, pictures, edit boxes
// with caret and selection, drop-down lists with their arrow button and
// dropped list, window scroll bars, and everything disabled in grey.

#include <string>
#include <vector>

#include "platform/WindowImpl.h"
#include "platform/backends/GuiCanvas.h"
#include "platform/backends/GuiFonts.h"

namespace gui {
// One line of a label as shown: its text without the mnemonic marks, and the
// code point to underline (-1 for none).
struct LabelLine {
    std::string text;
    int underline = -1;
};
// Breaks a label into lines no wider than width pixels: at line breaks, then
// between words; a word wider than a line is cut. "&" marks the mnemonic when
// prefix is true ("&&" is a plain "&").
std::vector<LabelLine> WrapLabel(GuiFonts& fonts, const CFont* font, const std::string& text,
                                 int width, bool prefix, bool wrap);
// The text of a label, mnemonic marks taken out.
LabelLine StripLabel(const std::string& text, bool prefix);

// Metrics of the controls' look, in pixels, from the dialog font.
struct ControlMetrics {
    int checkBox = 13;  // side of a check box's square, a radio button's circle
    int textGap = 4;    // between that mark and its text
    int editMargin = 2; // inside an edit's border
    int arrowWidth = 16;
    int scrollBar = 16;
};
ControlMetrics MetricsFor(GuiFonts& fonts, const CFont* font, double scale);

// The code point that a click at client x of an edit control puts the caret
// before: the nearest gap between characters, as PaintControl lays them out.
int EditPositionAt(GuiFonts& fonts, double scale, HWND edit, int x);

// Draws the control; false for a class it does not know.
bool PaintControl(GuiCanvas& canvas, GuiFonts& fonts, double scale, HWND hwnd);
void PaintScrollBars(GuiCanvas& canvas, GuiFonts& fonts, double scale, HWND hwnd);
// A scroll bar inside a control's client area (bar in client pixels).
void PaintClientScrollBar(GuiCanvas& canvas, HWND hwnd, const CRect& bar,
                          const ScrollBarState& state, bool vertical);
} // namespace gui
