#!/usr/bin/env python3
"""Runs a Windows program under Wine for CTest:  run_under_wine.py PROGRAM.exe ARGUMENT...

Now and then a Wine process among many started at once ends at once without running the program,
without a word or with only Wine's own client error. Such a run, and only such a run, is tried again, up to three times in all,
and the retry is said on stderr. A program that ran has printed something (every test program
does), so a run that printed nothing never counts as a pass: it fails after the third try, and
one that took longer than a start-up is a real failure at once. The program's output is passed on
after it ends; its exit code is the script's.
"""

import subprocess
import sys
import time

ATTEMPTS = 3
# Longer than a failed start takes, far shorter than any test program's run.
START_FAILURE_SECONDS = 2.0


def only_wine_spoke(stderr):
    """Whether every line of `stderr` is Wine's own word that its server hung up on it ("wine
    client error:0: recvmsg: Connection reset by peer"), said before the program ran."""
    return all(line.startswith(b"wine client error:") for line in stderr.splitlines())


def run(command, **options):
    """Runs `command` (a Windows program and its arguments) under Wine, as subprocess.run does
    with its output captured, again when Wine did not run it; the retries go to stderr. The last
    run's result, with returncode 1 when no run printed anything."""
    for attempt in range(1, ATTEMPTS + 1):
        started = time.monotonic()
        done = subprocess.run(["wine", *command], stdin=subprocess.DEVNULL, capture_output=True,
                              **options)
        seconds = time.monotonic() - started
        if done.stdout or (done.stderr and not only_wine_spoke(done.stderr)):
            return done
        what = "wine ended after %d ms %s (exit code %d)" % (
            seconds * 1000, "with only its own client error" if done.stderr else "without a word",
            done.returncode)
        if seconds >= START_FAILURE_SECONDS:
            print("run_under_wine: %s: the program ran and printed nothing" % what,
                  file=sys.stderr)
            break
        if attempt < ATTEMPTS:
            print("run_under_wine: %s, so it did not run the program: retry %d of %d" %
                  (what, attempt, ATTEMPTS - 1), file=sys.stderr)
        else:
            print("run_under_wine: wine did not run the program in %d tries" % ATTEMPTS,
                  file=sys.stderr)
    done.returncode = done.returncode or 1
    return done


def main(command):
    done = run(command)
    sys.stdout.buffer.write(done.stdout)
    sys.stdout.flush()
    sys.stderr.buffer.write(done.stderr)
    sys.stderr.flush()
    return done.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
