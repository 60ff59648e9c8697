/*
 * Plays an event script as if it were a user. NextEvent reads lines until one yields events,
 * queues them in m_pending and hands out one a call. Present only stores the screen, and Dump
 * writes that copy, so a dump line shows what was presented before the NextEvent call that reaches
 * it. Once m_bEnded is set no more lines are read.
 */
#include "platform/backends/ScriptBackend.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/backends/ScriptLine.h"

ScriptBackend::ScriptBackend(std::unique_ptr<std::istream> input, std::string name, int cols,
                             int rows, std::string dumpPath, std::ostream& diagnostics)
    : m_input(std::move(input)), m_strName(std::move(name)), m_strDumpPath(std::move(dumpPath)),
      m_diagnostics(diagnostics), m_nCols(cols), m_nRows(rows), m_screen(cols, rows) {}

std::unique_ptr<ScriptBackend> ScriptBackend::Open(const std::string& path, int cols, int rows,
                                                   std::string dumpPath, std::string& error) {
    std::error_code ignored;
    // On Linux a directory can be opened as a file stream and fails only when read, so it is
    // turned away first. A missing path gives false here and gets its message from the open below.
    if (std::filesystem::is_directory(path, ignored)) {
        error = "Cannot read the event script \"" + path + "\": it is a directory.";
        return nullptr;
    }
    auto input = std::make_unique<std::ifstream>(path);
    if (!input->is_open()) {
        error = "Cannot open the event script \"" + path + "\": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<ScriptBackend>(std::move(input), path, cols, rows, std::move(dumpPath),
                                           std::cerr);
}

void ScriptBackend::Present(const Screen& screen, std::optional<CPoint>, Cursor) {
    m_screen = screen;
}

InputEvent ScriptBackend::NextEvent() {
    // One line may yield no event at all (a comment, a dump, a "type " without text), hence the
    // loop.
    while (m_pending.empty() && !m_bEnded) {
        std::string text;
        const ScriptLineRead read = ReadScriptLine(*m_input, text);
        if (read == ScriptLineRead::End) {
            m_bEnded = true;
            break;
        }
        // Counted before the line is judged, so messages give its number from 1, skipped lines
        // included.
        ++m_nLine;
        if (read == ScriptLineRead::TooLong) {
            m_diagnostics << m_strName << ":" << m_nLine << ": the line is longer than "
                          << kMaxScriptLineBytes << " bytes, the run stops\n";
            m_diagnostics.flush();
            m_bStopped = true;
            m_bEnded = true;
            break;
        }
        ScriptLine line = ParseScriptLine(text);
        switch (line.kind) {
        case ScriptLine::Kind::Skip:
            break;
        case ScriptLine::Kind::Dump:
            Dump();
            break;
        case ScriptLine::Kind::Events:
            // "type abc" queues three events, which take three calls to hand out before the next
            // line is read.
            for (InputEvent& event : line.events) {
                m_pending.push_back(std::move(event));
            }
            break;
        case ScriptLine::Kind::Bad:
            m_diagnostics << m_strName << ":" << m_nLine
                          << ": cannot read this line, the run stops: " << text << "\n";
            m_diagnostics.flush();
            m_bStopped = true;
            m_bEnded = true;
            break;
        }
    }
    if (m_pending.empty()) {
        return InputEvent{}; // end of input, as often as it is asked
    }
    InputEvent event = std::move(m_pending.front());
    m_pending.pop_front();
    return event;
}

void ScriptBackend::Dump() {
    std::ostream* out = &m_diagnostics;
    if (!m_strDumpPath.empty()) {
        // Opened at the first dump and kept open for later ones, adding to what the file already
        // holds. After a failed open the next dump tries again.
        if (!m_dumpFile.is_open()) {
            m_dumpFile.open(m_strDumpPath, std::ios::app);
        }
        if (m_dumpFile.is_open()) {
            out = &m_dumpFile;
        } else {
            m_diagnostics << m_strName << ":" << m_nLine << ": cannot open the dump file \""
                          << m_strDumpPath << "\"; the screen follows here\n";
        }
    }
    *out << m_screen.ToText() << "----\n";
    out->flush();
}
