/*
 * Paints dialog controls and scroll bars onto the canvas of their top-level window. PaintControl
 * works out where a window lies and what its ancestors leave visible, then picks a painter by
 * class name and style. The painters go from background to edges, text and focus marks, since
 * later fills cover earlier ones. Whether a control is checked, pushed or dropped is asked of it
 * by message at each paint and not kept here. Edit painting and EditPositionAt share one layout,
 * so a click lands on the character that was drawn there.
 */
#include "platform/backends/GuiControls.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/CellBitmap.h"
#include "platform/ControlProcs.h"
#include "platform/Desktop.h"
#include "platform/GdiObjects.h"
#include "platform/ScrollBarLayout.h"
#include "platform/Utf8Text.h"

namespace gui {
namespace {

// Class names compare without regard to case, so "BUTTON" and "Button" pick the same painter.
bool ClassIs(HWND w, const char* name) {
    return strcasecmp(w->className.c_str(), name) == 0;
}

COLORREF Sys(int index) {
    return GetSysColor(index);
}

// Where a window lies on its top-level window's canvas, and what of it shows.
struct Place {
    CRect rect; // the window rectangle, canvas pixels
    CRect clip; // the part its ancestors leave visible
};

// Window and ancestors are all taken in screen coordinates and moved by the top-level window's
// origin: with that origin at (100,50), a control at (110,70) on the screen lands at (10,20) on
// the canvas. The clip starts as the whole window and shrinks to the client area of each ancestor,
// so a child can't paint over a parent's border or scroll bars. It ends up empty when nothing
// shows.
Place PlaceOf(HWND w) {
    const CPoint top = w->TopLevel()->WindowScreenOrigin();
    Place p;
    p.rect = w->WindowScreenRect();
    p.rect.OffsetRect(-top.x, -top.y);
    p.clip = p.rect;
    for (const WindowImpl* a = w->parent; a != nullptr; a = a->parent) {
        CRect client = a->ClientScreenRect();
        client.OffsetRect(-top.x, -top.y);
        CRect clipped;
        clipped.IntersectRect(p.clip, client);
        p.clip = clipped;
    }
    return p;
}

bool Focused(HWND w) {
    return Desktop::Get().Focus() == w;
}

LRESULT Ask(HWND w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return wintree::Send(w, message, wParam, lParam);
}

// Measuring and drawing both go through this fallback, so a window without a font of its own is
// laid out with the same face it is drawn in.
const CFont* FontOf(HWND w) {
    return w->font != nullptr ? w->font : GetDefaultGuiFont();
}

// A raised or sunken two-pixel edge, as buttons and edit boxes wear them.
void Edge(GuiCanvas& c, CRect r, const CRect& clip, bool raised) {
    // A sunken edge is not the raised one with its colours swapped: the outer and inner pairs each
    // have their own shades, with the dark ones at the top left.
    const COLORREF outerLight = raised ? Sys(COLOR_3DLIGHT) : Sys(COLOR_BTNSHADOW);
    const COLORREF outerDark = raised ? Sys(COLOR_3DDKSHADOW) : Sys(COLOR_BTNHIGHLIGHT);
    const COLORREF innerLight = raised ? Sys(COLOR_BTNHIGHLIGHT) : Sys(COLOR_3DDKSHADOW);
    const COLORREF innerDark = raised ? Sys(COLOR_BTNSHADOW) : Sys(COLOR_3DLIGHT);
    for (int pass = 0; pass < 2; ++pass) {
        const COLORREF light = pass == 0 ? outerLight : innerLight;
        const COLORREF dark = pass == 0 ? outerDark : innerDark;
        // The light lines stop one pixel short and the dark ones take the shared corners. For a 20
        // x 10 rectangle at the origin the light top covers x 0 to 18 and the dark bottom x 0 to
        // 19. The second pass repeats this one pixel further in.
        c.Fill(CRect(r.left, r.top, r.right - 1, r.top + 1), clip, light);
        c.Fill(CRect(r.left, r.top, r.left + 1, r.bottom - 1), clip, light);
        c.Fill(CRect(r.left, r.bottom - 1, r.right, r.bottom), clip, dark);
        c.Fill(CRect(r.right - 1, r.top, r.right, r.bottom), clip, dark);
        r.DeflateRect(1, 1);
    }
}

// Text on one line; disabled text is grey over a white shadow, as graphical dialogs show it.
void Label(GuiCanvas& c, GuiFonts& fonts, HWND w, int x, int y, const LabelLine& line,
           const CRect& clip, COLORREF color) {
    const CFont* font = FontOf(w);
    // The shadow goes first, one pixel right and down, so that the grey text lies over it. The
    // caller's colour is dropped for a disabled window.
    if (!w->IsEnabled()) {
        c.Text(x + 1, y + 1, line.text, font, Sys(COLOR_BTNHIGHLIGHT), clip, line.underline);
        color = Sys(COLOR_GRAYTEXT);
    }
    c.Text(x, y, line.text, font, color, clip, line.underline);
}

void FilledCircle(GuiCanvas& c, CPoint centre, double radius, const CRect& clip, COLORREF color) {
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy) {
        // Half the chord, taken at the middle of the pixel row. With radius 5 the row at dy = -5
        // gives sqrt(25 - 20.25), about 2.2, so it is 4 pixels wide; the row at dy = 0 is 10 wide.
        // At dy = 5 the difference is negative, and the max with zero keeps the root defined and
        // the row empty.
        const double half = std::sqrt(std::max(0.0, radius * radius - (dy + 0.5) * (dy + 0.5)));
        const int x0 = static_cast<int>(std::lround(centre.x - half));
        const int x1 = static_cast<int>(std::lround(centre.x + half));
        c.Fill(CRect(x0, centre.y + dy, x1, centre.y + dy + 1), clip, color);
    }
}

void PaintPushButton(GuiCanvas& c, GuiFonts& fonts, HWND w, const Place& p) {
    const bool isDefault = (w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    const bool pushed = (Ask(w, BM_GETSTATE) & 0x4) != 0;
    CRect r = p.rect;
    c.Fill(r, p.clip, Sys(COLOR_BTNFACE));
    // The default button wears an extra outline. Shrinking r here moves the edge, the caption and
    // the focus rectangle inwards together.
    if (isDefault) {
        c.Frame(r, p.clip, Sys(COLOR_WINDOWFRAME));
        r.DeflateRect(1, 1);
    }
    if (pushed) {
        c.Frame(r, p.clip, Sys(COLOR_BTNSHADOW));
    } else {
        Edge(c, r, p.clip, true);
    }
    const LabelLine line = StripLabel(w->text, true);
    const CSize extent = fonts.Extent(FontOf(w), line.text);
    // A pushed button moves its caption one pixel right and down, which makes it look pressed in.
    const int shift = pushed ? 1 : 0;
    const int x = r.left + (r.Width() - extent.cx) / 2 + shift;
    const int y = r.top + (r.Height() - extent.cy) / 2 + shift;
    CRect inner = r;
    // A caption too long for the button is cut before it reaches the edge at either side.
    inner.DeflateRect(2, 1);
    CRect textClip;
    textClip.IntersectRect(inner, p.clip);
    Label(c, fonts, w, x, y, line, textClip, Sys(COLOR_BTNTEXT));
    if (Focused(w)) {
        CRect focus = r;
        focus.DeflateRect(3, 3);
        // A low button would have the focus rectangle cross its caption, so the margin drops from
        // three pixels to two. With a caption 15 high in r 20 high, 14 is too little and 16 is
        // used.
        if (focus.Height() < extent.cy) {
            focus = r;
            focus.DeflateRect(2, 2);
        }
        c.FocusRect(focus, p.clip);
    }
}

void PaintMarkButton(GuiCanvas& c, GuiFonts& fonts, double scale, HWND w, const Place& p,
                     bool radio) {
    const ControlMetrics m = MetricsFor(fonts, FontOf(w), scale);
    const bool checked = Ask(w, BM_GETCHECK) == BST_CHECKED;
    const bool enabled = w->IsEnabled();
    c.Fill(p.rect, p.clip, Sys(COLOR_BTNFACE));
    // The box is never taller than the control, and it is centred on the control's height as the
    // caption is further down.
    const int side = std::min(m.checkBox, p.rect.Height());
    const int top = p.rect.top + (p.rect.Height() - side) / 2;
    const CRect box(p.rect.left, top, p.rect.left + side, top + side);
    const COLORREF inside = enabled ? Sys(COLOR_WINDOW) : Sys(COLOR_BTNFACE);
    const COLORREF mark = enabled ? Sys(COLOR_WINDOWTEXT) : Sys(COLOR_GRAYTEXT);
    if (radio) {
        const CPoint centre(box.left + side / 2, box.top + side / 2);
        const double radius = side / 2.0;
        // Three discs laid over each other: shadow, then highlight moved one pixel right and down,
        // then the inside. What remains visible is a dark rim at the upper left and a light one at
        // the lower right, the round form of a sunken edge. The order matters, as each disc covers
        // most of the one before.
        FilledCircle(c, centre, radius, p.clip, Sys(COLOR_BTNSHADOW));
        FilledCircle(c, CPoint(centre.x + 1, centre.y + 1), radius - 1, p.clip,
                     Sys(COLOR_BTNHIGHLIGHT));
        FilledCircle(c, centre, radius - 1.5, p.clip, inside);
        if (checked) {
            // With a side of 13 the radius is 6.5 and the dot's radius 2.5; the lower bound of 1.5
            // keeps the dot visible in small buttons.
            FilledCircle(c, centre, std::max(1.5, radius / 2.6), p.clip, mark);
        }
    } else {
        c.Fill(box, p.clip, inside);
        Edge(c, box, p.clip, false);
        if (checked) {
            // A tick: down from the left third, then up to the right.
            const int inset = std::max(3, side / 4);
            // With a side of 13 the inset is 3, and the points relative to the box are a (3,6), b
            // (5,10) and e (10,3).
            const CPoint a(box.left + inset, box.top + side / 2);
            const CPoint b(box.left + side / 2 - 1, box.bottom - inset);
            const CPoint e(box.right - inset, box.top + inset);
            // The stroke gets its thickness by repeating the tick one pixel lower each time. Line
            // leaves out its end point, so the corner b is drawn by the second line, which starts
            // there.
            for (int t = 0; t < std::max(2, side / 6); ++t) {
                c.Line(CPoint(a.x, a.y + t), CPoint(b.x, b.y + t), mark, p.clip);
                c.Line(CPoint(b.x, b.y + t), CPoint(e.x, e.y + t), mark, p.clip);
            }
        }
    }
    const LabelLine line = StripLabel(w->text, true);
    const CSize extent = fonts.Extent(FontOf(w), line.text);
    const int x = box.right + m.textGap;
    const int y = p.rect.top + (p.rect.Height() - extent.cy) / 2;
    Label(c, fonts, w, x, y, line, p.clip, Sys(COLOR_BTNTEXT));
    if (Focused(w)) {
        // The focus rectangle goes round the caption alone, not the box, and stops at the
        // control's right edge when the caption is longer than the control.
        CRect focus(x - 1, y, std::min(p.rect.right, x + extent.cx + 1), y + extent.cy);
        c.FocusRect(focus, p.clip);
    }
}

// Only the outline and the strip behind the caption are painted. The inside is left as it is, so
// controls already painted within the box are not wiped out.
void PaintGroupBox(GuiCanvas& c, GuiFonts& fonts, HWND w, const Place& p) {
    const LabelLine line = StripLabel(w->text, true);
    const CSize extent = fonts.Extent(FontOf(w), line.text);
    // The top line runs through the middle of the caption: with text 16 high it lies 8 pixels
    // below the window's top.
    const int lineY = p.rect.top + extent.cy / 2;
    CRect frame(p.rect.left, lineY, p.rect.right, p.rect.bottom);
    // Etched: a shadow line with a highlight line inside and below it.
    c.Frame(CRect(frame.left, frame.top, frame.right - 1, frame.bottom - 1), p.clip,
            Sys(COLOR_BTNSHADOW));
    c.Frame(CRect(frame.left + 1, frame.top + 1, frame.right, frame.bottom), p.clip,
            Sys(COLOR_BTNHIGHLIGHT));
    c.Fill(CRect(frame.left + 1, frame.top + 1, frame.right - 2, frame.top + 2), p.clip,
           Sys(COLOR_BTNHIGHLIGHT));
    if (!line.text.empty()) {
        const int x = p.rect.left + 8;
        // Clears the etched line behind the caption with two pixels to spare on each side; it has
        // to come after the frames and before the text.
        c.Fill(CRect(x - 2, p.rect.top, x + extent.cx + 2, p.rect.top + extent.cy), p.clip,
               Sys(COLOR_BTNFACE));
        Label(c, fonts, w, x, p.rect.top, line, p.clip, Sys(COLOR_BTNTEXT));
    }
}

// A picture's block characters as shapes of the cell they fill; other
// characters as text in a fixed-pitch face sized to the cell.
void PaintPicture(GuiCanvas& c, GuiFonts& fonts, HWND w, const Place& p) {
    const CString& name = w->text;
    // The window text names the picture by number: "#101" looks up bitmap 101. Any other text
    // draws nothing, and the background filled by PaintStatic is all that shows.
    if (name.size() < 2 || name[0] != '#') {
        return;
    }
    const CellBitmap* bitmap =
        FindCellBitmap(static_cast<UINT>(std::strtoul(name.c_str() + 1, nullptr, 10)));
    if (bitmap == nullptr || bitmap->cols <= 0 || bitmap->rows <= 0) {
        return;
    }
    // Whole pixels a cell, as large as the control allows, the cells' shape kept at 1 : 2.
    const int cellW =
        std::max(1, std::min(p.rect.Width() / bitmap->cols, p.rect.Height() / bitmap->rows / 2));
    // A 20 x 10 cell picture in a control of 100 x 60 pixels gets cells 3 wide, the lesser of 100
    // / 20 = 5 and 60 / 10 / 2 = 3, and 6 high. It is then 60 x 60 and starts 20 pixels from the
    // left. A control too small for one pixel a cell still gets that size, and the clip cuts off
    // the rest.
    const int cellH = 2 * cellW;
    const int left = p.rect.left + (p.rect.Width() - cellW * bitmap->cols) / 2;
    const int top = p.rect.top + (p.rect.Height() - cellH * bitmap->rows) / 2;
    CFont glyphs;
    // A negative height asks for the character height without internal leading. Three quarters of
    // the cell leaves room for it: 12 in a cell 16 high.
    glyphs.CreateFont(-cellH * 3 / 4, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans Mono");
    for (int row = 0; row < bitmap->rows; ++row) {
        for (int col = 0; col < bitmap->cols; ++col) {
            const CellBitmapCell& cell =
                bitmap->cells[static_cast<size_t>(row * bitmap->cols + col)];
            const CRect r(left + col * cellW, top + row * cellH, left + (col + 1) * cellW,
                          top + (row + 1) * cellH);
            c.Fill(r, p.clip, cell.bg);
            switch (cell.ch) {
            case U' ':
                break;
            case U'█':
                c.Fill(r, p.clip, cell.fg);
                break;
            case U'▀':
                // The cell height is twice a whole number and so even, which makes the upper and
                // lower half blocks equal in size.
                c.Fill(CRect(r.left, r.top, r.right, r.top + cellH / 2), p.clip, cell.fg);
                break;
            case U'▄':
                c.Fill(CRect(r.left, r.top + cellH / 2, r.right, r.bottom), p.clip, cell.fg);
                break;
            case U'▪': {
                const int s = std::max(2, cellW / 2);
                const int x = r.left + (cellW - s) / 2;
                const int y = r.top + (cellH - s) / 2;
                c.Fill(CRect(x, y, x + s, y + s), p.clip, cell.fg);
                break;
            }
            case U'▬': {
                const int h = std::max(2, cellH / 4);
                const int y = r.top + (cellH - h) / 2;
                c.Fill(CRect(r.left, y, r.right, y + h), p.clip, cell.fg);
                break;
            }
            default: {
                // The glyph is centred by its measured size, since the font's advance need not
                // equal the cell width.
                const std::string glyph = EncodeUtf8(std::u32string(1, cell.ch));
                const CSize extent = fonts.Extent(&glyphs, glyph);
                c.Text(r.left + (cellW - extent.cx) / 2, r.top + (cellH - extent.cy) / 2, glyph,
                       &glyphs, cell.fg, p.clip);
                break;
            }
            }
        }
    }
}

void PaintStatic(GuiCanvas& c, GuiFonts& fonts, HWND w, const Place& p) {
    const DWORD type = w->style & SS_TYPEMASK;
    switch (type) {
    case SS_BITMAP:
        c.Fill(p.rect, p.clip, Sys(COLOR_BTNFACE));
        PaintPicture(c, fonts, w, p);
        return;
    case SS_BLACKRECT:
        // These kinds return before any text is laid out, so their window text is never shown.
        c.Fill(p.rect, p.clip, Sys(COLOR_WINDOWFRAME));
        return;
    case SS_ETCHEDFRAME:
        c.Frame(p.rect, p.clip, Sys(COLOR_BTNSHADOW));
        return;
    default:
        break;
    }
    c.Fill(p.rect, p.clip, Sys(COLOR_BTNFACE));
    const bool prefix = (w->style & SS_NOPREFIX) == 0;
    // Only the three aligned kinds break lines at the width. The others break at newlines alone,
    // and SS_SIMPLE then keeps just its first line.
    const bool wrap = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    const CFont* font = FontOf(w);
    std::vector<LabelLine> lines = WrapLabel(fonts, font, w->text, p.rect.Width(), prefix, wrap);
    if (type == SS_SIMPLE && lines.size() > 1) {
        lines.resize(1);
    }
    const PixelFontMetrics m = fonts.Metrics(font);
    const int lineHeight = m.height + m.externalLeading;
    int y = p.rect.top;
    if ((w->style & SS_CENTERIMAGE) != 0) {
        // Two lines of 15 in a control 40 high start 5 pixels down. When the lines need more than
        // the height, the bound at zero keeps the first line at the top, so the end is cut off and
        // not the beginning.
        y += std::max(0, (p.rect.Height() - static_cast<int>(lines.size()) * lineHeight) / 2);
    }
    for (const LabelLine& line : lines) {
        // Each line is aligned by its own width, so centred and right-aligned text has to be
        // measured line by line.
        const int width = fonts.Extent(font, line.text).cx;
        int x = p.rect.left;
        if (type == SS_CENTER) {
            x += (p.rect.Width() - width) / 2;
        } else if (type == SS_RIGHT) {
            x = p.rect.right - width;
        }
        Label(c, fonts, w, x, y, line, p.clip, Sys(COLOR_WINDOWTEXT));
        y += lineHeight;
    }
}

// Where an edit control's text goes within its window rectangle r: the area
// inside its border and margin, and how far the text is scrolled so that the
// caret (the end of the selection that moves) stays in view.
struct EditLayout {
    CRect textArea;
    std::u32string chars;
    DWORD from = 0;
    DWORD to = 0;
    DWORD caret = 0; // the end of the selection that moves
    int scroll = 0;
    int caretX = 0; // from the start of the text
};

EditLayout LayOutEdit(GuiFonts& fonts, double scale, HWND w, const CRect& r) {
    const ControlMetrics m = MetricsFor(fonts, FontOf(w), scale);
    EditLayout l;
    l.textArea = r;
    if ((w->style & WS_BORDER) != 0) {
        // Two pixels, the thickness that Edge draws.
        l.textArea.DeflateRect(2, 2);
    }
    l.textArea.DeflateRect(m.editMargin, 0);
    l.chars = DecodeUtf8(w->text);
    // The control writes both ends through the pointers, which is why from and to have to be
    // DWORDs.
    Ask(w, EM_GETSEL, reinterpret_cast<WPARAM>(&l.from), reinterpret_cast<LPARAM>(&l.to));
    l.from = std::min<DWORD>(l.from, static_cast<DWORD>(l.chars.size()));
    l.to = std::min<DWORD>(l.to, static_cast<DWORD>(l.chars.size()));
    // std::clamp needs from to be no greater than to. Cutting both at the same text length above
    // keeps the order the control reported them in.
    l.caret = std::clamp<DWORD>(static_cast<DWORD>(Ask(w, EM_GETCARETINDEX)), l.from, l.to);
    l.caretX = fonts.Extent(FontOf(w), EncodeUtf8(l.chars.substr(0, l.caret))).cx;
    // Text scrolls only as far as the caret needs: in an area 100 wide a caret at 130 gives a
    // scroll of 31, which puts it in the last pixel column, 99. A caret that fits gives zero.
    l.scroll = std::max(0, l.caretX - (l.textArea.Width() - 1));
    return l;
}

void PaintEdit(GuiCanvas& c, GuiFonts& fonts, double scale, HWND w, const Place& p) {
    const bool enabled = w->IsEnabled();
    const bool readOnly = (w->style & ES_READONLY) != 0;
    // A read-only box shares the grey background of a disabled one, but its text keeps the normal
    // colour.
    c.Fill(p.rect, p.clip, enabled && !readOnly ? Sys(COLOR_WINDOW) : Sys(COLOR_BTNFACE));
    if ((w->style & WS_BORDER) != 0) {
        Edge(c, p.rect, p.clip, false);
    }
    const EditLayout l = LayOutEdit(fonts, scale, w, p.rect);
    const CRect& textArea = l.textArea;
    CRect clip;
    clip.IntersectRect(textArea, p.clip);
    const CFont* font = FontOf(w);
    const std::u32string& chars = l.chars;
    const DWORD from = l.from;
    const auto widthTo = [&](DWORD n) {
        return fonts.Extent(font, EncodeUtf8(chars.substr(0, n))).cx;
    };
    const DWORD to = l.to;
    const int caretX = l.caretX;
    // Taken for its height only, so the line sits at the same place whatever the box contains.
    const CSize extent = fonts.Extent(font, "");
    const int x = textArea.left - l.scroll;
    const int y = textArea.top + (textArea.Height() - extent.cy) / 2;
    const COLORREF fg = enabled ? Sys(COLOR_WINDOWTEXT) : Sys(COLOR_GRAYTEXT);
    c.Text(x, y, w->text, font, fg, clip);
    const bool focus = Focused(w);
    // The selection shows only while the box has the focus. The whole text is drawn again at the
    // same x, cut to the selected part, so the highlighted glyphs fall exactly on those already
    // there. Drawing just the selected characters could shift them by kerning or rounding.
    if (focus && from < to) {
        const int left = x + widthTo(from);
        const int right = x + widthTo(to);
        const CRect sel(left, y, right, y + extent.cy);
        CRect selClip;
        selClip.IntersectRect(sel, clip);
        c.Fill(sel, clip, Sys(COLOR_HIGHLIGHT));
        c.Text(x, y, w->text, font, Sys(COLOR_HIGHLIGHTTEXT), selClip);
    }
    if (focus) {
        const int cx = x + caretX;
        // The caret is cut by the window's clip and not the text's, because at a larger scale it
        // is wider than a pixel and reaches into the margin when it stands in the last column.
        c.Fill(CRect(cx, y, cx + std::max(1, static_cast<int>(scale)), y + extent.cy), p.clip,
               Sys(COLOR_WINDOWTEXT));
    }
}

// A triangle pointing down (or up), centred in the rectangle.
void Arrow(GuiCanvas& c, const CRect& r, const CRect& clip, COLORREF color, bool up) {
    // In a 16 x 16 rectangle half is 4, and the rows are 7, 5, 3 and 1 pixels wide. The odd widths
    // give the arrow a single-pixel tip. Drawing upwards fills the same rows in reverse order.
    const int half = std::max(2, std::min(r.Width(), r.Height()) / 4);
    const int cx = r.left + r.Width() / 2;
    const int top = r.top + (r.Height() - half) / 2;
    for (int i = 0; i < half; ++i) {
        const int row = up ? top + half - 1 - i : top + i;
        const int w = half - i;
        c.Fill(CRect(cx - w, row, cx + w - 1, row + 1), clip, color);
    }
}

void PaintComboBox(GuiCanvas& c, GuiFonts& fonts, double scale, HWND w, const Place& p) {
    const ControlMetrics m = MetricsFor(fonts, FontOf(w), scale);
    const bool enabled = w->IsEnabled();
    c.Fill(p.rect, p.clip, enabled ? Sys(COLOR_WINDOW) : Sys(COLOR_BTNFACE));
    Edge(c, p.rect, p.clip, false);
    CRect inner = p.rect;
    inner.DeflateRect(2, 2);
    // In a very narrow box the button takes the whole inside and the text area is empty.
    const int arrowWidth = std::min(m.arrowWidth, inner.Width());
    const CRect button(inner.right - arrowWidth, inner.top, inner.right, inner.bottom);
    const bool dropped = Ask(w, CB_GETDROPPEDSTATE) != 0;
    c.Fill(button, p.clip, Sys(COLOR_BTNFACE));
    if (dropped) {
        c.Frame(button, p.clip, Sys(COLOR_BTNSHADOW));
    } else {
        Edge(c, button, p.clip, true);
    }
    Arrow(c, button, p.clip, enabled ? Sys(COLOR_BTNTEXT) : Sys(COLOR_GRAYTEXT), false);
    CRect textArea(inner.left, inner.top, button.left, inner.bottom);
    const CFont* font = FontOf(w);
    const auto sel = static_cast<int>(Ask(w, CB_GETCURSEL));
    std::string text;
    if (sel >= 0) {
        // A negative selection means that nothing is chosen, and a length of zero or less leaves
        // the text empty. The reported length leaves out the terminating null, hence the extra
        // byte in the buffer.
        const auto length = static_cast<int>(Ask(w, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel)));
        if (length > 0) {
            std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
            Ask(w, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buffer.data()));
            text = buffer.data();
        }
    }
    // While the list is open the box shows plain colours even if it still has the focus; the list
    // marks the selected item instead.
    const bool focus = Focused(w) && !dropped;
    CRect clip;
    clip.IntersectRect(textArea, p.clip);
    if (focus) {
        CRect hi = textArea;
        hi.DeflateRect(1, 1);
        c.Fill(hi, clip, Sys(COLOR_HIGHLIGHT));
        c.FocusRect(hi, clip);
    }
    const CSize extent = fonts.Extent(font, text);
    const COLORREF fg =
        !enabled ? Sys(COLOR_GRAYTEXT) : (focus ? Sys(COLOR_HIGHLIGHTTEXT) : Sys(COLOR_WINDOWTEXT));
    c.Text(textArea.left + 2, textArea.top + (textArea.Height() - extent.cy) / 2, text, font, fg,
           clip);
}

void PaintBar(GuiCanvas& c, const CRect& bar, const CRect& clip, const ScrollBarState& state,
              bool vertical);

void PaintComboList(GuiCanvas& c, GuiFonts& fonts, HWND w, const Place& p) {
    ComboListView view;
    // The view holds a handle to the combo box, so it has to be checked as live before anything is
    // read through it.
    if (!DescribeComboList(w, view) || !Desktop::Get().IsLive(view.combo)) {
        return;
    }
    // A list whose box was hidden or disabled closes, as its own paint handler sees to.
    if (!view.combo->IsVisible() || !view.combo->IsEnabled()) {
        // The handler may close the list, so nothing of w is used after this call.
        wintree::Send(w, WM_PAINT, 0, 0);
        return;
    }
    const CFont* font = FontOf(view.combo);
    const int itemHeight = std::max(1, fonts.Metrics(font).height);
    c.Fill(p.rect, p.clip, Sys(COLOR_WINDOW));
    c.Frame(p.rect, p.clip, Sys(COLOR_WINDOWFRAME));
    CRect inner = p.rect;
    inner.DeflateRect(1, 1);
    if (!view.bar.IsRectEmpty()) {
        // The scroll bar inside the frame, in the look of the window scroll bars.
        const CPoint origin = w->ClientScreenOrigin();
        const CPoint top = w->TopLevel()->WindowScreenOrigin();
        // The bar comes in the list's client coordinates and is moved to the canvas. The items
        // then end where it begins, so a highlighted row doesn't run beneath it.
        CRect bar = view.bar;
        bar.OffsetRect(origin.x - top.x, origin.y - top.y);
        inner.right = std::min(inner.right, bar.left);
        ScrollBarState range;
        // With 30 items and 8 visible rows the last scroll position is 22, where rows 22 to 29
        // show. Fewer items than rows give zero, and the position is held within that range.
        range.maxPos = std::max(0, static_cast<int>(view.items.size()) - view.visible);
        range.pos = std::clamp(view.top, 0, range.maxPos);
        CRect clip;
        clip.IntersectRect(bar, p.clip);
        PaintBar(c, bar, clip, range, true);
    }
    for (int row = 0; row < view.visible; ++row) {
        const int index = view.top + row;
        // The list can have more rows than items left to show; the rest stays background.
        if (index < 0 || index >= static_cast<int>(view.items.size())) {
            break;
        }
        const CRect item(inner.left, inner.top + row * itemHeight, inner.right,
                         inner.top + (row + 1) * itemHeight);
        CRect clip;
        clip.IntersectRect(item, p.clip);
        const bool selected = index == view.sel;
        if (selected) {
            c.Fill(item, clip, Sys(COLOR_HIGHLIGHT));
        }
        c.Text(item.left + 2, item.top, view.items[static_cast<size_t>(index)], font,
               selected ? Sys(COLOR_HIGHLIGHTTEXT) : Sys(COLOR_WINDOWTEXT), clip);
    }
}

void PaintBar(GuiCanvas& c, const CRect& bar, const CRect& clip, const ScrollBarState& state,
              bool vertical) {
    c.Fill(bar, clip, Sys(COLOR_3DLIGHT));
    // The layout alone decides where the arrow buttons and the thumb lie; the code below only
    // dresses them.
    const ScrollBarLayout l = LayOutPixelScrollBar(bar, state, vertical);
    const CRect& first = l.first;
    const CRect& last = l.last;
    for (const CRect& r : {first, last}) {
        c.Fill(r, clip, Sys(COLOR_BTNFACE));
        Edge(c, r, clip, true);
    }
    if (vertical) {
        Arrow(c, first, clip, Sys(COLOR_BTNTEXT), true);
        Arrow(c, last, clip, Sys(COLOR_BTNTEXT), false);
    } else {
        // Sideways arrows: a column of rows per step.
        for (int pass = 0; pass < 2; ++pass) {
            const CRect& r = pass == 0 ? first : last;
            const int half = std::max(2, std::min(r.Width(), r.Height()) / 4);
            const int cy = r.top + r.Height() / 2;
            const int left = r.left + (r.Width() - half) / 2;
            for (int i = 0; i < half; ++i) {
                // Column i is 2 * i + 1 pixels high, so with half = 4 the heights are 1, 3, 5 and
                // 7. The first button counts columns from the left and so points left; the last
                // counts from the right and points right.
                const int col = pass == 0 ? left + i : left + half - 1 - i;
                c.Fill(CRect(col, cy - i - 1, col + 1, cy + i), clip, Sys(COLOR_BTNTEXT));
            }
        }
    }
    // An empty thumb leaves the track and the two arrow buttons only.
    if (!l.thumb.IsRectEmpty()) {
        c.Fill(l.thumb, clip, Sys(COLOR_BTNFACE));
        Edge(c, l.thumb, clip, true);
    }
}
} // namespace

// Takes the mnemonic marks out of a caption and remembers which character to underline. "&Save &&
// Exit" becomes "Save & Exit" with index 0, and "A&&B&C" becomes "A&BC" with index 3. The index
// counts characters of the stripped text, as GuiCanvas::Text expects. Only the first mark counts,
// and an ampersand at the very end stays as it is.
LabelLine StripLabel(const std::string& text, bool prefix) {
    LabelLine line;
    const std::u32string chars = DecodeUtf8(text);
    std::u32string out;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t ch = chars[i];
        if (prefix && ch == U'&' && i + 1 < chars.size()) {
            ch = chars[++i];
            if (ch != U'&' && line.underline < 0) {
                // Taken before the character is appended, so the size of the output is that
                // character's own index.
                line.underline = static_cast<int>(out.size());
            }
        }
        out.push_back(ch);
    }
    line.text = EncodeUtf8(out);
    return line;
}

// Splits at newlines first, dropping a carriage return before them, and then wraps each paragraph
// on its own. A paragraph yields at least one line even when empty, so blank lines keep their
// height and an empty text gives one empty line.
std::vector<LabelLine> WrapLabel(GuiFonts& fonts, const CFont* font, const std::string& text,
                                 int width, bool prefix, bool wrap) {
    std::vector<LabelLine> lines;
    size_t start = 0;
    while (true) {
        const size_t newline = text.find('\n', start);
        std::string paragraph =
            text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.pop_back();
        }
        if (!wrap) {
            lines.push_back(StripLabel(paragraph, prefix));
        } else {
            // Words joined while the line, measured with the font, stays within the width.
            std::string line;
            size_t pos = 0;
            bool first = true;
            // The bound includes the end, so a trailing blank yields one last empty word. A
            // separate flag marks the first word, because an empty line can also mean that the
            // paragraph began with a blank, and that blank is kept.
            while (pos <= paragraph.size()) {
                const size_t blank = paragraph.find(' ', pos);
                const size_t end = blank == std::string::npos ? paragraph.size() : blank;
                const std::string word = paragraph.substr(pos, end - pos);
                pos = end + 1;
                const std::string joined = first ? word : line + " " + word;
                // Measured without the mnemonic marks, which take no room on the screen. The line
                // itself keeps them until it is finished, so that StripLabel can still find the
                // character to underline.
                if (first || fonts.Extent(font, StripLabel(joined, prefix).text).cx <= width) {
                    line = joined;
                } else {
                    lines.push_back(StripLabel(line, prefix));
                    line = word;
                }
                first = false;
                // A word wider than the line is cut where it stops fitting.
                while (fonts.Extent(font, StripLabel(line, prefix).text).cx > width) {
                    const std::u32string chars = DecodeUtf8(line);
                    // At least one character is kept, so the loop moves on even when a single one
                    // is too wide. At 10 pixels a character and a width of 50, a word of 12 gives
                    // two lines of 5, and the remaining 2 stay in the line for the next word to
                    // join.
                    size_t keep = chars.size();
                    while (keep > 1 &&
                           fonts.Extent(font,
                                        StripLabel(EncodeUtf8(chars.substr(0, keep)), prefix).text)
                                   .cx > width) {
                        --keep;
                    }
                    if (keep >= chars.size()) {
                        break;
                    }
                    lines.push_back(StripLabel(EncodeUtf8(chars.substr(0, keep)), prefix));
                    line = EncodeUtf8(chars.substr(keep));
                }
                if (blank == std::string::npos) {
                    break;
                }
            }
            lines.push_back(StripLabel(line, prefix));
        }
        if (newline == std::string::npos) {
            break;
        }
        start = newline + 1;
    }
    return lines;
}

// Turns an x measured from the control's left edge into a caret position from 0 to the text's
// length. The control is laid out at the origin, and the scroll is added back because the text was
// drawn that far to the left.
int EditPositionAt(GuiFonts& fonts, double scale, HWND edit, int x) {
    const EditLayout l = LayOutEdit(fonts, scale, edit, CRect(CPoint(0, 0), edit->rect.Size()));
    const int target = x - l.textArea.left + l.scroll;
    const CFont* font = FontOf(edit);
    int previous = 0;
    for (size_t i = 1; i <= l.chars.size(); ++i) {
        const int width = fonts.Extent(font, EncodeUtf8(l.chars.substr(0, i))).cx;
        // The boundary is the middle of each character. With characters 10 wide, a target of 14
        // lies before the middle of the second, 15, and gives position 1, while 15 gives position
        // 2. Anything left of the text gives 0, and anything past the last middle gives the end.
        if (target < (previous + width + 1) / 2) {
            return static_cast<int>(i - 1);
        }
        previous = width;
    }
    return static_cast<int>(l.chars.size());
}

ControlMetrics MetricsFor(GuiFonts& fonts, const CFont* font, double scale) {
    ControlMetrics m;
    const int height = std::max(1, fonts.Metrics(font).height);
    // At scale 1 the box is 13 pixels with a font 16 high but 11 with a font 11 high, so it
    // doesn't outgrow its line. It never falls below 9.
    m.checkBox = std::max(9, std::min(height, static_cast<int>(std::lround(13 * scale))));
    m.textGap = static_cast<int>(std::lround(4 * scale));
    m.editMargin = static_cast<int>(std::lround(2 * scale));
    m.scrollBar = static_cast<int>(std::lround(16 * scale));
    // At scale 1 with a font 13 high this is 15; taller fonts stop at the scroll bar's 16.
    m.arrowWidth = std::min(m.scrollBar, height + 2);
    return m;
}

// True means that nothing is left to draw, which covers a window of any class whose clip is empty.
// False means that the class has no painter here and nothing was drawn.
bool PaintControl(GuiCanvas& canvas, GuiFonts& fonts, double scale, HWND hwnd) {
    const Place place = PlaceOf(hwnd);
    if (place.clip.IsRectEmpty()) {
        return true;
    }
    if (ClassIs(hwnd, "Button")) {
        switch (hwnd->style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            PaintMarkButton(canvas, fonts, scale, hwnd, place, false);
            break;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            PaintMarkButton(canvas, fonts, scale, hwnd, place, true);
            break;
        case BS_GROUPBOX:
            PaintGroupBox(canvas, fonts, hwnd, place);
            break;
        // Default push buttons come here too, as does any button type without a case above.
        default:
            PaintPushButton(canvas, fonts, hwnd, place);
            break;
        }
        return true;
    }
    if (ClassIs(hwnd, "Static")) {
        PaintStatic(canvas, fonts, hwnd, place);
        return true;
    }
    if (ClassIs(hwnd, "Edit")) {
        PaintEdit(canvas, fonts, scale, hwnd, place);
        return true;
    }
    if (ClassIs(hwnd, "ComboBox")) {
        PaintComboBox(canvas, fonts, scale, hwnd, place);
        return true;
    }
    if (ClassIs(hwnd, "ComboLBox")) {
        PaintComboList(canvas, fonts, hwnd, place);
        return true;
    }
    return false;
}

void PaintScrollBars(GuiCanvas& canvas, GuiFonts& fonts, double scale, HWND hwnd) {
    (void)fonts;
    (void)scale;
    if (!hwnd->vscroll.Shown() && !hwnd->hscroll.Shown()) {
        return;
    }
    const Place place = PlaceOf(hwnd);
    const CPoint top = hwnd->TopLevel()->WindowScreenOrigin();
    CRect client = hwnd->ClientScreenRect();
    client.OffsetRect(-top.x, -top.y);
    if (hwnd->vscroll.Shown()) {
        // The bars lie outside the client area, in the strip between its edge and the window's
        // edge, so the whole window's clip applies and not the client's.
        PaintBar(canvas, CRect(client.right, client.top, place.rect.right, client.bottom),
                 place.clip, hwnd->vscroll, true);
    }
    if (hwnd->hscroll.Shown()) {
        PaintBar(canvas, CRect(client.left, client.bottom, client.right, place.rect.bottom),
                 place.clip, hwnd->hscroll, false);
    }
    // With both bars shown, neither covers the square where they would meet, so it is filled
    // separately.
    if (hwnd->vscroll.Shown() && hwnd->hscroll.Shown()) {
        canvas.Fill(CRect(client.right, client.bottom, place.rect.right, place.rect.bottom),
                    place.clip, Sys(COLOR_BTNFACE));
    }
}
// For a bar that a window keeps inside its own client area. The rectangle comes in client
// coordinates: with the client origin at (130,90) and the top-level window at (100,50), a bar at
// (0,0) is drawn at (30,40). It is cut to what the window's ancestors leave visible.
void PaintClientScrollBar(GuiCanvas& canvas, HWND hwnd, const CRect& bar,
                          const ScrollBarState& state, bool vertical) {
    const Place place = PlaceOf(hwnd);
    const CPoint top = hwnd->TopLevel()->WindowScreenOrigin();
    const CPoint origin = hwnd->ClientScreenOrigin();
    CRect r = bar;
    r.OffsetRect(origin.x - top.x, origin.y - top.y);
    CRect clip;
    clip.IntersectRect(r, place.clip);
    PaintBar(canvas, r, clip, state, vertical);
}
} // namespace gui
