#include "host/Arguments.h"

#include <cctype>

namespace qorvel::host {

namespace {

// The wizard keeps a name in a buffer of 260 characters with its terminator.
constexpr std::size_t kMaxNameBytes = 259;

// The switch letter after the first slash, lower-cased, or 0.
char SwitchOf(const std::string& line) {
    const auto slash = line.find('/');
    if (slash == std::string::npos || slash + 1 >= line.size()) {
        return 0;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(line[slash + 1])));
}

std::string Quote(const std::string& text) {
    return "'" + text + "'";
}

} // namespace

std::optional<std::string> NameProblem(const std::string& name) {
    if (name.empty()) {
        return "the connection name is empty";
    }
    if (name.find('"') != std::string::npos) {
        return "the connection name " + Quote(name) + " contains a double quote";
    }
    if (name.find('\\') != std::string::npos) {
        return "the connection name " + Quote(name) + " contains a backslash";
    }
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            return "the connection name contains a control character";
        }
    }
    if (name.size() > kMaxNameBytes) {
        return "the connection name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    }
    return std::nullopt;
}

std::optional<std::string> RawLineProblem(const std::string& line) {
    const char letter = SwitchOf(line);
    if (letter != 'd' && letter != 'e' && letter != 'p') {
        return std::nullopt;
    }
    const auto slash = line.find('/');
    if (line.find('"', slash + 2) != std::string::npos) {
        return std::nullopt;
    }
    const std::string name = line.substr(slash + 2);
    const std::string command = letter == 'd' ? "delete" : "edit";
    return Quote(line) + " names no connection in double quotes, so the wizard would open a new " +
           "connection; quote the whole line, as in qorvel '/" + std::string(1, letter) + "\"" +
           name + "\"', or use qorvel " + command + " NAME";
}

std::variant<Arguments, UsageError> ParseArguments(const std::vector<std::string>& args) {
    Arguments result;
    std::vector<std::string> words;
    bool optionsEnded = false;
    bool sawOutput = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            words.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            result.command = Arguments::Command::Help;
            return result;
        } else if (arg == "--version") {
            result.command = Arguments::Command::Version;
            return result;
        } else if (arg == "--registry" || arg.starts_with("--registry=")) {
            std::string path;
            if (arg == "--registry") {
                if (i + 1 >= args.size()) {
                    return UsageError{"--registry needs a path"};
                }
                path = args[++i];
            } else {
                path = arg.substr(std::string("--registry=").size());
            }
            if (path.empty()) {
                return UsageError{"--registry needs a path"};
            }
            result.registry = path;
        } else if (arg == "-o" || arg == "--output") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return UsageError{arg + " needs a file name"};
            }
            result.file = args[++i];
            sawOutput = true;
        } else if (arg == "--utf8") {
            result.utf8 = true;
        } else {
            return UsageError{"unknown option " + arg};
        }
    }

    const std::string command = words.empty() ? std::string() : words.front();
    const std::size_t operands = words.empty() ? 0 : words.size() - 1;
    const bool isExport = command == "export";
    if ((sawOutput || result.utf8) && !isExport) {
        return UsageError{"-o and --utf8 go with export only"};
    }
    const auto wantOperands = [&](std::size_t count,
                                  const char* usage) -> std::optional<UsageError> {
        if (operands != count) {
            return UsageError{std::string("usage: qorvel ") + usage};
        }
        return std::nullopt;
    };

    if (command == "edit" || command == "delete") {
        if (auto error = wantOperands(1, command == "edit" ? "edit NAME" : "delete NAME")) {
            return *error;
        }
        if (auto problem = NameProblem(words[1])) {
            return UsageError{*problem + "; the wizard's command line cannot carry it"};
        }
        result.deletes = command == "delete";
        result.wizardLine = (result.deletes ? "/d\"" : "/e\"") + words[1] + "\"";
    } else if (command == "list") {
        if (auto error = wantOperands(0, "list")) {
            return *error;
        }
        result.command = Arguments::Command::List;
    } else if (command == "show") {
        if (auto error = wantOperands(1, "show NAME")) {
            return *error;
        }
        result.command = Arguments::Command::Show;
        result.name = words[1];
    } else if (isExport) {
        if (operands > 1) {
            return UsageError{"usage: qorvel export [NAME] [-o FILE] [--utf8]"};
        }
        result.command = Arguments::Command::Export;
        result.name = operands == 1 ? words[1] : std::string();
        if (operands == 1 && result.name.empty()) {
            return UsageError{"the connection name is empty"};
        }
    } else if (command == "import") {
        if (auto error = wantOperands(1, "import FILE")) {
            return *error;
        }
        result.command = Arguments::Command::Import;
        result.file = words[1];
    } else {
        // A wizard command line as the connection manager passes it; several
        // words are joined the way a command line would hold them.
        std::string line;
        for (const auto& word : words) {
            line += line.empty() ? word : " " + word;
        }
        if (auto problem = RawLineProblem(line)) {
            return UsageError{*problem};
        }
        result.wizardLine = line;
        result.deletes = SwitchOf(line) == 'd';
    }
    return result;
}

} // namespace qorvel::host
