#!/usr/bin/env python3
"""Writes the start-up order file: the functions that qorvel runs until its first
terminal screen, one symbol a line.

    scripts/startup-order.py BUILD_DIR [--output cmake/startup-order.txt]

The linker places these functions together at the start of each program's and
library's code (cmake/StartupOrder.cmake), so that a start touches a few
neighbouring pages of code rather than pages all over the file, each of which
the kernel reads with its neighbours. Run it under valgrind (callgrind) after
start-up code has changed much; a symbol that is gone is simply ignored.
"""

import argparse
import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

COLS, ROWS = 80, 24
# The screens whose code is laid out first: a new connection and the
# connection manager's list.
RUNS = [(["new"], b"Connection Information"), ([], b"Connections")]
# The objects whose code is ordered: the program, its libraries and the C++
# runtime where it is linked into them.
OWN = re.compile(r"(^|/)(qorvel|libqorvel[^/]*\.so[^/]*)$")


def run_to_first_screen(argv, env, marker):
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        try:
            os.execvpe(argv[0], argv, env)
        finally:
            os._exit(127)
    output = b""
    end = time.monotonic() + 120
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 1.0 if marker in output else 30)
        if not ready:
            break
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        output += data
    os.kill(pid, signal.SIGTERM)
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
    if marker not in output:
        sys.exit("no first screen came (%r)" % output[-200:])


def functions_run(profile):
    """The mangled names of the functions of our objects that ran."""
    objects, names, found = {}, {}, set()
    current = None
    entry = re.compile(r"^(ob|cob|fn|cfn)=\((\d+)\)(?: (.*))?$")
    with open(profile) as f:
        for line in f:
            m = entry.match(line.rstrip("\n"))
            if not m:
                continue
            kind, key, name = m.groups()
            table = objects if kind in ("ob", "cob") else names
            if name:
                table[key] = name
            if kind == "ob":
                current = objects[key]
            elif kind == "fn" and current and OWN.search(current):
                # Callgrind marks a recursive activation with 'N.
                symbol = names[key].split("'")[0]
                if not symbol.startswith("0x"):
                    found.add(symbol)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--output", default=os.path.join(root, "cmake", "startup-order.txt"))
    args = parser.parse_args()
    qorvel = os.path.join(os.path.abspath(args.build), "host", "qorvel")
    if not os.access(qorvel, os.X_OK):
        sys.exit("no %s: build the host first" % qorvel)

    symbols = set()
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8", QORVEL_UI="terminal",
                   QORVEL_WBT_KEYBOARD_TYPE="4")
        store = os.path.join(work, "qorvel.sqlite")
        subprocess.run([qorvel, "--registry", store, "list"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        for i, (command, marker) in enumerate(RUNS):
            profile = os.path.join(work, "callgrind.%d" % i)
            run_to_first_screen(["valgrind", "--tool=callgrind", "--demangle=no",
                                 "--callgrind-out-file=" + profile, qorvel, "--registry", store]
                                + command, env, marker)
            symbols |= functions_run(profile)

    with open(args.output, "w") as f:
        f.write("".join(s + "\n" for s in sorted(symbols)))
    print("%d functions written to %s" % (len(symbols), args.output))


if __name__ == "__main__":
    main()
