/*
 * Runs a program in a forked child and turns its wait status into one number. The constructor lays
 * out the argument and environment arrays, forks and execs; Wait and Poll reap the child and keep
 * the decoded status in m_status. Once that is set the process id is never signalled or waited for
 * again, since the system may give it to another process. The destructor kills and reaps a child
 * that nobody has reaped.
 */
#include "host/Subprocess.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qorvel::host::test {

Subprocess::Subprocess(const std::vector<std::string>& argv, const Options& options) {
    // Everything the child needs is prepared before the fork.
    // The added variables replace this process's variables of the same names.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> environment = options.environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (std::none_of(
                options.environment.begin(), options.environment.end(),
                [&](const std::string& added) { return nameOf(added) == nameOf(entry); })) {
            environment.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (auto& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    // execve wants pointers to writable characters, so the strings are copied; the pointers hold
    // only while args stays unchanged.
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& a : args) {
        argp.push_back(a.data());
    }
    argp.push_back(nullptr);
    const std::string errPath = options.stderrPath.empty() ? "/dev/null" : options.stderrPath;

    m_pid = fork();
    if (m_pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (m_pid == 0) {
        const int devNull = open("/dev/null", O_RDWR);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(err, 2);
        // The group changes first, because an ordinary user could no longer change it after
        // setuid.
        if (options.user && (setgid(*options.user) != 0 || setuid(*options.user) != 0)) {
            _exit(126);
        }
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
}

Subprocess::~Subprocess() {
    if (!m_status) {
        Kill(SIGKILL);
        Wait();
    }
}

void Subprocess::Kill(int signal) {
    if (!m_status) {
        ::kill(m_pid, signal);
    }
}

int Subprocess::Decode(int status) {
    // A child that exits with 3 gives 3; one ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int Subprocess::Wait() {
    if (!m_status) {
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0) {
        }
        m_status = Decode(status);
    }
    return *m_status;
}

std::optional<int> Subprocess::Poll() {
    if (!m_status) {
        int status = 0;
        // With WNOHANG waitpid returns 0 while the child still runs, which leaves m_status empty.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = Decode(status);
        }
    }
    return m_status;
}

} // namespace qorvel::host::test
