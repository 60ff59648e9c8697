// qorvel: the host program of the connection wizard.
#include "host/Program.h"

#include <qorvel/qorvel.h>

#include <cstdio>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    // No exception may end the program with an abort: the commands turn their
    // own failures into messages, and this catches what is left.
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        qorvel::host::ProgramEnvironment environment;
        environment.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
        environment.input = &std::cin;
        return qorvel::host::RunProgram(args, &QorvelWizard, std::cout, std::cerr, environment);
    } catch (...) {
        std::fputs("qorvel: an unexpected error stopped the command\n", stderr);
        return 2;
    }
}
