#pragma once

// One line of an event script (QORVEL_UI=script:FILE):
//   key NAME     a key by its tmux send-keys name (KeyNames.h)
//   type TEXT    the characters of TEXT, one event each (TEXT: all after "type ")
//   click C R    a left click on cell (C, R), from 0 at the top left
//   dump         the screen, appended to QORVEL_UI_DUMP or standard error
// Blank lines and lines that start with '#' are skipped.

#include <string_view>
#include <vector>

#include "platform/backends/Backend.h"

struct ScriptLine {
    enum class Kind { Skip, Events, Dump, Bad };
    Kind kind = Kind::Skip;
    std::vector<InputEvent> events;
};

ScriptLine ParseScriptLine(std::string_view line);
