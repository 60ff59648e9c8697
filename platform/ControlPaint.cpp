/*
 * Converts between client pixels and whole character cells, and builds label drawing, text
 * wrapping and parent notification on top. CellBoxOf measures a window once into a CellBox, and
 * FillCells and DrawCellText take their pixel rectangles from that box, so it must be measured
 * again after the window moves or resizes. WrapText cuts text into paragraphs and WrapParagraph
 * fills the lines, measuring with the same mnemonic rule that StripMnemonic applies.
 */
#include "platform/ControlPaint.h"

#include "platform/CellWidth.h"
#include "platform/Utf8Text.h"
#include "platform/backends/Backend.h"

namespace {
// Rounds towards minus infinity, where plain division would round towards zero: FloorDiv(-1, 7) is
// -1, not 0. Screen pixels left of or above the origin depend on this. b must be positive.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int CeilDiv(int a, int b) {
    return -FloorDiv(-a, b);
}
} // namespace

CRect CellBox::CellRect(int col, int row, int ncols, int nrows) const {
    // May be negative, since a covered cell can begin before the client area: with 7-pixel cells,
    // origin.x 10 and col0 1, column 0 starts at client pixel -3.
    const int left = (col0 + col) * kCellWidth - origin.x;
    const int top = (row0 + row) * kCellHeight - origin.y;
    return {left, top, left + ncols * kCellWidth, top + nrows * kCellHeight};
}

int CellBox::ColumnAt(int clientX) const {
    return FloorDiv(clientX + origin.x, kCellWidth) - col0;
}

int CellBox::RowAt(int clientY) const {
    return FloorDiv(clientY + origin.y, kCellHeight) - row0;
}

CellBox CellBoxOf(const CWnd* wnd) {
    CellBox box;
    CRect client;
    wnd->GetClientRect(&client);
    CPoint origin(0, 0);
    wnd->ClientToScreen(&origin);
    box.origin = origin;
    // Cell c is covered when its centre pixel 7c + 3 lies in [origin.x, origin.x + width).
    constexpr int kHalfW = kCellWidth / 2;
    constexpr int kHalfH = kCellHeight / 2;
    // With origin.x 10 and width 20, col0 is CeilDiv(7, 7) = 1 and lastCol is FloorDiv(26, 7) = 3,
    // so three columns are covered, with centres 10, 17 and 24.
    box.col0 = CeilDiv(origin.x - kHalfW, kCellWidth);
    const int lastCol = FloorDiv(origin.x + client.Width() - 1 - kHalfW, kCellWidth);
    box.row0 = CeilDiv(origin.y - kHalfH, kCellHeight);
    const int lastRow = FloorDiv(origin.y + client.Height() - 1 - kHalfH, kCellHeight);
    box.cols = std::max(0, lastCol - box.col0 + 1);
    box.rows = std::max(0, lastRow - box.row0 + 1);
    return box;
}

CString StripMnemonic(const CString& text) {
    CString out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skipping the mark and copying what follows unexamined turns "&&" into one "&". An "&" at
        // the very end marks nothing and is kept.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        out.push_back(text[i]);
    }
    return out;
}

int LabelWidth(const CString& text, bool prefix) {
    return TextCells(prefix ? StripMnemonic(text) : text);
}

void FillCells(CDC& dc, const CellBox& box, int col, int row, int ncols, int nrows, COLORREF bg) {
    if (ncols > 0 && nrows > 0) {
        dc.FillSolidRect(box.CellRect(col, row, ncols, nrows), bg);
    }
}

void DrawCellText(CDC& dc, const CellBox& box, int col, int row, int ncols, const CString& text,
                  COLORREF fg, COLORREF bg, bool prefix) {
    if (ncols <= 0) {
        return;
    }
    CRect rect = box.CellRect(col, row, ncols, 1);
    // Fills the whole run first, so cells beyond the end of a short text, or all of them for an
    // empty one, still get the background.
    dc.FillSolidRect(rect, bg);
    dc.SetTextColor(fg);
    dc.SetBkColor(bg);
    dc.SetBkMode(OPAQUE);
    if (text.empty()) {
        return;
    }
    if (prefix) {
        dc.DrawText(text, &rect, DT_LEFT | DT_SINGLELINE);
    } else {
        dc.ExtTextOut(rect.left, rect.top, ETO_CLIPPED | ETO_OPAQUE, &rect, text);
    }
}

bool HasFocus(HWND hwnd) {
    const CWnd* focus = CWnd::GetFocus();
    // Compares handles, not CWnd pointers.
    return focus != nullptr && focus->m_hWnd == hwnd;
}

COLORREF LabelColor(const CWnd* wnd, int enabledIndex) {
    return GetSysColor(wnd->IsWindowEnabled() ? enabledIndex : COLOR_GRAYTEXT);
}

void NotifyParent(HWND hwnd, UINT code) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    CWnd* parent = wnd->GetParent();
    if (parent != nullptr) {
        const auto id = static_cast<WORD>(wnd->GetDlgCtrlID());
        // The message is sent, not posted, so the parent's handler has run by the time this
        // returns.
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(id, static_cast<WORD>(code)),
                            reinterpret_cast<LPARAM>(hwnd));
    }
}

namespace {
// Splits off the display units of a word: "&x" (with prefix) or one code point.
std::vector<CString> DisplayUnits(const CString& word, bool prefix) {
    std::vector<CString> units;
    const std::u32string cps = DecodeUtf8(word);
    for (size_t i = 0; i < cps.size(); ++i) {
        const bool marked = prefix && cps[i] == U'&' && i + 1 < cps.size();
        if (marked) {
            ++i;
        }
        // The mark stays with its character, so a cut never leaves "&" at the end of one line and
        // its letter on the next.
        units.push_back(EncodeUtf8(marked ? std::u32string{U'&', cps[i]} : std::u32string{cps[i]}));
    }
    return units;
}

// Appends at least one line, even for an empty paragraph. At width 5, "ab abcdefg h" gives "ab",
// "abcde" and "fg h": the last piece of a cut word stays open for the next word.
void WrapParagraph(const CString& paragraph, int width, bool prefix, std::vector<CString>& lines) {
    CString line;
    int lineWidth = 0;
    size_t pos = 0;
    bool any = false;
    while (pos <= paragraph.size()) {
        const size_t blank = paragraph.find(' ', pos);
        const size_t end = blank == CString::npos ? paragraph.size() : blank;
        const CString word = paragraph.substr(pos, end - pos);
        pos = end + 1;
        const int wordWidth = LabelWidth(word, prefix);
        if (lineWidth > 0 && lineWidth + 1 + wordWidth <= width) {
            line += " " + word;
            lineWidth += 1 + wordWidth;
        } else {
            // False only for the first word, when there is no earlier line to store yet.
            if (any) {
                lines.push_back(line);
            }
            line.clear();
            lineWidth = 0;
            if (wordWidth <= width) {
                // The word fits a line of its own: its pieces would all go on this one.
                line = word;
                lineWidth = wordWidth;
            } else {
                // A word wider than the line is cut into pieces (a wide character is never
                // halved).
                for (const CString& unit : DisplayUnits(word, prefix)) {
                    const int unitWidth = LabelWidth(unit, prefix);
                    // Without the lineWidth test, a wide character at width 1 would push an empty
                    // line first; instead it overflows a line of its own.
                    if (lineWidth > 0 && lineWidth + unitWidth > width) {
                        lines.push_back(line);
                        line.clear();
                        lineWidth = 0;
                    }
                    line += unit;
                    lineWidth += unitWidth;
                }
            }
        }
        any = true;
        if (blank == CString::npos) {
            break;
        }
    }
    lines.push_back(line);
}
} // namespace

std::vector<CString> WrapText(const CString& text, int width, bool prefix) {
    std::vector<CString> lines;
    // Keeps at least one cell per line, whatever width the caller computed.
    width = std::max(1, width);
    size_t start = 0;
    while (true) {
        const size_t newline = text.find('\n', start);
        CString paragraph =
            text.substr(start, newline == CString::npos ? CString::npos : newline - start);
        // Drops the "\r" of a "\r\n" break so that it is neither measured nor drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.pop_back();
        }
        WrapParagraph(paragraph, width, prefix, lines);
        if (newline == CString::npos) {
            break;
        }
        // After a final newline, start equals the text size, so one more empty line is added.
        start = newline + 1;
    }
    return lines;
}
