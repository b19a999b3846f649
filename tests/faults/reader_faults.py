#!/usr/bin/env python3
"""Fault and load tests of the kestrova binary, each on its own Xvfb server: a key storm, the
midnight rule and the 4-hour wrap under a shifted clock, the window covered, unmapped and
iconified, the X server killed under it, a FIFO or device given as the file, and memcheck over
the program's ways out.

    PYTHONPATH=tests/harness reader_faults.py --binary build/kestrova [--screens DIR] TEST...
    PYTHONPATH=tests/harness reader_faults.py --list

Screenshots, and the memcheck logs, go to DIR.

The harness (tests/harness/kestrova_harness.py) starts the server and the reader, grabs
screenshots, sends keys and runs the tests. Every wait is on a real condition with a bounded
timeout; where the condition is "the reader has taken every queued key", it is an image that no
longer changes for a while.
"""

import contextlib
import glob
import os
import random
import re
import signal
import subprocess
import sys
import time

from Xlib import X, protocol

from kestrova_harness import (SECOND_LINE, WHITE, YELLOW, TestTable, check, only_label,
                              run_tests, shows_subtitle, shows_two_lines, subtitle_file,
                              wait_for)

TESTS = TestTable()
HERE = os.path.dirname(os.path.abspath(__file__))
FAKETIME_LIBRARY = (glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1") + [""])[0]
SUPPRESSIONS = os.path.join(HERE, "valgrind.supp")
# Under memcheck the reader starts and ends many times slower.
VALGRIND_TIMEOUT = 120.0


def send(s, names, delay_ms=0):
    """Sends key presses as fast as xdotool can, or `delay_ms` apart."""
    subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *names], env=s.env, check=True)


def settled(s, quiet=0.3, timeout=20.0):
    """The window's image once it has not changed for `quiet` seconds: the reader has taken
    every queued key by then, since it takes one every pass of about 2 ms."""
    deadline = time.monotonic() + timeout
    image, since = s.image(), time.monotonic()
    while time.monotonic() - since < quiet:
        check(time.monotonic() < deadline, "the window did not settle within %g s" % timeout)
        time.sleep(0.01)
        now = s.image()
        if now != image:
            image, since = now, time.monotonic()
    return image


def all_threads_stopped(pid):
    def state(task):
        with open("/proc/%d/task/%s/stat" % (pid, task)) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    return all(state(task) == "T" for task in os.listdir("/proc/%d/task" % pid))


@contextlib.contextmanager
def held(s):
    """Holds every thread of the reader (SIGSTOP) while the block runs."""
    os.kill(s.reader.pid, signal.SIGSTOP)
    # The signal stops each thread only when it next runs; one still running could repaint.
    wait_for(lambda: all_threads_stopped(s.reader.pid), "the reader's threads to stop")
    try:
        yield
    finally:
        os.kill(s.reader.pid, signal.SIGCONT)


# Key storm

STORM_KEYS = ["plus", "minus", "asterisk", "slash", "comma", "Return",
              "82", "63",  # keypad "-" and "*", as keycodes
              "F1", "Up", "Tab", "BackSpace", "a", "space", "alt+F4", "alt+x", "ctrl+a"]
STORM_SIZE = 10000
KNOWN_SEQUENCE = ["asterisk", "asterisk", "plus", "period", "plus"]


def known_sequence(s, start):
    """The picture after each key of the known sequence, from the label `start`."""
    image = start
    for key in KNOWN_SEQUENCE:
        image = s.changed_by(key, image, "known-" + key)
    return image


def drop_references(s, start):
    """Labels for 20 frames plus k seconds, k = 0 to 30, reached one key at a time."""
    image = start
    for _ in range(20):
        image = s.changed_by("plus", image, "ref-plus")
    references = [image]
    for _ in range(30):
        image = s.changed_by("asterisk", image, "ref-second")
        references.append(image)
    return references


@TESTS.case(timeout=120)
def test_key_storm(s, scratch):
    path = subtitle_file(scratch, "storm.sub", "{0}{9999999}Storm|of keys\n")
    # A fresh reader gives the pictures to expect.
    zero = s.start_at_label(path, label="fresh-label")
    expected = known_sequence(s, zero)
    s.keys("comma", "slash", "slash", "minus", "minus")
    s.wait_image(lambda i: i == zero, "the fresh reader to go back to 0", "fresh-zero")
    references = drop_references(s, zero)
    s.escape()

    s.start_at_label(path, expected=zero)
    # Held, the reader cannot drain the X connection; resumed, it finds the 120 presses queued
    # at once while the program takes one code a pass, so the buffer overflows. The oldest
    # codes go first: all 20 "+" at the end survive, and only some of the "*" before them.
    with held(s):
        send(s, ["asterisk"] * 100 + ["plus"] * 20)
    image = s.save(settled(s), "overflowed")
    check(image in references, "after the overflow the label is not 20 frames plus at most 30 "
          "seconds: the newest codes were not kept, or the oldest not dropped")
    seconds = references.index(image)
    # 31 codes fit: 20 "+" and 11 "*", and the few "*" taken while the burst was queued. The
    # references go up to 30: more would mean the buffer had not overflowed.
    check(seconds >= 11, "only %d '*' survived the overflow: fewer than 31 codes kept" % seconds)
    print("overflow: %d '*' and 20 '+' of 120 codes taken" % seconds)

    rng = random.Random(5)
    storm = [rng.choice(STORM_KEYS) for _ in range(STORM_SIZE)]
    began = time.monotonic()
    send(s, storm)
    took = time.monotonic() - began
    print("storm: %d key presses sent in %.2f s" % (STORM_SIZE, took))
    s.alive()
    image = s.save(settled(s), "after-storm")
    s.alive()
    if YELLOW not in image.colours():  # the storm left the clock running
        s.keys("Return")
        s.wait_image(only_label, "Enter to stop the clock after the storm", "stopped")
    # The position is now unknown but bounded: at most one code a pass of 2 ms was taken, each
    # at most a second forward, and the clock ran at most as long as the storm.
    bound = (took + 2.0) * (500 + 1) * 25
    minutes = int(bound // 1500) + 1
    # The guards refuse every step below 0, so too many steps back end at 0 exactly, and the
    # steps may be sent again: on a loaded machine the reader may fall behind the presses and
    # drop the oldest, as its buffer is meant to.
    for _ in range(3):
        send(s, ["comma"] * minutes + ["slash"] * 60 + ["minus"] * 25, delay_ms=4)
        if settled(s) == zero:
            break
    check(s.image() == zero, "the steps back did not reach 0")
    s.alive()
    answer = known_sequence(s, zero)
    s.save(answer, "answer")
    check(answer == expected, "after the storm the known sequence gave another label")
    s.escape()


# The clock, shifted and frozen by libfaketime: the reader reads the time from a file that the
# test rewrites, so the clock jumps exactly when the test says.

class ShiftedClock:
    def __init__(self, scratch, moment):
        self.path = os.path.join(scratch, "clock")
        self.set(moment)

    def set(self, moment):
        """Makes the local time `moment` ("YYYY-MM-DD hh:mm:ss") and holds it there."""
        draft = self.path + ".new"
        with open(draft, "w") as file:
            file.write(moment + "\n")
        os.replace(draft, self.path)  # the reader never reads half a file

    def env(self, s, monotonic_too=False):
        """The reader's environment; with `monotonic_too` the monotonic clock is held as well,
        so that nothing but the wall clock's own waits tells the reader that time goes on."""
        # File times stay true: fontconfig would otherwise think its caches stale and rescan.
        env = dict(s.env, TZ="UTC", LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME_TIMESTAMP_FILE=self.path,
                   FAKETIME_NO_CACHE="1", NO_FAKE_STAT="1")
        if not monotonic_too:
            env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
        # The sanitizer runtimes want to come first; libfaketime only wraps the clock calls.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        return env


def night_file(scratch):
    return subtitle_file(scratch, "night.sub", "{0}{9999999}Late train\n")


@TESTS.case()
def test_midnight_while_running(s, scratch):
    clock = ShiftedClock(scratch, "2099-06-15 23:59:59")
    s.start_running(night_file(scratch), env=clock.env(s), shown=shows_subtitle,
                    what="the subtitle at 23:59:59")
    settled(s)
    s.alive()
    clock.set("2099-06-16 00:00:00")
    s.expect_clean_exit("midnight")


@TESTS.case()
def test_midnight_while_stopped(s, scratch):
    clock = ShiftedClock(scratch, "2099-06-15 23:59:59")
    start = s.start_at_label(night_file(scratch), env=clock.env(s))
    clock.set("2099-06-16 00:00:00")
    # Only a running clock looks at the date: stopped, the reader goes on answering keys.
    moved = s.changed_by("plus", start, "moved")
    check(only_label(moved), "'+' after midnight did not show a label")
    s.keys("Return")
    s.wait_image(shows_subtitle, "the subtitle after midnight", "running")
    settled(s)
    s.alive()
    s.escape()


def follows_the_held_clock(s, scratch, monotonic_too):
    """The clock held still and moved by the test just before each key: every key acts on the
    position of the time it came at, and a change of date ends the reader within a second."""
    path = subtitle_file(scratch, "held.sub", "{0}{9999999}Held|clock\n")
    zero = s.start_at_label(path, label="fresh-label")
    two_seconds = s.changed_by("asterisk", s.changed_by("asterisk", zero, "fresh-1"), "fresh-2")
    three_seconds = s.changed_by("asterisk", two_seconds, "fresh-3")
    s.escape()

    clock = ShiftedClock(scratch, "2099-06-15 10:00:00")
    s.start_at_label(path, env=clock.env(s, monotonic_too), expected=zero)
    s.press("Return")
    running = s.wait_image(shows_two_lines, "the subtitle with the clock held", "running")
    settled(s)
    # A second later the position is 25: just enough for a second back.
    clock.set("2099-06-15 10:00:01")
    s.press("slash")

    def stop_at(moment, expected, label, fault):
        clock.set(moment)
        s.press("Return")
        check(s.wait_image(only_label, "Enter to stop the clock", label) == expected, fault)
    stop_at("2099-06-15 10:00:03", two_seconds, "stopped",
            "stopped at 10:00:03 after a second back at 10:00:01, the label is not 000:02.00")
    s.press("Return")
    s.wait_image(lambda i: i == running, "the clock to start again", "again")
    stop_at("2099-06-15 10:00:04", three_seconds, "stopped-again",
            "started at 10:00:03 and stopped at 10:00:04, the label is not 000:03.00")

    s.press("Return")
    s.wait_image(lambda i: i == running, "the clock to start for the night", "night")
    settled(s)
    clock.set("2099-06-16 00:00:00")
    changed = time.monotonic()
    s.expect_clean_exit("the date change", timeout=2.0)
    took = time.monotonic() - changed
    print("the date change ended the reader after %.2f s" % took)
    check(took <= 1.2, "the date change ended the reader only after %.2f s" % took)


@TESTS.case()
def test_held_clock_followed(s, scratch):
    follows_the_held_clock(s, scratch, monotonic_too=False)


@TESTS.case()
def test_held_clock_followed_with_monotonic_held(s, scratch):
    follows_the_held_clock(s, scratch, monotonic_too=True)


@TESTS.case()
def test_four_hour_wrap(s, scratch):
    path = subtitle_file(scratch, "wrap.sub", "{0}{10}Before|the jump\n{20}{30}After\n")
    zero = s.start_at_label(path, label="fresh-label")
    one_second = s.changed_by("asterisk", zero, "fresh-second")
    s.escape()

    clock = ShiftedClock(scratch, "2099-06-15 08:00:00")
    s.start_at_label(path, env=clock.env(s), expected=zero)
    s.keys("Return")
    before = s.wait_image(shows_two_lines, "the first subtitle with the clock held", "before")
    # Four hours and one second later: 360025 frames at 25 a second, which wrap to 25. Without
    # the wrap the first entry would go, the second show for one tick, and the table run out.
    clock.set("2099-06-15 12:00:01")
    s.wait_image(lambda i: i != before and shows_subtitle(i) and
                 i.box(WHITE, SECOND_LINE) is None, "the second subtitle at frame 25", "after")
    s.keys("Return")
    stopped = s.wait_image(only_label, "Enter to stop the clock", "stopped")
    check(stopped == one_second, "the label after 4 h 1 s is not that of one second")
    s.escape()


@TESTS.case()
def test_clock_set_back(s, scratch):
    path = subtitle_file(scratch, "back.sub", "{0}{200000}First|entry\n{200000}{300000}Second\n")
    zero = s.start_at_label(path, label="fresh-label")
    # 147 minutes, 51 seconds and 24 frames, one key each.
    send(s, ["period"] * 147 + ["asterisk"] * 51 + ["plus"] * 24, delay_ms=5)
    expected = s.save(settled(s), "fresh-expected")
    check(only_label(expected) and expected != zero, "the fresh reader did not move")
    s.escape()

    clock = ShiftedClock(scratch, "2099-06-15 08:00:01")
    s.start_at_label(path, env=clock.env(s), expected=zero)
    s.keys("Return")
    first = s.wait_image(lambda i: i.box(WHITE, SECOND_LINE) is not None, "the first entry",
                         "first")
    # One second back on the same day: the hundredths between start and now wrap to
    # 2^32 - 100, which is 1073741799 frames at 25 a second, 221799 after the 4-hour modulus.
    clock.set("2099-06-15 08:00:00")
    s.wait_image(lambda i: i != first and WHITE in i.colours() and
                 i.box(WHITE, SECOND_LINE) is None, "the second entry", "second")
    s.keys("Return")
    stopped = s.wait_image(only_label, "Enter to stop the clock", "stopped")
    check(stopped == expected, "the label after the clock went back is not 147:51.24")
    s.escape()


# The window covered, unmapped and iconified, and the server gone

def running_picture(s, scratch):
    """Starts the reader with a two-line subtitle on screen; returns that picture."""
    return s.start_running(subtitle_file(scratch, "cover.sub", "{0}{9999999}Under|cover\n"))


def cover(s, x, y, width, height):
    """Maps a plain white window over part of the screen."""
    screen = s.x.screen()
    window = s.root.create_window(x, y, width, height, 0, screen.root_depth,
                                  background_pixel=screen.white_pixel, override_redirect=True)
    window.map()
    s.x.sync()
    return window


@TESTS.case()
def test_covered_and_uncovered(s, scratch):
    shown = running_picture(s, scratch)
    on_screen = s.wait_image(lambda i: i == shown, "the screen to show the window", "screen",
                             s.screen_image)
    # Half covered, then whole: each time the screen shows the window's drawing again.
    wx, wy, _, _ = s.geometry()
    half = cover(s, wx + 100, wy - 20, 200, 60)
    s.wait_image(lambda i: i.pixel(150, 10) == (255, 255, 255), "the cover over half", "half",
                 s.screen_image)
    half.unmap()
    s.x.sync()
    s.wait_image(lambda i: i == on_screen, "the half cover's part repainted", "uncovered-half",
                 s.screen_image)
    whole = cover(s, 0, 0, 1024, 768)
    s.wait_image(lambda i: i.colours() == {(255, 255, 255)}, "the cover over all", "covered",
                 s.screen_image)
    # Drawn while covered: the stop's label must be what comes back.
    s.keys("Return")  # the reader keeps the focus under the cover
    s.alive()
    # The server keeps nothing of a covered window: with the reader held, uncovering shows no
    # label; resumed, the reader paints its drawing again.
    with held(s):
        whole.destroy()
        s.x.sync()
        check(not only_label(s.save(s.screen_image(), "uncovered-held")),
              "the server, not the reader, repainted the window")
    s.wait_image(only_label, "the label drawn under the cover to show", "uncovered-label",
                 s.screen_image)
    s.escape()


def root_message(s, window, kind, values):
    event = protocol.event.ClientMessage(window=window, client_type=s.x.intern_atom(kind),
                                         data=(32, values + [0] * (5 - len(values))))
    s.root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    s.x.sync()


@TESTS.case()
def test_unmapped_and_mapped(s, scratch):
    shown = running_picture(s, scratch)
    # Without a window manager nobody iconifies: an iconify request (WM_CHANGE_STATE) changes
    # nothing. A manager iconifies by unmapping and restores by mapping; do as it does.
    root_message(s, s.window, "WM_CHANGE_STATE", [3])  # IconicState
    check(s.window.get_attributes().map_state == X.IsViewable, "iconified without a manager")
    s.window.unmap()
    s.x.sync()
    wait_for(lambda: s.window.get_attributes().map_state == X.IsUnmapped, "the window unmapped")
    s.alive()
    with held(s):
        s.window.map()
        s.x.sync()
        check(s.save(s.screen_image(), "mapped-held") != shown,
              "the server, not the reader, repainted the window")
    s.wait_image(lambda i: i == shown, "the subtitle repainted after mapping", "mapped",
                 s.screen_image)
    # The focus went with the unmapping; a manager gives it back on restoring.
    s.window.set_input_focus(X.RevertToParent, X.CurrentTime)
    s.x.sync()
    s.keys("Return")
    s.wait_image(only_label, "Enter to stop the clock after mapping", "stopped")
    s.escape()


@TESTS.case(window_manager=True)
def test_iconified_under_openbox(s, scratch):
    path = subtitle_file(scratch, "icon.sub", "{0}{9999999}Minimised|and restored\n")
    s.start_at_label(path)
    wait_for(s.has_focus, "the reader to have the focus")
    s.keys("Return")
    shown = s.wait_image(shows_two_lines, "the subtitle", "running")
    root_message(s, s.window, "WM_CHANGE_STATE", [3])  # IconicState
    wait_for(lambda: s.window.get_attributes().map_state == X.IsUnmapped,
             "openbox to iconify the window")
    s.alive()
    with held(s):
        root_message(s, s.window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])
        wait_for(lambda: s.window.get_attributes().map_state == X.IsViewable,
                 "openbox to restore the window")
        check(s.save(s.screen_image(), "restored-held") != shown,
              "the server, not the reader, repainted the window")
    s.wait_image(lambda i: i == shown, "the subtitle repainted after restoring", "restored",
                 s.screen_image)
    wait_for(s.has_focus, "the focus back on the reader")
    s.keys("Return")
    s.wait_image(only_label, "Enter to stop the clock after restoring", "stopped")
    s.escape()


@TESTS.case()
def test_display_lost_while_running(s, scratch):
    running_picture(s, scratch)
    # The server dies at once, in the middle of the ticks: the reader must end by itself, by its
    # own exit and not by a signal.
    s.xvfb.kill()
    s.xvfb.wait()
    code, err = s.wait_exit()
    print("display lost while running: exit code %d, stderr %r" % (code, err))
    check(code >= 0, "the reader was ended by signal %d, stderr %r" % (-code, err))


@TESTS.case()
def test_fifo_or_device_refused_at_once(s, scratch):
    # Nothing ever writes to the FIFO: a reader that opened it to read would wait for ever.
    fifo = os.path.join(scratch, "pipe.sub")
    os.mkfifo(fifo)
    link = os.path.join(scratch, "link.tit")
    os.symlink(fifo, link)
    device = os.path.join(scratch, "zero.sub")
    os.symlink("/dev/zero", device)
    for name, path in (("a FIFO", fifo), ("a link to a FIFO", link), ("a device", device)):
        s.start(path)
        s.expect_clean_exit(name, timeout=10)
        check(s.windows_created() == [], "%s: a window was created" % name)


# memcheck over every way out of the program; a name that starts with "memcheck_" tells CMake
# to leave the test out of a sanitizer build, whose binary memcheck cannot run.

def start_under_memcheck(s, scratch, text, name="memcheck.sub"):
    s.memcheck_log = os.path.join(s.args.screens, s.name + "-memcheck.log")
    os.makedirs(s.args.screens, exist_ok=True)
    s.start(subtitle_file(scratch, name, text), under=[
        "valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
        "--errors-for-leak-kinds=definite", "--error-exitcode=99", "--num-callers=40",
        "--suppressions=" + SUPPRESSIONS, "--log-file=" + s.memcheck_log])


def memcheck_window(s):
    s.wait_window(timeout=VALGRIND_TIMEOUT)
    wait_for(lambda: only_label(s.image()), "the first label under memcheck",
             timeout=VALGRIND_TIMEOUT)


def memcheck_verdict(s, timeout=VALGRIND_TIMEOUT):
    code, err = s.wait_exit(timeout=timeout)
    with open(s.memcheck_log) as file:
        log = file.read()
    # A process that a library forks (libdbus autolaunching a bus) logs its own summary too.
    summaries = re.findall(r"ERROR SUMMARY: (\d+) errors", log)
    clean = code == 0 and summaries and all(count == "0" for count in summaries)
    if not clean:
        print(log)
    check(clean, "memcheck: exit code %d (99 is a memcheck error), stderr %r; log %s" %
          (code, err, s.memcheck_log))


def memcheck_started(s, scratch, text, started, what):
    start_under_memcheck(s, scratch, text)
    memcheck_window(s)
    s.keys("Return")
    wait_for(lambda: started(s.image()), what + " under memcheck", timeout=VALGRIND_TIMEOUT)


@TESTS.case(timeout=300)
def test_memcheck_bad_file(s, scratch):
    start_under_memcheck(s, scratch, "{0}{25}fine\n{x}{1}\n", name="bad.sub")
    memcheck_verdict(s)


@TESTS.case(timeout=300)
def test_memcheck_esc_stopped(s, scratch):
    start_under_memcheck(s, scratch, "{0}{50}Stopped\n")
    memcheck_window(s)
    s.keys("plus", "Escape")
    memcheck_verdict(s)


@TESTS.case(timeout=300)
def test_memcheck_esc_running(s, scratch):
    memcheck_started(s, scratch, "{0}{9999999}Running|with two lines\n",
                     lambda i: WHITE in i.colours(), "the subtitle")
    s.keys("Escape")
    memcheck_verdict(s)


@TESTS.case(timeout=300)
def test_memcheck_close_request(s, scratch):
    start_under_memcheck(s, scratch, "{0}{50}Closed\n")
    memcheck_window(s)
    s.request_close()
    memcheck_verdict(s)


@TESTS.case(timeout=600)
def test_memcheck_table_end(s, scratch):
    # After its entries the clock walks the empty slots, two ticks each, and stops by itself at
    # the end of the table, showing the label.
    memcheck_started(s, scratch, "{0}{1}One\n{1}{2}Two\n{2}{3}Three\n",
                     lambda i: YELLOW not in i.colours(), "the clock to start")
    wait_for(lambda: only_label(s.image()), "the clock to stop at the end of the table",
             timeout=3 * VALGRIND_TIMEOUT, interval=0.1)
    s.keys("Escape")
    memcheck_verdict(s)


if __name__ == "__main__":
    sys.exit(run_tests(TESTS, "kestrova-faults"))
