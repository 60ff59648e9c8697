// qorvel: the host program of the connection wizard.
#include "host/Program.h"

#include <qorvel/qorvel.h>

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return qorvel::host::RunProgram(args, &QorvelWizard, std::cout, std::cerr);
}
