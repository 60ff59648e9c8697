#pragma once

// One line of an event script (QORVEL_UI=script:FILE):
//   key NAME     a key by its tmux send-keys name (KeyNames.h)
//   type TEXT    the characters of TEXT, one event each (TEXT: all after "type ")
//   click C R    a left click on cell (C, R), from 0 at the top left
//   dump         the screen, appended to QORVEL_UI_DUMP or standard error
// Blank lines and lines that start with '#' are skipped.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/Backend.h"

struct ScriptLine {
    enum class Kind { Skip, Events, Dump, Bad };
    Kind kind = Kind::Skip;
    std::vector<InputEvent> events;
};

ScriptLine ParseScriptLine(std::string_view line);

// The longest script line read; a longer one (a device or an endless file with
// no line end) stops the run instead of filling memory.
constexpr size_t kMaxScriptLineBytes = 64 * 1024;

enum class ScriptLineRead { Line, End, TooLong };

// Reads one line, without its LF, into line; TooLong once it passes
// kMaxScriptLineBytes, End when nothing is left.
ScriptLineRead ReadScriptLine(std::istream& in, std::string& line);
