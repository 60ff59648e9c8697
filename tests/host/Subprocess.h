// A child process for the host's multi-process tests.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qorvel::host::test {

class Subprocess {
public:
    struct Options {
        std::vector<std::string> environment; // NAME=VALUE over this process's
        std::string stderrPath;               // empty: /dev/null
        std::optional<uid_t> user;            // run as this user (the test runs as root)
    };

    Subprocess(const std::vector<std::string>& argv, const Options& options);
    ~Subprocess();
    Subprocess(const Subprocess&) = delete;
    Subprocess& operator=(const Subprocess&) = delete;

    pid_t Pid() const { return m_pid; }
    void Kill(int signal);
    // The exit status, or 128 plus the signal that ended it.
    int Wait();
    // The status when the process has ended, else nullopt.
    std::optional<int> Poll();

private:
    static int Decode(int status);

    pid_t m_pid = -1;
    std::optional<int> m_status;
};

} // namespace qorvel::host::test
