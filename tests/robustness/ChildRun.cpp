/*
 * Runs a body in a forked child and judges how it ended. The child's memory is a copy, so apart
 * from its exit status the two files are the way back: one holds the body's result, the other its
 * standard error. The parent polls for the end, gathers all of it in an Outcome, and a separate
 * step asserts on that.
 */
#include "ChildRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ReadFile.h"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

// Present only in a build with the leak sanitizer.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

// Generous: a sanitizer build is many times slower than a plain one.
constexpr auto kRunTimeLimit = std::chrono::seconds(120);

} // namespace

using qorvel::test::ReadFile;

Outcome RunInChild(const std::function<int()>& body, const std::string& resultPath,
                   const std::string& errorsPath) {
    // A file left by an earlier run at this path would otherwise pass for this run's result when
    // the child dies before it writes one.
    std::remove(resultPath.c_str());
    const pid_t child = fork();
    if (child == 0) {
        if (std::freopen(errorsPath.c_str(), "w", stderr) == nullptr) {
            _exit(101);
        }
        const int result = body();
        // In a sanitizer build, memory the run lost counts as a fault too
        // (_exit skips the check that a normal exit would make).
        const bool leaked =
            __lsan_do_recoverable_leak_check != nullptr && __lsan_do_recoverable_leak_check() != 0;
        // The temporary stream closes at the end of this statement, so the text is on file before
        // _exit. With a leak the line reads "leaked, result 0", which ExpectEnded does not accept.
        std::ofstream(resultPath) << (leaked ? "leaked, " : "") << "result " << result << "\n";
        std::fflush(stderr);
        _exit(0);
    }
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + kRunTimeLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            outcome.ended = true;
            if (WIFEXITED(status)) {
                outcome.exitCode = WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                outcome.signal = WTERMSIG(status);
            }
            outcome.result = ReadFile(resultPath);
            outcome.errors = ReadFile(errorsPath);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Past the deadline ended stays false; the second waitpid reaps the killed child, so no zombie
    // stays behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return outcome;
}

void ExpectEnded(const Outcome& outcome, bool quiet, const std::string& what) {
    // A failed ASSERT leaves only this function, so a caller that must stop wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(outcome.ended) << "did not end within the time limit: " << what;
    ASSERT_EQ(outcome.signal, 0) << "ended by signal " << outcome.signal << ", standard error:\n"
                                 << outcome.errors << what;
    ASSERT_EQ(outcome.exitCode, 0) << "exited with " << outcome.exitCode << ", standard error:\n"
                                   << outcome.errors << what;
    ASSERT_TRUE(outcome.result == "result 0\n" || outcome.result == "result 1\n")
        << "the wizard gave [" << outcome.result << "], standard error:\n"
        << outcome.errors << what;
    if (quiet) {
        ASSERT_EQ(outcome.errors, "") << what;
    }
}
