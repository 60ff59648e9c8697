// The wizard's command-line parser on any text.

#include "shell/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The copy adds the NUL that the raw input lacks; a NUL within the input ends the line early.
    const std::string line(reinterpret_cast<const char*>(data), size);
    const ParsedCommandLine parsed = ParseCommandLine(line.c_str());
    const bool named = parsed.mode != WizardMode::New;
    // Whatever the input, the name stays bounded and unquoted, and is empty in New mode.
    if (parsed.name.size() > kMaxConnectionName || (!named && !parsed.name.empty()) ||
        parsed.name.find('"') != std::string::npos) {
        std::abort();
    }
    return 0;
}
