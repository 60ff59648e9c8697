// Finding a program the way the shell does.
#pragma once

#include <optional>
#include <string>

namespace qorvel::host::start {

// A name with a '/' stands for itself; any other is looked for in the folders of
// PATH (the system's folders when PATH is unset). nullopt when nothing
// executable is found.
std::optional<std::string> FindProgram(const std::string& name);

// This program's own file, from /proc/self/exe.
std::optional<std::string> OwnProgramPath();

} // namespace qorvel::host::start
