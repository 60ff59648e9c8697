// Stored or read text made safe to print to a terminal: control characters
// (C0, DEL and C1) would otherwise move the cursor, retitle the window or
// rewrite the screen. Every human-readable output passes text through it.
#pragma once

#include <string>
#include <string_view>

namespace qorvel::host {

// The text with each control character written as \xNN (C0 and DEL) or \u00NN
// (C1), and each byte that is not part of valid UTF-8 as \xNN.
std::string Printable(std::string_view text);

// Printable, and cut to at most maxCharacters characters of the text, with
// "..." after a cut: for quoting input in messages.
std::string PrintableExcerpt(std::string_view text, std::size_t maxCharacters);

} // namespace qorvel::host
