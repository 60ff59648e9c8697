#pragma once

// Random event scripts for the robustness runs: keys (the navigation keys the
// dialogs use most, mnemonics, letters), typed text with awkward characters,
// clicks on cells in and around the screen, dumps, and now and then a line the
// reader cannot read. The same seed always gives the same script.

#include <cstdint>
#include <string>

struct RandomScriptOptions {
    int events = 300;
    int cols = 80;
    int rows = 24;
    // Chance in a thousand, per line, of a line that stops the run.
    int badLinePerMille = 0;
};

std::string RandomScript(std::uint32_t seed, const RandomScriptOptions& options);
