#pragma once

// The headless back end of QORVEL_UI=script:FILE: reads one input event line at
// a time (ScriptLine.h) and keeps the screen the windows last presented, which
// "dump" appends to the dump file (or to the diagnostics stream). A line it
// cannot read stops the run with a message naming the line; from then on, and
// when the lines run out, it reports the end of input, which closes every open
// dialog, so a run always ends.

#include <deque>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/backends/Backend.h"

class ScriptBackend : public Backend {
public:
    // name is what messages call the script; an empty dumpPath dumps to diagnostics.
    ScriptBackend(std::unique_ptr<std::istream> input, std::string name, int cols, int rows,
                  std::string dumpPath, std::ostream& diagnostics);
    // Null, with a message in error, when the file cannot be opened.
    static std::unique_ptr<ScriptBackend> Open(const std::string& path, int cols, int rows,
                                               std::string dumpPath, std::string& error);

    int Cols() const override { return m_nCols; }
    int Rows() const override { return m_nRows; }
    void Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) override;
    InputEvent NextEvent() override;

    // True once a line could not be read.
    bool Stopped() const { return m_bStopped; }

private:
    void Dump();

    std::unique_ptr<std::istream> m_input;
    std::string m_strName;
    std::string m_strDumpPath;
    std::ostream& m_diagnostics;
    std::ofstream m_dumpFile;
    int m_nCols;
    int m_nRows;
    int m_nLine = 0;
    bool m_bStopped = false;
    bool m_bEnded = false;
    std::deque<InputEvent> m_pending;
    Screen m_screen;
};
