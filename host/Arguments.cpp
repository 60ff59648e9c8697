/*
 * Turns the words after the program's name into one Arguments value or a usage error, and builds
 * the usage texts from the same command table. ParseArguments first sorts options from operands,
 * then checks that the options suit the command, and last fills in the fields for that command.
 * Edits, deletions and raw slash lines all end as a wizard command line, so names and lines that
 * it cannot carry are refused here. Nothing is opened or run and no state is kept between calls;
 * the caller acts on the result.
 */
#include "host/Arguments.h"

#include "host/PrintableText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace qorvel::host {

namespace {

// The wizard keeps a name in a buffer of 260 characters with its terminator.
constexpr std::size_t kMaxNameBytes = 259;

// One row of the command table. The texts without content are "" and not null, because the usage
// code reads the first character of operands and appends details as it stands.
struct Subcommand {
    const char* name;
    const char* operands; // after the name, as the usage shows them
    const char* summary;
    const char* details; // the options and what the command prints, for its --help
};

// The usage, the help topics and the suggestions for mistyped words all come from this table, in
// this order. ParseArguments picks the command by its own comparisons, so a new command needs a
// row here and a branch there. Details end with their own newline, as UsageText adds none after
// them.
constexpr std::array kSubcommands = {
    Subcommand{"new", "", "create a connection (the wizard opens)", ""},
    Subcommand{"edit", "NAME", "edit a connection (the wizard opens on it)",
               "The connection must exist; exit 1 when it does not.\n"},
    Subcommand{"delete", "NAME", "delete a connection and its registration",
               "No window opens. The connection must exist; exit 1 when it does not.\n"},
    Subcommand{"list", "[--terse | --json]", "list the connections",
               "On a terminal: a table with the columns NAME, SESSION, HOST and PORT.\n"
               "Otherwise, or with --terse: one line a connection, the name, display or\n"
               "printer, the host and the port separated by tabs, without a header.\n"
               "--json: an array of objects with name, session, host, port, registered.\n"},
    Subcommand{"show", "NAME [--json]", "show a connection's keys and values",
               "--json: the key trees as nested objects, each value with its type and data.\n"},
    Subcommand{"export", "[NAME] [-o FILE] [--utf8]",
               "write a connection, or the whole store, as a .reg file",
               "-o FILE   write to FILE instead of standard output\n"
               "--utf8    write REGEDIT version 5 text as UTF-8 instead of UTF-16LE\n"},
    Subcommand{"import", "FILE", "read a .reg file into the store (all or nothing)",
               "FILE - reads standard input, so that one store's export can be moved into\n"
               "another: qorvel --registry A export | qorvel --registry B import -\n"},
    Subcommand{"store", "init | upgrade", "make or upgrade a PostgreSQL store's schema",
               "For an administrator, with --registry postgresql://...: init makes the\n"
               "schema in an empty database, upgrade brings an older schema up to date.\n"
               "Nothing else ever changes a server's schema.\n"},
    Subcommand{"start", "[--dry-run] [--emulator PROGRAM] NAME",
               "run a connection's session with an emulator",
               "TN3270 displays run in c3270 (x3270 on a graphical display without a\n"
               "terminal), TN3270 printers in pr3287, ASCII displays in telnet, TN5250\n"
               "sessions in tn5250 or lp5250d when one is installed. The exit status is\n"
               "the emulator's.\n"
               "--dry-run           print the command line instead of running it\n"
               "--emulator PROGRAM  run PROGRAM with the same arguments\n"},
    Subcommand{"help", "[COMMAND]", "show the usage of qorvel or of one command", ""},
};

// The match is exact and minds case: "List" is not found, though ClosestSubcommand will suggest
// "list" for it. The pointer leads into the constant table and stays valid for the whole run;
// nullptr means no such command.
const Subcommand* FindSubcommand(const std::string& name) {
    const auto it = std::find_if(kSubcommands.begin(), kSubcommands.end(),
                                 [&](const Subcommand& s) { return name == s.name; });
    return it == kSubcommands.end() ? nullptr : &*it;
}

// Edits between two words, a swap of neighbours counting as one (lsit, list).
std::size_t Distance(const std::string& a, const std::string& b) {
    // d[i][j] holds the edits between the first i letters of a and the first j letters of b, so
    // both sides need one more entry than letters.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    // Against an empty word, i letters cost i deletions, and in the first row j letters cost j
    // insertions. The main loop reads these borders.
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // For lsit and list at i = 3, j = 3 the pairs "si" and "is" cross, so the cost is
            // d[1][1] + 1 = 1, where two replacements would give 2. The test on i and j keeps the
            // indexes from going below zero.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast comes first because tolower is undefined for a negative char, which bytes from
        // 0x80 up can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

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

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks alone must leave here, since substr throws when its start is npos. Past this
    // point a non-blank character exists, so the search from the end finds one too.
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string UsageLine(const Subcommand& s) {
    std::string line = std::string("qorvel [--registry PATH] ") + s.name;
    if (*s.operands) {
        line += std::string(" ") + s.operands;
    }
    return line;
}

} // namespace

std::string UsageText(const std::string& topic) {
    // An empty or unknown topic matches no row and falls through to the full list.
    if (const Subcommand* s = FindSubcommand(topic)) {
        return "usage: " + UsageLine(*s) + "\n" + s->summary + "\n" + s->details;
    }
    std::string text =
        "usage: qorvel [--registry PATH]                 open the connection manager\n";
    for (const Subcommand& s : kSubcommands) {
        std::string line = "       " + UsageLine(s);
        // Summaries start at column 48. "new" makes a line of 35 characters and gets 13 blanks;
        // "list" with its operands makes 55, so its summary moves to the next line behind 48
        // blanks. The branch also keeps 48 - line.size() from wrapping.
        if (line.size() >= 48) {
            text += line + "\n" + std::string(48, ' ');
        } else {
            text += line + std::string(48 - line.size(), ' ');
        }
        text += std::string(s.summary) + "\n";
    }
    text += "       qorvel [--registry PATH] '/e\"NAME\"'      run a wizard command line as given\n"
            "       qorvel --help | --version\n"
            "Each command's --help shows its own usage.\n";
    return text;
}

// The word is lower-cased before it is compared with the table's lower-case names. On a tie the
// earlier row stays, as only a smaller distance replaces it: "sto" is two edits from both show and
// store and gives show. An empty word is at least three edits from each name and gives nullopt.
std::optional<std::string> ClosestSubcommand(const std::string& word) {
    const std::string lowered = Lower(word);
    std::optional<std::string> best;
    std::size_t bestDistance = 0;
    for (const Subcommand& s : kSubcommands) {
        const std::string name = s.name;
        const std::size_t distance = Distance(lowered, name);
        // Close means at most two edits, and fewer than the word has letters.
        if (distance <= 2 && distance < name.size() && (!best || distance < bestDistance)) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<std::string> NameProblem(const std::string& name) {
    if (name.empty()) {
        return "the connection name is empty";
    }
    // ParseArguments puts the name between double quotes in the wizard line, where a quote within
    // the name would end it early.
    if (name.find('"') != std::string::npos) {
        return "the connection name " + Quote(name) + " contains a double quote";
    }
    if (name.find('\\') != std::string::npos) {
        return "the connection name " + Quote(name) + " contains a backslash";
    }
    for (const char c : name) {
        // As unsigned values, bytes from 0x80 up pass this test, so UTF-8 names are not taken for
        // control characters. The message leaves the name out, so that the control character is
        // not printed with it.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            return "the connection name contains a control character";
        }
    }
    // The limit counts bytes, not letters: 130 letters of two bytes each make 260 and are refused.
    if (name.size() > kMaxNameBytes) {
        return "the connection name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    }
    return std::nullopt;
}

std::optional<std::string> RawLineProblem(const std::string& line) {
    // A letter other than 0 also proves that a character follows the slash, so slash + 2 below is
    // at most the line's length, which find and substr both accept.
    const char letter = SwitchOf(line);
    if (letter != 'd' && letter != 'e' && letter != 'p') {
        return std::nullopt;
    }
    const auto slash = line.find('/');
    if (line.find('"', slash + 2) != std::string::npos) {
        return std::nullopt;
    }
    // The blanks after the switch separate it from the name the user meant.
    const std::string name = Trimmed(line.substr(slash + 2));
    const std::string command = letter == 'd' ? "delete" : "edit";
    // The line /e Main yields the hints '/e"Main"' and "qorvel edit NAME"; with nothing after the
    // switch, NAME stands in the first hint as well.
    return Quote(line) + " names no connection in double quotes, so the wizard would open a new " +
           "connection; quote the whole line, as in qorvel '/" + std::string(1, letter) + "\"" +
           (name.empty() ? "NAME" : name) + "\"', or use qorvel " + command + " NAME";
}

// The loop reads options wherever they stand and collects the rest in words, whose first entry is
// the command. Whether an option suits the command is checked only after the loop, because the
// command may come later, as in "--json list". The first error found is returned.
std::variant<Arguments, UsageError> ParseArguments(const std::vector<std::string>& args) {
    Arguments result;
    std::vector<std::string> words;
    bool optionsEnded = false;
    bool sawOutput = false;
    bool help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is an operand: standard input, as for import.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            words.push_back(arg);
        } else if (arg == "--") {
            // After "--" each argument is an operand, which lets "edit -- -x" reach a connection
            // whose name starts with a dash.
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            help = true;
        } else if (arg == "--version") {
            result.command = Arguments::Command::Version;
            // Returns at once, so later arguments are not looked at; an error in an earlier one
            // has already been returned.
            return result;
        } else if (arg == "--registry" || arg.starts_with("--registry=")) {
            std::string path;
            if (arg == "--registry") {
                if (i + 1 >= args.size()) {
                    return UsageError{"--registry needs a path"};
                }
                // The next argument is taken as the path even if it starts with a dash. When the
                // option is repeated, the last path counts.
                path = args[++i];
            } else {
                path = arg.substr(std::string("--registry=").size());
            }
            if (path.empty()) {
                return UsageError{"--registry needs a path"};
            }
            result.registry = path;
        } else if (arg == "-o" || arg == "--output") {
            // An empty file name is refused because "" in result.file means standard output for an
            // export.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return UsageError{arg + " needs a file name"};
            }
            result.file = args[++i];
            sawOutput = true;
        } else if (arg == "--utf8") {
            result.utf8 = true;
        } else if (arg == "--terse") {
            result.terse = true;
        } else if (arg == "--json") {
            result.json = true;
        } else if (arg == "--dry-run") {
            result.dryRun = true;
        } else if (arg == "--emulator" || arg.starts_with("--emulator=")) {
            std::string program;
            if (arg == "--emulator") {
                program = i + 1 < args.size() ? args[++i] : std::string();
            } else {
                program = arg.substr(std::string("--emulator=").size());
            }
            if (program.empty()) {
                return UsageError{"--emulator needs a program"};
            }
            result.emulator = program;
        } else {
            return UsageError{"unknown option " + arg};
        }
    }

    // With no words the command is "", which no option check accepts, so "qorvel --json" alone is
    // refused too.
    const std::string command = words.empty() ? std::string() : words.front();
    const std::size_t operands = words.empty() ? 0 : words.size() - 1;
    // Help comes before the checks on options and operand counts, so "edit --help" works without a
    // name. A command not in the table gets the full usage.
    if (help) {
        result.command = Arguments::Command::Help;
        result.topic = FindSubcommand(command) ? command : std::string();
        return result;
    }
    if ((sawOutput || result.utf8) && command != "export") {
        return UsageError{"-o and --utf8 go with export only"};
    }
    if (result.terse && command != "list") {
        return UsageError{"--terse goes with list only"};
    }
    if (result.json && command != "list" && command != "show") {
        return UsageError{"--json goes with list and show only"};
    }
    if (result.json && result.terse) {
        return UsageError{"--terse and --json exclude each other"};
    }
    if ((result.dryRun || result.emulator) && command != "start") {
        return UsageError{"--dry-run and --emulator go with start only"};
    }
    const auto shortUsage = [&] {
        // Looks the command up without a null check, so it may be called only for a command that
        // is in the table.
        const Subcommand& s = *FindSubcommand(command);
        return UsageError{std::string("usage: qorvel ") + s.name + (*s.operands ? " " : "") +
                          s.operands};
    };
    // Gives the error to return, or nullopt when the count fits. Branches that read words[1] call
    // it first, as it proves that the operand is there.
    const auto wantOperands = [&](std::size_t count) -> std::optional<UsageError> {
        if (operands != count) {
            return shortUsage();
        }
        return std::nullopt;
    };

    // Tests the words and not the command: an empty argument also gives the command "", but must
    // end as an unknown command instead of opening the manager.
    if (words.empty()) {
        result.command = Arguments::Command::Manager;
    } else if (command.starts_with('/')) {
        // A wizard command line as the connection manager passes it; several
        // words are joined the way a command line would hold them.
        std::string line;
        // The arguments /e"My and Host" become /e"My Host" again, with one blank between words.
        // Options were already taken out by the loop, unless "--" came before them.
        for (const auto& word : words) {
            line += line.empty() ? word : " " + word;
        }
        if (auto problem = RawLineProblem(line)) {
            return UsageError{*problem};
        }
        result.command = Arguments::Command::Wizard;
        result.wizardLine = line;
        result.deletes = SwitchOf(line) == 'd';
    } else if (command == "new") {
        if (auto error = wantOperands(0)) {
            return *error;
        }
        // The wizard line stays empty, which is how "new" differs from the other wizard commands.
        result.command = Arguments::Command::Wizard;
    } else if (command == "edit" || command == "delete") {
        if (auto error = wantOperands(1)) {
            return *error;
        }
        // Must come before the line is built below, which adds the quotes without escaping
        // anything in the name.
        if (auto problem = NameProblem(words[1])) {
            return UsageError{*problem + "; the wizard's command line cannot carry it"};
        }
        result.command = Arguments::Command::Wizard;
        result.deletes = command == "delete";
        result.name = words[1];
        // "edit Main" becomes /e"Main" and "delete Main" becomes /d"Main", the form a raw line
        // would have.
        result.wizardLine = (result.deletes ? "/d\"" : "/e\"") + words[1] + "\"";
    } else if (command == "list") {
        if (auto error = wantOperands(0)) {
            return *error;
        }
        result.command = Arguments::Command::List;
    } else if (command == "show") {
        if (auto error = wantOperands(1)) {
            return *error;
        }
        result.command = Arguments::Command::Show;
        result.name = words[1];
    } else if (command == "export") {
        if (operands > 1) {
            return shortUsage();
        }
        result.command = Arguments::Command::Export;
        result.name = operands == 1 ? words[1] : std::string();
        // An empty name would mean the whole store, so an explicit "" is refused rather than
        // exporting everything.
        if (operands == 1 && result.name.empty()) {
            return UsageError{"the connection name is empty"};
        }
    } else if (command == "import") {
        if (auto error = wantOperands(1)) {
            return *error;
        }
        result.command = Arguments::Command::Import;
        result.file = words[1];
    } else if (command == "start") {
        if (auto error = wantOperands(1)) {
            return *error;
        }
        result.command = Arguments::Command::Start;
        result.name = words[1];
    } else if (command == "print" && operands == 0) {
        // The print command that start gives the printer clients; not listed.
        result.command = Arguments::Command::Print;
    } else if (command == "store") {
        if (auto error = wantOperands(1)) {
            return *error;
        }
        if (words[1] != "init" && words[1] != "upgrade") {
            return UsageError{"store takes init or upgrade, not \"" +
                              PrintableExcerpt(words[1], 40) + "\""};
        }
        result.command =
            words[1] == "init" ? Arguments::Command::StoreInit : Arguments::Command::StoreUpgrade;
    } else if (command == "help") {
        // words[1] is read only when there is exactly one operand. In the message, one operand
        // therefore means an unknown command name, and more than one gives the short usage.
        if (operands > 1 || (operands == 1 && !FindSubcommand(words[1]))) {
            return UsageError{operands == 1 ? "no command \"" + words[1] + "\" to show help for"
                                            : shortUsage().message};
        }
        result.command = Arguments::Command::Help;
        result.topic = operands == 1 ? words[1] : std::string();
    } else {
        // Also reached by "print" with operands, whose branch asks for none; it has no table row,
        // so shortUsage could not serve it.
        std::string message = "unknown command \"" + PrintableExcerpt(command, 40) + "\"";
        if (auto closest = ClosestSubcommand(command)) {
            message += "; did you mean \"" + *closest + "\"?";
        } else {
            message += "; see qorvel --help (a wizard command line starts with /)";
        }
        return UsageError{message};
    }
    return result;
}

} // namespace qorvel::host
