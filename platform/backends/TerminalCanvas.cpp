#include "platform/backends/TerminalCanvas.h"

#include <algorithm>

namespace {

// Where the parts of a look sit in its packed number.
constexpr int kWideBit = 21;
constexpr int kPairShift = 22;
constexpr int kAttrShift = 42;
constexpr uint64_t kPairMask = (uint64_t{1} << 20) - 1;
constexpr uint64_t kCharMask = (uint64_t{1} << kWideBit) - 1;
// The character bits of the second cell of a wide character: above every character.
constexpr uint64_t kTailMark = kCharMask;

} // namespace

TerminalCanvas::TerminalCanvas(const TerminalAbilities& abilities) : m_look(abilities) {}

int TerminalCanvas::NewPairOf(uint32_t key, int fg, int bg) {
    if (const auto it = m_pairs.find(key); it != m_pairs.end()) {
        return it->second;
    }
    const int pair = std::max(alloc_pair(fg, bg), 0);
    m_pairs.emplace(key, pair);
    return pair;
}

TerminalCanvas::Packed TerminalCanvas::Pack(const CellLook& look, bool wide) {
    const auto pair = static_cast<uint64_t>(PairOf(look.fg, look.bg)) & kPairMask;
    // The colour bits of attr_t carry no meaning here: the pair is kept on its own.
    const uint64_t attrs = static_cast<uint64_t>(look.attrs & ~A_COLOR) >> 8;
    return (static_cast<uint64_t>(look.ch) & kCharMask) |
           (static_cast<uint64_t>(wide) << kWideBit) | (pair << kPairShift) | (attrs << kAttrShift);
}

void TerminalCanvas::Begin(int cols, int rows) {
    if (m_bValid && cols == m_nCols && rows == m_nRows) {
        return;
    }
    werase(stdscr);
    m_nCols = std::max(cols, 0);
    m_nRows = std::max(rows, 0);
    m_written.assign(static_cast<size_t>(m_nCols) * static_cast<size_t>(m_nRows), kUnknown);
    // A run never holds more entries than the row has cells.
    m_run.resize(static_cast<size_t>(m_nCols));
    m_nRun = 0;
    m_bValid = true;
}

void TerminalCanvas::Flush(int row) {
    if (m_nRun > 0) {
        mvwadd_wchnstr(stdscr, row, m_nRunStart, m_run.data(), m_nRun);
        m_nRun = 0;
    }
}

void TerminalCanvas::ShowRow(int row, const Cell* cells) {
    if (row < 0 || row >= m_nRows) {
        return;
    }
    const int cols = m_nCols;
    Packed* written = &m_written[static_cast<size_t>(row) * static_cast<size_t>(cols)];
    m_nRun = 0;
    // The look the prototype below was made for.
    attr_t protoAttrs = 0;
    int protoPair = -1;
    cchar_t proto{};
    // The look worked out last, for the cell in lookCol (one cell wide).
    CellLook look;
    Packed packed = kUnknown;
    int lookCol = -1;
    for (int col = 0; col < cols; ++col) {
        const bool wide =
            col + 1 < cols && cells[col + 1].ch == kWideCharTail && cells[col].ch != kWideCharTail;
        // A cell's look depends on it and on the cell to its left: a cell like
        // the two before it looks like the one before it (blank areas, lines).
        const bool likeLeft = !wide && lookCol == col - 1 && col >= 2 &&
                              cells[col] == cells[col - 1] && cells[col - 1] == cells[col - 2];
        if (!likeLeft) {
            look = m_look.Of(cells, cols, col, wide);
            packed = Pack(look, wide);
        }
        lookCol = wide ? -1 : col;
        const int width = wide ? 2 : 1;
        if (packed == written[col]) {
            Flush(row);
            col += width - 1;
            continue;
        }
        if (m_nRun == 0) {
            m_nRunStart = col;
        }
        written[col] = packed;
        if (wide) {
            // Never a look of its own: whatever comes to stand there later is written.
            written[col + 1] = packed | kTailMark;
        }
        const int pair = static_cast<int>((packed >> kPairShift) & kPairMask);
        if (pair != protoPair || look.attrs != protoAttrs) {
            const wchar_t blank[2] = {L' ', L'\0'};
            int extended = pair;
            setcchar(&proto, blank, look.attrs, 0, &extended);
            protoPair = pair;
            protoAttrs = look.attrs;
        }
        cchar_t cc = proto;
        cc.chars[0] = look.ch;
        m_run[static_cast<size_t>(m_nRun++)] = cc;
        if (wide && look.ch < 0x80) {
            // An ASCII stand-in for a wide character: two keep the columns after it in place.
            m_run[static_cast<size_t>(m_nRun++)] = cc;
        }
        col += width - 1;
    }
    Flush(row);
}
