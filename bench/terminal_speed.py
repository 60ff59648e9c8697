#!/usr/bin/env python3
"""Speed of the terminal front end under a real pseudo-terminal of 80x24.

Measures, side by side in one run:
  - the first screen: wall time from start until the first screen has been
    written, the CPU time spent until then (on a loaded machine the steadier
    figure), and peak resident memory (VmHWM) at that moment, of qorvel's new
    connection wizard and of the bare ncurses program it is compared with;
  - the CPU time (user + system, from /proc/PID/stat) that qorvel spends on
    each of 200 keys, Tab and typed characters alternating, each key sent once
    the screen has settled after the one before.

    bench/terminal_speed.py BUILD_DIR [--runs N] [--term TERM]

The bare program is ../shared/bench/bare_terminal_program.c beside the project;
it is built here as it is, with cc, ncursesw and SQLite.
"""

import argparse
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

COLS, ROWS = 80, 24
QUIET = 0.08  # seconds without output that end a screen


class Child:
    def __init__(self, argv, env):
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
            try:
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        self.start = time.monotonic()
        self.pid = pid
        self.fd = fd
        self.output = b""

    def read_until_quiet(self, marker=b"", limit=10.0, wait=0.5):
        """Reads until the marker has come and then nothing for QUIET seconds;
        gives the time of the last byte read. Without a marker, nothing at all
        within wait seconds is an answer too (a key that changes nothing)."""
        last = None
        seen = marker == b""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            timeout = QUIET if seen and last is not None else wait
            ready, _, _ = select.select([self.fd], [], [], timeout)
            if not ready:
                if seen and last is not None:
                    return last
                if marker == b"":
                    return time.monotonic()
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                break
            if not data:
                break
            self.output += data
            last = time.monotonic()
            seen = seen or marker in self.output
        if last is None or not seen:
            raise RuntimeError("no screen came (%r)" % self.output[-200:])
        return last

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        return (int(fields[11]) + int(fields[12])) / ticks

    def peak_kib(self):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def send(self, data):
        os.write(self.fd, data)

    def finish(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            while os.read(self.fd, 65536):
                pass
        except OSError:
            pass
        _, _, usage = os.wait4(self.pid, 0)
        os.close(self.fd)
        return usage


def first_screen(argv, env, marker):
    child = Child(argv, env)
    try:
        done = child.read_until_quiet(marker)
        peak = child.peak_kib()
    finally:
        # Ended at once: its CPU time is that of the first screen (and of ending).
        usage = child.finish()
    return done - child.start, usage.ru_utime + usage.ru_stime, peak


def per_key_cpu(argv, env, marker, keys):
    child = Child(argv, env)
    try:
        child.read_until_quiet(marker)
        before = child.cpu_seconds()
        for i in range(keys):
            child.send(b"\t" if i % 2 == 0 else b"a")
            child.read_until_quiet(limit=2.0, wait=0.3)
        return (child.cpu_seconds() - before) / keys
    finally:
        child.finish()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--term", default="xterm-256color")
    args = parser.parse_args()

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    qorvel = os.path.join(os.path.abspath(args.build), "host", "qorvel")
    bare_source = os.path.join(root, "..", "shared", "bench", "bare_terminal_program.c")
    if not os.access(qorvel, os.X_OK):
        sys.exit("no %s: build the host first" % qorvel)
    if not os.path.exists(bare_source):
        sys.exit("no %s: the bare program lives in shared/ beside the project" % bare_source)

    with tempfile.TemporaryDirectory() as work:
        bare = os.path.join(work, "bare")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "ncursesw", "sqlite3"],
                               check=True, capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O2", "-o", bare, bare_source] + flags, check=True)

        env = dict(os.environ, TERM=args.term, LC_ALL="C.UTF-8", QORVEL_UI="terminal",
                   QORVEL_WBT_KEYBOARD_TYPE="4")
        bare_argv = [bare, os.path.join(work, "bare.sqlite")]
        qorvel_argv = [qorvel, "--registry", os.path.join(work, "qorvel.sqlite"), "new"]
        # Both stores exist before the measured runs, as they would on a second start.
        first_screen(bare_argv, env, b"Label text")
        first_screen(qorvel_argv, env, b"Connection Information")

        bare_runs, runs = [], []
        for _ in range(args.runs):
            bare_runs.append(first_screen(bare_argv, env, b"Label text"))
            runs.append(first_screen(qorvel_argv, env, b"Connection Information"))
        key_cpu = per_key_cpu(qorvel_argv, env, b"Connection Information", args.keys)

    def median(values, i):
        return statistics.median(v[i] for v in values)

    print("terminal %dx%d, TERM=%s, medians of %d runs, load average %.1f" %
          (COLS, ROWS, args.term, args.runs, os.getloadavg()[0]))
    print("first screen            bare program   qorvel    qorvel / bare")
    rows = [("  wall time (ms)", 0, 1000), ("  CPU time (ms)", 1, 1000),
            ("  peak memory (KiB)", 2, 1)]
    for name, i, scale in rows:
        b, q = median(bare_runs, i), median(runs, i)
        ratio = q / b if b > 0 else float("inf")
        print("%-22s %10.1f %10.1f %10.2f  (aim: at most 1.3)" % (name, b * scale, q * scale, ratio))
    print("CPU per key (ms), %d keys, Tab and a character alternating: %.3f  (aim: at most 1)" %
          (args.keys, key_cpu * 1000))


if __name__ == "__main__":
    main()
