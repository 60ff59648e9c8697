// Writing an argument vector as one line that a POSIX shell reads back to the same words.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qorvel::host::start {

// The word unchanged when it holds only characters a shell takes literally,
// otherwise in single quotes.
std::string ShellQuote(const std::string& word);

// NAME=VALUE assignments, then the words, separated by blanks.
std::string ShellCommandLine(const std::vector<std::pair<std::string, std::string>>& environment,
                             const std::vector<std::string>& words);

} // namespace qorvel::host::start
