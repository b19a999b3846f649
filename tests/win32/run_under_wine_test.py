#!/usr/bin/env python3
"""run_under_wine.py's rule, against a stand-in for wine that behaves as each case says: only a
run that ended at once without a word is tried again, and such runs never pass."""

import os
import stat
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_under_wine.py")

# The stand-in counts its runs in a file and acts on the count: `silent_runs` runs that print
# nothing on stdout, `silent_words` on stderr, and end with `silent_code` (after `delay` seconds),
# then one that prints "ran" and ends with `code`.
FAKE_WINE = """#!/bin/sh
count=$(cat "$COUNT_FILE" 2>/dev/null || echo 0)
count=$((count + 1))
echo "$count" > "$COUNT_FILE"
sleep "$DELAY"
if [ "$count" -le "$SILENT_RUNS" ]; then printf "$SILENT_WORDS" >&2; exit "$SILENT_CODE"; fi
echo ran
exit "$CODE"
"""


class RunUnderWine(unittest.TestCase):
    def run_script(self, silent_runs, delay=0, code=0, silent_code=3, silent_words=""):
        with tempfile.TemporaryDirectory() as folder:
            wine = os.path.join(folder, "wine")
            with open(wine, "w") as file:
                file.write(FAKE_WINE)
            os.chmod(wine, stat.S_IRWXU)
            env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"],
                       COUNT_FILE=os.path.join(folder, "count"), SILENT_RUNS=str(silent_runs),
                       DELAY=str(delay), CODE=str(code), SILENT_CODE=str(silent_code),
                       SILENT_WORDS=silent_words)
            done = subprocess.run([sys.executable, SCRIPT, "test.exe"], env=env,
                                  capture_output=True, text=True)
            with open(os.path.join(folder, "count")) as file:
                runs = int(file.read())
        return done, runs

    def test_a_run_that_printed_is_taken_as_it_is(self):
        done, runs = self.run_script(silent_runs=0, code=1)
        self.assertEqual((done.returncode, done.stdout, runs), (1, "ran\n", 1))
        self.assertNotIn("retry", done.stderr)

    def test_a_silent_start_failure_is_run_again_and_said(self):
        done, runs = self.run_script(silent_runs=2)
        self.assertEqual((done.returncode, done.stdout, runs), (0, "ran\n", 3))
        self.assertIn("retry 1 of 2", done.stderr)
        self.assertIn("retry 2 of 2", done.stderr)

    def test_a_start_failure_with_only_wines_client_error_is_run_again(self):
        done, runs = self.run_script(
            silent_runs=1, silent_words="wine client error:0: recvmsg: Connection reset by peer\n")
        self.assertEqual((done.returncode, done.stdout, runs), (0, "ran\n", 2))
        self.assertIn("with only its own client error", done.stderr)

    def test_a_run_that_said_more_than_wines_client_error_is_taken_as_it_is(self):
        done, runs = self.run_script(
            silent_runs=1, silent_words="wine client error:0: recvmsg\nprogram: failed\n")
        self.assertEqual((done.returncode, runs), (3, 1))

    def test_three_silent_runs_fail(self):
        done, runs = self.run_script(silent_runs=3)
        self.assertEqual((done.returncode, runs), (3, 3))
        self.assertIn("did not run the program in 3 tries", done.stderr)

    def test_silence_never_passes_even_with_exit_code_0(self):
        done, runs = self.run_script(silent_runs=3, silent_code=0)
        self.assertEqual((done.returncode, runs), (1, 3))

    def test_a_silent_run_that_took_its_time_fails_at_once(self):
        done, runs = self.run_script(silent_runs=1, delay=2.5)
        self.assertEqual((done.returncode, runs), (3, 1))
        self.assertIn("the program ran and printed nothing", done.stderr)


if __name__ == "__main__":
    unittest.main()
