/*
 * Scans a command line once from left to right; without a slash, a known letter after it and an
 * opening quote, the result stays New with no name.
 */
#include "host/WizardLine.h"

namespace qorvel::host {

WizardLine ParseWizardLine(const std::string& line) {
    WizardLine parsed;
    const auto slash = line.find('/');
    if (slash == std::string::npos || slash + 1 >= line.size()) {
        return parsed;
    }
    WizardLine::Mode mode = WizardLine::Mode::New;
    switch (line[slash + 1]) {
    case 'e':
    case 'E':
    case 'p':
    case 'P':
        mode = WizardLine::Mode::Edit;
        break;
    case 'd':
    case 'D':
        mode = WizardLine::Mode::Delete;
        break;
    default:
        return parsed;
    }
    const auto open = line.find('"', slash + 2);
    if (open == std::string::npos) {
        return parsed;
    }
    const auto close = line.find('"', open + 1);
    // Set only here, so /e without a quote stays New; an unclosed name runs to the line's end.
    parsed.mode = mode;
    parsed.name =
        line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    return parsed;
}

} // namespace qorvel::host
