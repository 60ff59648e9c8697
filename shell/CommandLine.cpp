/*
 * Reads a mode and a quoted name from the first slash on; a line it rejects yields the default
 * result.
 */
#include "shell/CommandLine.h"

#include <cstring>

ParsedCommandLine ParseCommandLine(const char* commandLine) {
    ParsedCommandLine result;
    if (commandLine == nullptr) {
        return result;
    }
    const char* slash = std::strchr(commandLine, '/');
    if (slash == nullptr) {
        return result;
    }
    WizardMode mode = WizardMode::New;
    switch (slash[1]) {
    case 'e':
    case 'E':
    case 'p':
    case 'P':
        mode = WizardMode::Edit;
        break;
    case 'd':
    case 'D':
        mode = WizardMode::Delete;
        break;
    default:
        return result;
    }
    // slash[1] is not the terminator here, so slash + 2 stays inside the string.
    const char* open = std::strchr(slash + 2, '"');
    if (open == nullptr) {
        return result;
    }
    const char* begin = open + 1;
    const char* close = std::strchr(begin, '"');
    // Without a closing quote the name runs to the end.
    const std::size_t length =
        close != nullptr ? static_cast<std::size_t>(close - begin) : std::strlen(begin);
    if (length > kMaxConnectionName) {
        return result;
    }
    // Set last, so a rejected /d line never returns Delete.
    result.mode = mode;
    result.name.assign(begin, length);
    return result;
}
