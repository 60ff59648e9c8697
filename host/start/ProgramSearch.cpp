/*
 * Looks programs up by walking PATH and reads the path of the running program from /proc. Both
 * functions give nullopt instead of a guess, and a found program is only tested, not started.
 */
#include "host/start/ProgramSearch.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace qorvel::host::start {

namespace {

// The test for a regular file is needed because folders can have the execute permission too. stat
// follows symbolic links, so a link to a program counts.
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::string> FindProgram(const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string::npos) {
        return IsExecutableFile(name) ? std::optional<std::string>(name) : std::nullopt;
    }
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // For /a:/b, of length 5, the entries end at 2 and 5; start then becomes 6 and the loop stops.
    while (start <= folders.size()) {
        auto end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        // An empty entry would mean the current folder; a session is never
        // started from whatever folder qorvel happens to run in.
        if (end > start) {
            const std::string candidate = folders.substr(start, end - start) + "/" + name;
            if (IsExecutableFile(candidate)) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> OwnProgramPath() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminating zero and cuts a long path silently, so a full buffer is treated
    // as a failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace qorvel::host::start
