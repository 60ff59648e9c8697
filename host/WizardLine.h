// What the wizard reads from a command line: its mode and the connection name,
// by the entry point's own grammar (the first slash, its switch letter, then
// the text between the next double quote and the one after it).
#pragma once

#include <string>

namespace qorvel::host {

struct WizardLine {
    enum class Mode { New, Edit, Delete };
    Mode mode = Mode::New;
    std::string name; // empty for a new connection
};

WizardLine ParseWizardLine(const std::string& line);

} // namespace qorvel::host
