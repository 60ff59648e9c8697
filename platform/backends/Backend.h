#pragma once

// The display back ends. Both share one renderer into a grid of character
// cells; the terminal back end shows the grid with ncursesw, the script back
// end reads input events from a file and prints the grid on "dump". Tests use
// the headless back end directly: they queue events and read the cells.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Cursor.h"
#include "platform/WinTypes.h"
#include "platform/backends/PixelDevice.h"

// One character cell is 7 x 14 pixels, and the dialog base units are fixed at that cell.
constexpr int kCellWidth = 7;
constexpr int kCellHeight = 14;

// The second cell of a character two cells wide (CJK, emoji) holds this.
constexpr char32_t kWideCharTail = 0x110000;

struct Cell {
    char32_t ch = U' ';
    COLORREF fg = RGB(0, 0, 0);
    COLORREF bg = RGB(192, 192, 192);
    bool underline = false;
    bool bold = false;
    bool reverse = false;
    bool operator==(const Cell&) const = default;
};

// What the windows look like, as cells.
class Screen {
public:
    Screen() = default;
    Screen(int cols, int rows) { Resize(cols, rows); }
    void Resize(int cols, int rows);
    int Cols() const { return m_nCols; }
    int Rows() const { return m_nRows; }
    Cell& At(int col, int row) { return m_cells[static_cast<size_t>(row * m_nCols + col)]; }
    const Cell& At(int col, int row) const {
        return m_cells[static_cast<size_t>(row * m_nCols + col)];
    }
    // The characters of one row, or of the whole screen, as UTF-8 (rows end in
    // "\n"); a wide character is written once, for both of its cells.
    std::string RowText(int row) const;
    std::string ToText() const;

private:
    int m_nCols = 0;
    int m_nRows = 0;
    std::vector<Cell> m_cells;
};

struct InputEvent {
    enum class Kind {
        Key,        // key-down of vk with the modifiers, and ch when the key types one
        Char,       // a character typed with no key of its own (pasted text, an input method)
        Click,      // left click on the centre pixel of cell (col, row)
        Resize,     // the screen changed size
        Close,      // the user asked to close (SIGINT): the innermost dialog's close box
        Call,       // tests: run a function inside the loop
        EndOfInput, // no more events: every open modal dialog closes, innermost first
    };
    Kind kind = Kind::EndOfInput;
    UINT vk = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // Key: the character the key types (0 for none), delivered after its key-down
    // to the same loop; Char: the character.
    char32_t ch = 0;
    int col = 0;
    int row = 0;
    bool pixel = false; // a click's col and row are a screen pixel (pixel back ends)
    // What a Click event is: the whole click (pressed and let go at one
    // point), or the press, a move with the button held, or the release of a
    // drag; the moves and the release go to the window that took the press.
    enum class Button { Click, Press, Move, Release };
    Button button = Button::Click;
    std::function<void()> call;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Screen size in cells.
    virtual int Cols() const = 0;
    virtual int Rows() const = 0;
    // Shows the screen; caret is the cell of the text caret, if any.
    virtual void Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) = 0;
    // The next input event; blocks until there is one.
    virtual InputEvent NextEvent() = 0;
    // What the keys do in the dialog that has the focus; a back end that has
    // room for it shows it apart from the windows.
    virtual void ShowKeyHelp(const std::string& help) { (void)help; }
    // A back end that shows pixels rather than cells draws through its pixel device.
    virtual PixelDevice* Pixels() { return nullptr; }
};
