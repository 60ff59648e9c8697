/*
 * Carries out text, fill, line, focus and edge drawing for a DC whose back end shows pixels. Each
 * drawing function first asks TargetOf for the canvas, the offset and the clip, and does nothing
 * when no canvas comes back. The two measuring functions ask the device alone, so they need no
 * live window. No state is kept here between calls: font, pen, colours and background mode are
 * read afresh from the CDCState.
 */
#include <algorithm>

#include "platform/DCState.h"
#include "platform/Desktop.h"
#include "platform/DrawTextLines.h"
#include "platform/Utf8Text.h"

// Drawing on a pixel back end: the DC's client pixels become pixels of the
// canvas of the window's top-level window, clipped to the DC's clip box.

PixelDevice* PixelDeviceOf(const CDCState& s) {
    (void)s;
    return Desktop::Get().Pixels();
}

namespace pixeldc {
namespace {
// A null canvas means there is nowhere to draw; callers test it before they use the offset or the
// clip.
struct Target {
    PixelCanvas* canvas = nullptr;
    CPoint offset; // client pixel + offset = canvas pixel
    CRect clip;    // canvas pixels
};

Target TargetOf(const CDCState& s) {
    Target t;
    PixelDevice* device = PixelDeviceOf(s);
    // The liveness test comes before s.hwnd is dereferenced, so a DC that outlives its window
    // draws nothing.
    if (device == nullptr || !Desktop::Get().IsLive(s.hwnd)) {
        return t;
    }
    HWND top = s.hwnd->TopLevel();
    t.canvas = device->CanvasFor(top);
    const CPoint topOrigin = top->WindowScreenOrigin();
    // Both origins are screen pixels. With the client area at screen (107, 60) and the top-level
    // window at (100, 40) the offset is (7, 20), and client (3, 5) lands on canvas (10, 25).
    t.offset = CPoint(s.origin.x - topOrigin.x, s.origin.y - topOrigin.y);
    t.clip = s.clip;
    // The DC's clip is in screen pixels, so it moves by the top-level origin alone, not by the
    // offset.
    t.clip.OffsetRect(-topOrigin.x, -topOrigin.y);
    return t;
}

CRect ToCanvas(const Target& t, const CRect& client) {
    CRect r = client;
    r.OffsetRect(t.offset.x, t.offset.y);
    return r;
}

// A null rectangle leaves the DC's clip as it is. A given one is in client pixels and can only
// narrow that clip, down to empty when the two do not meet.
CRect Clipped(const Target& t, const CRect* client) {
    if (client == nullptr) {
        return t.clip;
    }
    CRect r;
    r.IntersectRect(t.clip, ToCanvas(t, *client));
    return r;
}
} // namespace

CSize TextExtent(const CDCState& s, const CString& text) {
    PixelDevice* device = PixelDeviceOf(s);
    return device != nullptr ? device->TextExtent(s.font, text) : CSize();
}

void TextMetrics(const CDCState& s, TEXTMETRIC* metrics) {
    PixelDevice* device = PixelDeviceOf(s);
    // Without a device the caller's metrics keep the values they came with.
    if (device == nullptr) {
        return;
    }
    const PixelFontMetrics m = device->Metrics(s.font);
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = 0;
    metrics->tmExternalLeading = m.externalLeading;
    metrics->tmAveCharWidth = m.aveCharWidth;
    metrics->tmMaxCharWidth = m.maxCharWidth;
}

void ExtTextOut(CDCState& s, int x, int y, UINT options, const CRect* rect, const CString& text,
                const int* dx) {
    const Target t = TargetOf(s);
    if (t.canvas == nullptr) {
        return;
    }
    // This fill must precede the text, which it would otherwise cover.
    if ((options & ETO_OPAQUE) != 0 && rect != nullptr) {
        t.canvas->Fill(ToCanvas(t, *rect), t.clip, s.bkColor);
    }
    const CRect clip = Clipped(t, (options & ETO_CLIPPED) != 0 ? rect : nullptr);
    const CPoint at(x + t.offset.x, y + t.offset.y);
    // The box behind the text is sized by the text's extent in the selected font, and is left out
    // when ETO_OPAQUE is set.
    if (s.bkMode == OPAQUE && (options & ETO_OPAQUE) == 0) {
        const CSize extent = TextExtent(s, text);
        t.canvas->Fill(CRect(at, extent), clip, s.bkColor);
    }
    if (dx == nullptr) {
        t.canvas->Text(at.x, at.y, text, s.font, s.textColor, clip);
        return;
    }
    // Given advances place each character on its own.
    int px = at.x;
    // dx is indexed by decoded character, not by UTF-8 byte, so it must hold an advance for each
    // character. From px 20, advances of 9 and 7 put two characters at 20 and 29.
    const std::u32string chars = DecodeUtf8(text);
    for (size_t i = 0; i < chars.size(); ++i) {
        t.canvas->Text(px, at.y, EncodeUtf8(std::u32string(1, chars[i])), s.font, s.textColor,
                       clip);
        px += dx[i];
    }
}

int DrawText(CDCState& s, const CString& text, const CRect& rect, UINT format) {
    const Target t = TargetOf(s);
    PixelDevice* device = PixelDeviceOf(s);
    if (t.canvas == nullptr || device == nullptr) {
        return 0;
    }
    // The two results run in parallel: underlined[l] belongs to lines[l].
    const auto [lines, underlined] = SplitDrawText(text, format);
    const PixelFontMetrics m = device->Metrics(s.font);
    const int lineHeight = m.height + m.externalLeading;
    int y = rect.top;
    // DT_VCENTER counts only together with DT_SINGLELINE. A 14-pixel font in a rectangle 20 high
    // with its top at 10 starts at 10 + (20 - 14) / 2 = 13.
    if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0) {
        y = rect.top + (rect.Height() - m.height) / 2;
    }
    const CRect clip = Clipped(t, &rect);
    for (size_t l = 0; l < lines.size(); ++l) {
        const CString line = EncodeUtf8(lines[l]);
        const int width = device->TextExtent(s.font, line).cx;
        int x = rect.left;
        // Each line is aligned by its own width, and DT_CENTER wins over DT_RIGHT. A line wider
        // than the rectangle starts left of it, and the clip cuts off what sticks out.
        if ((format & DT_CENTER) != 0) {
            x = rect.left + (rect.Width() - width) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            x = rect.right - width;
        }
        if (s.bkMode == OPAQUE) {
            t.canvas->Fill(ToCanvas(t, CRect(x, y, x + width, y + lineHeight)), clip, s.bkColor);
        }
        t.canvas->Text(x + t.offset.x, y + t.offset.y, line, s.font, s.textColor, clip,
                       underlined[l]);
        y += lineHeight;
    }
    // The height counts every line, also those the clip hid.
    return static_cast<int>(lines.size()) * lineHeight;
}

void Fill(CDCState& s, const CRect& rect, COLORREF color) {
    const Target t = TargetOf(s);
    if (t.canvas != nullptr) {
        t.canvas->Fill(ToCanvas(t, rect), t.clip, color);
    }
}

void Line(CDCState& s, CPoint from, CPoint to) {
    const Target t = TargetOf(s);
    const CPen* pen = s.pen;
    // Only a PS_NULL pen suppresses the line; with no pen selected it is drawn in black.
    if (t.canvas == nullptr || (pen != nullptr && pen->Style() == PS_NULL)) {
        return;
    }
    const COLORREF color = pen != nullptr ? pen->Color() : RGB(0, 0, 0);
    t.canvas->Line(CPoint(from.x + t.offset.x, from.y + t.offset.y),
                   CPoint(to.x + t.offset.x, to.y + t.offset.y), color, t.clip);
}

void FocusRect(CDCState& s, const CRect& rect) {
    const Target t = TargetOf(s);
    if (t.canvas != nullptr) {
        t.canvas->FocusRect(ToCanvas(t, rect), t.clip);
    }
}

// The classic two-pixel edges: an outer and an inner line, light on the top
// and left of a raised edge, dark on its bottom and right; sunken the other way.
void Edge(CDCState& s, const CRect& rect, UINT edge, UINT flags) {
    const Target t = TargetOf(s);
    if (t.canvas == nullptr) {
        return;
    }
    struct Pass {
        UINT raised, sunken;
        int lightIndex, darkIndex;
    };
    // The outer line comes first, because r shrinks after a pass to give the next one its place.
    const Pass passes[] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
    };
    CRect r = ToCanvas(t, rect);
    for (const Pass& pass : passes) {
        // If both bits of a pair are set, the raised look wins.
        const bool raised = (edge & pass.raised) != 0;
        const bool sunken = (edge & pass.sunken) != 0;
        // A skipped pass does not shrink r, so an inner edge asked for alone lies on the
        // rectangle's own border.
        if (!raised && !sunken) {
            continue;
        }
        // A sunken outer line is the shadow colour, a sunken inner one the dark shadow.
        const COLORREF light = GetSysColor(
            raised ? pass.lightIndex
                   : (pass.raised == BDR_RAISEDOUTER ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW));
        const COLORREF dark = GetSysColor(
            raised ? pass.darkIndex
                   : (pass.raised == BDR_RAISEDOUTER ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT));
        if ((flags & BF_TOP) != 0) {
            t.canvas->Fill(CRect(r.left, r.top, r.right, r.top + 1), t.clip, light);
        }
        if ((flags & BF_LEFT) != 0) {
            t.canvas->Fill(CRect(r.left, r.top, r.left + 1, r.bottom), t.clip, light);
        }
        // Bottom and right are filled after top and left, so the corners they share take the dark
        // colour.
        if ((flags & BF_BOTTOM) != 0) {
            t.canvas->Fill(CRect(r.left, r.bottom - 1, r.right, r.bottom), t.clip, dark);
        }
        if ((flags & BF_RIGHT) != 0) {
            t.canvas->Fill(CRect(r.right - 1, r.top, r.right, r.bottom), t.clip, dark);
        }
        // Only sides that were drawn move inward. With BF_TOP alone and the top at 10, the outer
        // line takes row 10 and the inner one row 11, both at full width.
        r.left += (flags & BF_LEFT) != 0 ? 1 : 0;
        r.top += (flags & BF_TOP) != 0 ? 1 : 0;
        r.right -= (flags & BF_RIGHT) != 0 ? 1 : 0;
        r.bottom -= (flags & BF_BOTTOM) != 0 ? 1 : 0;
    }
}
} // namespace pixeldc
