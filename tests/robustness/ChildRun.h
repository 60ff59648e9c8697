#pragma once

// A robustness run in a child process, so that a crash or a hang ends only the
// run and the test can name its seed and its events.

#include "support/ReadFile.h"
#include <functional>
#include <string>

struct Outcome {
    bool ended = false; // the process ended by itself
    int exitCode = -1;  // its exit status when it exited
    int signal = 0;     // the signal that ended it, if one did
    std::string result; // what the child wrote after the run returned
    std::string errors; // its standard error (bad lines, sanitizer reports)
};

using qorvel::test::ReadFile;

// Runs body in a child process. A sanitizer report ends the child with status 1
// too, so the child writes body's result to a file of its own once it returned.
Outcome RunInChild(const std::function<int()>& body, const std::string& resultPath,
                   const std::string& errorsPath);

// Checks that a run ended by itself with a result of 0 or 1 and, when quiet,
// with nothing on standard error.
void ExpectEnded(const Outcome& outcome, bool quiet, const std::string& what);
