#pragma once

// Input events as short text, so that tests compare whole sequences at once:
// "key 09 S" (vk in hex, then S, C, A for the modifiers), "char 'x'" (or
// "char U+0009"), "click 3 4", "close", "resize", "end".

#include <string>
#include <vector>

#include "platform/backends/Backend.h"

std::string EventText(const InputEvent& event);
std::string EventsText(const std::vector<InputEvent>& events);
