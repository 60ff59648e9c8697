/*
 * Renders environment assignments and words as one shell line, with ShellCommandLine passing each
 * value and word through ShellQuote and joining them by single blanks.
 */
#include "host/start/ShellQuote.h"

#include <string_view>

namespace qorvel::host::start {

namespace {

// Spelled-out ASCII ranges do not depend on the locale, so bytes beyond ASCII are quoted.
bool IsLiteral(char c) {
    static constexpr std::string_view kPlain = "_@%+=:,./-";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kPlain.find(c) != std::string_view::npos;
}

} // namespace

std::string ShellQuote(const std::string& word) {
    // An empty word must become '' or the shell would drop it.
    bool plain = !word.empty();
    for (const char c : word) {
        plain = plain && IsLiteral(c);
    }
    if (plain) {
        return word;
    }
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
            // added and a new one opened: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string ShellCommandLine(const std::vector<std::pair<std::string, std::string>>& environment,
                             const std::vector<std::string>& words) {
    std::string line;
    const auto add = [&line](const std::string& text) { line += line.empty() ? text : " " + text; };
    for (const auto& [name, value] : environment) {
        add(name + "=" + ShellQuote(value));
    }
    for (const auto& word : words) {
        // A first word with "=" in it would read as one more assignment.
        const bool program = &word == &words.front();
        add(program && word.find('=') != std::string::npos && ShellQuote(word) == word
                ? "'" + word + "'"
                : ShellQuote(word));
    }
    return line;
}

} // namespace qorvel::host::start
