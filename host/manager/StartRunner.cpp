/*
 * Runs this same program again as a child process and turns a bad ending into a message for the
 * manager. RunStart gives up the terminal session if there is one, RunAndWait forks and waits, and
 * ReadBack fetches what the child wrote to a temporary file as its standard error. The order
 * matters: the session is closed before the fork and opened again only after the child has ended.
 */
#include "host/manager/StartRunner.h"

#include "platform/backends/TerminalBackend.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qorvel::host {

namespace {

// What the command wrote to the file, at most a screenful.
std::string ReadBack(std::FILE* file) {
    constexpr std::size_t kMaxBytes = 2000;
    std::string text;
    // The child wrote through the same open file, so the shared position is at the end of its
    // output and must go back to the start.
    std::rewind(file);
    char buffer[512];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < kMaxBytes) {
        text.append(buffer, n);
    }
    // Reading goes in blocks of 512, so the fourth brings a long text to 2048 bytes; it is then
    // cut to 2000 and marked with dots.
    if (text.size() > kMaxBytes) {
        text.resize(kMaxBytes);
        text += "...";
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Runs argv with standard error into errors; its exit status, or -1 when it
// could not be started. Interrupts typed meanwhile are the command's, as with
// system().
int RunAndWait(const std::vector<std::string>& args, std::FILE* errors) {
    std::vector<char*> argv;
    // The pointers lead into args, which stays alive until the call returns.
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInt {};
    struct sigaction oldQuit {};
    // The signals are ignored before the fork, so that no interrupt can end the manager while the
    // child runs. An ignored signal stays ignored across exec, so the child sets both back to the
    // default first.
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        if (errors != nullptr) {
            dup2(fileno(errors), STDERR_FILENO);
        }
        execv("/proc/self/exe", argv.data());
        // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
        // otherwise be run and flushed twice. A failed exec thus shows as status 127.
        _exit(127);
    }
    int status = -1;
    if (pid > 0) {
        int raw = 0;
        while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal gives 128 plus its number, as in a shell: signal 9 becomes
        // 137.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return status;
}

} // namespace

std::optional<std::string> RunStart(std::unique_ptr<CUiSession>& session,
                                    const std::string& storePath, const std::string& name) {
    // This must be settled before the reset, which takes the back end away. On any other back end
    // the session stays open during the run.
    const bool terminal =
        session && dynamic_cast<TerminalBackend*>(&session->GetBackend()) != nullptr;
    // tmpfile may give null; the command still runs then, and a failure is reported by its status
    // alone.
    std::FILE* errors = std::tmpfile();
    if (terminal) {
        session.reset(); // the terminal as it was before, for the emulator
    }
    const int status = RunAndWait({"qorvel", "--registry", storePath, "start", name}, errors);
    std::optional<std::string> message;
    if (terminal) {
        std::string error;
        session = CUiSession::Open(error);
        if (!session) {
            message = error;
        }
    }
    // A session that could not be opened again takes precedence over the command's own status.
    if (!message && status != 0) {
        const std::string said = errors != nullptr ? ReadBack(errors) : std::string();
        message = "qorvel start ended with " + std::to_string(status) +
                  (said.empty() ? std::string(".") : ":\n" + said);
    }
    if (errors != nullptr) {
        std::fclose(errors);
    }
    return message;
}

} // namespace qorvel::host
