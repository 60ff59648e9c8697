#!/usr/bin/env python3
"""Writes cmake/runtime-symbols.txt: the C++ runtime symbols that the programs,
libraries and tests linked to the platform library use, so that the platform,
which carries the one C++ runtime of such a process, links them in.

    scripts/runtime-symbols.py BUILD_DIR [--output cmake/runtime-symbols.txt]

Run it on a built tree after code has started to use a part of the standard
library that nothing used before. A symbol missing from the file still links:
the object that needs it gets a private copy of that piece of the runtime.
"""

import argparse
import glob
import os
import subprocess
import sys


def symbols(command):
    out = subprocess.run(command, capture_output=True, text=True).stdout
    return out.split("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--output", default=os.path.join(root, "cmake", "runtime-symbols.txt"))
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    objects = [o for o in glob.glob(os.path.join(build, "**", "CMakeFiles", "**", "*.o"),
                                    recursive=True)
               if "/qorvel_platform.dir/" not in o]
    if not objects:
        sys.exit("no object files under %s: build it first" % build)
    libdir = subprocess.run(["g++", "-print-file-name=libstdc++.a"], capture_output=True,
                            text=True, check=True).stdout.strip()
    # The test framework's archives are linked into the tests with the platform.
    archives = [a for a in glob.glob("/usr/lib/x86_64-linux-gnu/lib*.a")
                if os.path.basename(a).startswith(("libgtest", "libgmock"))]

    wanted = set()
    for i in range(0, len(objects), 200):
        for line in symbols(["nm", "-u"] + objects[i:i + 200]):
            parts = line.split()
            if len(parts) == 2 and parts[0] == "U":
                wanted.add(parts[1])
    for line in symbols(["nm", "-u"] + archives):
        parts = line.split()
        if len(parts) == 2 and parts[0] == "U":
            wanted.add(parts[1])
    defined = set()
    for line in symbols(["nm", "-g", "--defined-only", libdir]):
        parts = line.split()
        if len(parts) == 3:
            defined.add(parts[2])

    chosen = sorted(wanted & defined)
    with open(args.output, "w") as f:
        f.write("# The C++ runtime symbols the platform library carries for the code linked\n"
                "# to it (cmake/RuntimeExports.cmake); written by scripts/runtime-symbols.py.\n")
        f.write("".join(s + "\n" for s in chosen))
    print("%d symbols written to %s" % (len(chosen), args.output))


if __name__ == "__main__":
    main()
