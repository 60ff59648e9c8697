// The command line of qorvel.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qorvel::host {

struct Arguments {
    enum class Command {
        Manager,
        Wizard,
        List,
        Show,
        Export,
        Import,
        Start,
        Print,
        StoreInit,
        StoreUpgrade,
        Help,
        Version
    };

    Command command = Command::Manager;
    std::string wizardLine; // Wizard: the text handed to the wizard
    bool deletes = false;   // Wizard: the line asks for a deletion
    // Wizard: the connection that edit and delete must find ("" for new and raw
    // lines); Show, Export, Start: the connection ("" exports everything).
    std::string name;
    // Import: the file ("-" for standard input); Export: -o FILE ("" for standard output).
    std::string file;
    bool utf8 = false;                   // Export: --utf8
    bool terse = false;                  // List: --terse
    bool json = false;                   // List, Show: --json
    bool dryRun = false;                 // Start: --dry-run
    std::optional<std::string> emulator; // Start: --emulator PROGRAM
    std::string topic; // Help: the subcommand whose usage is asked for ("" for all)
    std::optional<std::string> registry; // --registry PATH
};

struct UsageError {
    std::string message;
};

// args are the arguments after the program's name.
std::variant<Arguments, UsageError> ParseArguments(const std::vector<std::string>& args);

// The usage of every command, or of one subcommand (topic) with its options.
std::string UsageText(const std::string& topic = {});

// The subcommand closest to a mistyped word, or nullopt when none is close.
std::optional<std::string> ClosestSubcommand(const std::string& word);

// Why the wizard's command line cannot carry the name, or nullopt when it can.
std::optional<std::string> NameProblem(const std::string& name);

// For a raw wizard line whose switch is /d, /e or /p with no double quote after
// it (the wizard would open a new connection instead): the refusal with a hint.
std::optional<std::string> RawLineProblem(const std::string& line);

} // namespace qorvel::host
