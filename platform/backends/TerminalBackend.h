#pragma once

// The full-screen back end (QORVEL_UI=terminal) over ncursesw. The desktop is
// the terminal below its top row, which shows what the keys do in the dialog
// that has the focus (no window covers it), but never smaller than the 80 x 23
// cells the wizard's frame needs: a smaller terminal shows what fits and says
// so on its bottom line.
// Keys are decoded by TerminalKeys into the same strokes the script back end
// reads (KeyNames.h), mouse clicks as clicks on cells, a terminal resize as a Resize event (after a
// redraw), SIGINT as a Close event. The terminal is restored when the back end
// goes, and also when a signal ends the process.

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/Backend.h"
#include "platform/backends/KeyNames.h"
#include "platform/backends/TerminalCanvas.h"
#include "platform/backends/TerminalInput.h"
#include "platform/backends/TerminalKeys.h"
#include "platform/backends/TerminalSignals.h"

struct screen; // ncurses' SCREEN

class TerminalBackend : public Backend {
    struct OpenToken {
        explicit OpenToken() = default;
    };

public:
    // Null, with a message in error, when there is no terminal to take over.
    static std::unique_ptr<TerminalBackend> Open(std::string& error);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    int Cols() const override;
    int Rows() const override;
    void Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) override;
    InputEvent NextEvent() override;
    void ShowKeyHelp(const std::string& help) override;

    // Only Open makes one (it owns the terminal library's global state).
    TerminalBackend(OpenToken, screen* terminal, FILE* input, FILE* output, bool ownFiles,
                    std::string savedLocale, bool utf8);

private:
    // Puts the terminal's picture together and writes what changed.
    void Draw();
    // Writes the status line's text into row, a row of cols cells.
    void DrawStatus(Cell* row, int cols, bool tooSmall);
    // The terminal changed size: ncurses learns the new one, everything is drawn again.
    void Resized();
    // False for a click on a cell the key-help row or the status line covers;
    // a click's row becomes one of the windows' screen.
    bool Accept(InputEvent& event) const;

    screen* m_pTerminal;
    FILE* m_pInput;
    FILE* m_pOutput;
    bool m_bOwnFiles;
    std::string m_strSavedLocale;
    bool m_bUtf8;
    std::unique_ptr<TerminalSignals> m_pSignals;
    std::unique_ptr<TerminalInput> m_pReader;
    std::unique_ptr<TerminalKeys> m_pKeys;
    bool m_bInputEnded = false;
    std::unique_ptr<TerminalCanvas> m_pCanvas;
    // The windows' screen as last presented, and a row of the terminal's
    // picture where it is not one of that screen's rows as it is.
    Screen m_screen;
    std::vector<Cell> m_row;
    bool m_bCaretShown = false;
    std::string m_strKeyHelp;
    std::optional<CPoint> m_caret;
    Cursor m_cursor = Cursor::Arrow;
};
