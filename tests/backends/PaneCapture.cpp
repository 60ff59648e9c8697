/*
 * Replays captured terminal text into rows of cells, so that tests can ask for characters and
 * looks by column and row. The constructor walks the decoded text once with a pen: Apply changes
 * the pen at each SGR sequence, and each character is stored with a copy of it. A wide character
 * fills two cells, the second flagged as its tail, so an index into a row is a terminal column.
 * RowText and Find use that flag to count such a character once. The lookups only read the rows,
 * which stay as the constructor left them.
 */
#include "PaneCapture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/CellWidth.h"
#include "platform/Utf8Text.h"

namespace {

// The added ';' closes the last number, so "1;31" gives 1 and 31, and empty text gives a single 0,
// which Apply takes as a reset. A ':' separates too, so 38:5:208 reads like 38;5;208.
std::vector<int> Parameters(const std::string& text) {
    std::vector<int> params;
    std::string current;
    for (const char c : text + ";") {
        if (c == ';' || c == ':') {
            params.push_back(current.empty() ? 0 : std::atoi(current.c_str()));
            current.clear();
        } else {
            current += c;
        }
    }
    return params;
}

// Applies one SGR sequence's parameters to the pen.
void Apply(PaneCell& pen, const std::vector<int>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const int n = p[i];
        if (n == 0) {
            pen = PaneCell{};
        } else if (n == 1) {
            pen.bold = true;
        } else if (n == 2) {
            pen.dim = true;
        } else if (n == 4) {
            pen.underline = true;
        } else if (n == 7) {
            pen.reverse = true;
        } else if (n == 22) {
            // SGR 22 means normal intensity, so it ends bold and dim together.
            pen.bold = pen.dim = false;
        } else if (n == 24) {
            pen.underline = false;
        } else if (n == 27) {
            pen.reverse = false;
        } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
            // The bright colours continue the palette at 8: 31 gives "1" and 91 gives "9", the
            // same text as 38;5;9, so tests need not know which form the terminal chose.
            pen.fg = std::to_string(n >= 90 ? n - 90 + 8 : n - 30);
        } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
            pen.bg = std::to_string(n >= 100 ? n - 100 + 8 : n - 40);
        } else if (n == 39) {
            pen.fg = "default";
        } else if (n == 49) {
            pen.bg = "default";
        } else if ((n == 38 || n == 48) && i + 1 < p.size()) {
            std::string& colour = n == 38 ? pen.fg : pen.bg;
            if (p[i + 1] == 5 && i + 2 < p.size()) {
                colour = std::to_string(p[i + 2]);
                // Steps over the parameters that belong to the colour; otherwise the 1 in 38;5;1
                // would be read again as bold.
                i += 2;
            } else if (p[i + 1] == 2 && i + 4 < p.size()) {
                colour = "rgb" + std::to_string(p[i + 2]) + "," + std::to_string(p[i + 3]) + "," +
                         std::to_string(p[i + 4]);
                i += 4;
            }
        }
    }
}

} // namespace

std::string PaneCell::Look() const {
    // With a bold pen of colour 1, an x reads "fg 1 bg default bold" and a space only "blank bg
    // default". Underline and reverse are kept for both, as they show on a blank too.
    std::string look = (ch == U' ' ? std::string("blank") : "fg " + fg) + " bg " + bg;
    look += bold && ch != U' ' ? " bold" : "";
    look += dim && ch != U' ' ? " dim" : "";
    look += underline ? " underline" : "";
    look += reverse ? " reverse" : "";
    return look;
}

PaneCapture::PaneCapture(const std::string& captured) {
    const std::u32string text = DecodeUtf8(captured);
    // The pen lives outside the loop and is not reset at a line end, so a colour set in one row
    // carries on into the next until a sequence changes it.
    PaneCell pen;
    std::vector<PaneCell> row;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t ch = text[i];
        if (ch == U'\x1b' && i + 1 < text.size() && text[i + 1] == U'[') {
            size_t end = i + 2;
            // A control sequence runs to its first character from '@' to '~'. Sequences that end
            // in anything but m are skipped whole and leave the pen alone.
            while (end < text.size() && !(text[end] >= U'@' && text[end] <= U'~')) {
                ++end;
            }
            if (end < text.size() && text[end] == U'm') {
                Apply(pen, Parameters(EncodeUtf8(text.substr(i + 2, end - i - 2))));
            }
            // Leaves i on the final character, which the loop's own step then passes; a sequence
            // cut off by the end of the text ends the loop.
            i = end;
            continue;
        }
        if (ch == U'\n') {
            m_rows.push_back(std::move(row));
            // A moved-from vector has no specified content, so it is emptied before the next row
            // is collected.
            row.clear();
            continue;
        }
        PaneCell cell = pen;
        cell.ch = ch;
        row.push_back(cell);
        if (CharCells(ch) == 2) {
            cell.wideTail = true;
            row.push_back(cell);
        }
    }
    // Keeps a last row that has no line end, while text that does end in one gains no extra empty
    // row.
    if (!row.empty()) {
        m_rows.push_back(std::move(row));
    }
}

const PaneCell& PaneCapture::At(int col, int row) const {
    // Static, so that the returned reference stays valid after the call.
    static const PaneCell blank;
    if (row < 0 || row >= Rows() || col < 0 ||
        col >= static_cast<int>(m_rows[static_cast<size_t>(row)].size())) {
        return blank;
    }
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

std::string PaneCapture::RowText(int row) const {
    std::u32string text;
    if (row >= 0 && row < Rows()) {
        for (const PaneCell& cell : m_rows[static_cast<size_t>(row)]) {
            if (!cell.wideTail) {
                text.push_back(cell.ch);
            }
        }
    }
    return EncodeUtf8(text);
}

int PaneCapture::Find(int row, const std::string& text, int from) const {
    const std::u32string want = DecodeUtf8(text);
    if (row < 0 || row >= Rows() || want.empty()) {
        return -1;
    }
    const std::vector<PaneCell>& cells = m_rows[static_cast<size_t>(row)];
    for (size_t start = static_cast<size_t>(std::max(from, 0)); start < cells.size(); ++start) {
        size_t col = start;
        size_t i = 0;
        // The tail test keeps a match from starting in the second half of a wide character, and
        // the step by CharCells passes over that half within a match. After a wide character in
        // columns 0 and 1, the next one is therefore found at column 2.
        while (i < want.size() && col < cells.size() && cells[col].ch == want[i] &&
               !cells[col].wideTail) {
            col += CharCells(want[i]);
            ++i;
        }
        if (i == want.size()) {
            return static_cast<int>(start);
        }
    }
    return -1;
}

int PaneCapture::RowOf(const std::string& text) const {
    for (int row = 0; row < Rows(); ++row) {
        if (Find(row, text) >= 0) {
            return row;
        }
    }
    return -1;
}
