#!/usr/bin/env python3
"""Figures of the real reader under its own Xvfb: exec to window mapped (median of five), CPU
and wake-ups over ten seconds stopped and running, the time from a key press to the redrawn
label while stopped, peak resident memory.

    bench/platform_figures.py [build/kestrova] [examples/demo.sub]

Targets: mapped within 100 ms, at most 2 % of one core in both states, under 20 MB; while
stopped at most 2 wake-ups a second and 0.05 % of a core, and a key shown within 1.5 ms at the
99th percentile.

The measures here are shared with compare_with_mpv.py.
"""

import os
import random
import select
import statistics
import subprocess
import sys
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import damage, xtest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache left in the source tree
sys.path.insert(0, os.path.join(HERE, "..", "tests", "harness"))
from kestrova_harness import DEMO, HEIGHT, WIDTH, start_xvfb  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
KEY_PRESSES = 200
# "+" and "-" in turn keep the stopped label changing; the keypad's need no Shift.
LABEL_KEYS = ("KP_Add", "KP_Subtract")
KEY_TIMEOUT = 2.0


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def status_field(pid, name, task=None):
    path = "/proc/%d/status" % pid if task is None else "/proc/%d/task/%s/status" % (pid, task)
    with open(path) as status:
        for line in status:
            if line.startswith(name + ":"):
                return line.split()[1]
    return None


def wake_ups(pid):
    """Context switches, voluntary and involuntary, of all the process's threads so far."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            total += sum(int(status_field(pid, name, task)) for name in
                         ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches"))
        except FileNotFoundError:  # the thread ended after the listing
            pass
    return total


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(fraction * (len(ordered) - 1))))]


def key_latencies(x, window, presses=KEY_PRESSES):
    """Milliseconds from each XTEST press to the first grab of `window` that shows it redrawn,
    polled as fast as the server answers; "+" and "-" in turn, a random 20 to 40 ms apart so
    that the presses fall anywhere in the reader's own rhythm. Also returns the presses never
    seen within KEY_TIMEOUT and the mean time of one grab, the resolution of the figures."""
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    codes = [x.keysym_to_keycode(XK.string_to_keysym(name)) for name in LABEL_KEYS]
    rng = random.Random(8)
    latencies, missed, grabs, grabbing = [], 0, 0, 0.0

    def grab():
        return window.get_image(0, 0, WIDTH, HEIGHT, X.ZPixmap, 0xFFFFFFFF).data

    for press in range(presses):
        time.sleep(rng.uniform(0.020, 0.040))
        before = grab()
        code = codes[press % 2]
        pressed = time.monotonic()
        xtest.fake_input(x, X.KeyPress, code)
        xtest.fake_input(x, X.KeyRelease, code)
        x.flush()
        while True:
            grabbed = time.monotonic()
            changed = grab() != before
            grabs, grabbing = grabs + 1, grabbing + time.monotonic() - grabbed
            if changed:
                latencies.append((grabbed - pressed) * 1000)
                break
            if grabbed - pressed > KEY_TIMEOUT:
                missed += 1
                break
    return latencies, missed, grabbing / grabs * 1000


def latency_summary(latencies):
    return {"median": statistics.median(latencies), "p90": percentile(latencies, 0.90),
            "p99": percentile(latencies, 0.99), "max": max(latencies)}


# The running timeline shared by the benchmarks, in frames at 25 a second from the start key:
# twenty short entries whose lateness is measured, one long subtitle and entries that change
# every 2 s, each under the CPU count, then entries that a "*" pressed while running brings due
# at once (the key's latency while running).
RUN_FPS = 25
LATE_ENTRIES = [(25 + 13 * k, 31 + 13 * k) for k in range(20)]  # shown 240 ms, 280 ms of black
LONG_ENTRY = (300, 600)  # from 12 s to 24 s
CHANGING_ENTRIES = [(625 + 50 * j, 675 + 50 * j) for j in range(8)]  # from 25 s to 41 s
SEEKS = 20
# Entry k starts at SEEK_FIRST + 75 k and lasts 40 frames; "*" is pressed 12 frames before it is
# due, at position SEEK_FIRST + 75 k - 12 with k seconds of earlier presses in it: 2 s apart.
SEEK_FIRST = 1100
SEEK_ENTRIES = [(SEEK_FIRST + 75 * k, SEEK_FIRST + 75 * k + 40) for k in range(SEEKS)]
SEEK_LEAD = 12
RUNNING_SECONDS = 10.0
# A pixel counts as drawn when one of its components exceeds this: black stays at 0.
INK_LEVEL = 64
NO_INK = bytes(range(INK_LEVEL + 1))


def mpv_command(subtitles):
    """mpv showing `subtitles` over a black 470 x 70 source at 25 fps without audio, paused."""
    return ["mpv", "--no-config", "--ao=null", "--vo=x11", "--hwdec=no", "--no-osc",
            "--sub-file=" + subtitles, "--sub-fps=%d" % RUN_FPS, "--pause",
            "av://lavfi:color=c=black:s=%dx%d:r=%d" % (WIDTH, HEIGHT, RUN_FPS)]


def write_running_subtitles(directory, name="running.sub"):
    path = os.path.join(directory, name)
    with open(path, "w") as file:
        for number, (start, end) in enumerate(LATE_ENTRIES, 1):
            file.write("{%d}{%d}Entry %d of %d|on a black source\n" %
                       (start, end, number, len(LATE_ENTRIES)))
        file.write("{%d}{%d}A subtitle that stays|while the CPU is counted\n" % LONG_ENTRY)
        for number, (start, end) in enumerate(CHANGING_ENTRIES, 1):
            file.write("{%d}{%d}Changing every two seconds, %d\n" % (start, end, number))
        for number, (start, end) in enumerate(SEEK_ENTRIES, 1):
            file.write("{%d}{%d}Brought due by a key, %d\n" % (start, end, number))
    return path


# The rows through the middle of a subtitle's first line: grabbing only them keeps each grab,
# and so the figures' resolution, short. mpv draws its subtitles elsewhere: the whole window.
FIRST_LINE_ROWS = (14, 12)
WHOLE_WINDOW = (0, HEIGHT)


def inked(window, rows=WHOLE_WINDOW):
    top, height = rows
    data = window.get_image(0, top, WIDTH, height, X.ZPixmap, 0xFFFFFFFF).data
    return len(data.translate(None, NO_INK)) > 0


def sleep_until(moment):
    pause = moment - time.monotonic()
    if pause > 0:
        time.sleep(pause)


class ScreenWatch:
    """When the server changes the window's pixels, seen through the Damage extension on a
    connection of its own: every drawing that reaches the server sends an event at once, so the
    moment seen does not depend on how often the benchmark asks, and asking (grabbing the
    window over and over) does not hold up the server while the program draws. From a moment
    just before the change awaited up to SPIN_SECONDS after it, the connection is read without
    sleeping, so that the benchmark's own wake-up does not count either."""

    SPIN_SECONDS = 0.020

    def __init__(self, display_name, window_id, rows=WHOLE_WINDOW):
        self.x = xdisplay.Display(display_name)
        self.window = self.x.create_resource_object("window", window_id)
        self.rows = rows
        self.x.damage_query_version()
        self.window.damage_create(damage.DamageReportRawRectangles)
        self.x.sync()

    def close(self):
        self.x.close()

    def _next_change(self, spin_until, deadline):
        """The monotonic moment the next change arrived, or None at the deadline."""
        while not self.x.pending_events():
            now = time.monotonic()
            if now > deadline:
                return None
            if now > spin_until:
                select.select([self.x.fileno()], [], [], deadline - now)
        arrived = time.monotonic()
        while self.x.pending_events():  # one drawing may change several rectangles
            self.x.next_event()
        return arrived

    def until(self, ink, expected, deadline):
        """Waits for the first change after which the window is (or no longer is) inked, the
        change expected at the monotonic moment `expected`; the moment it arrived, or None."""
        while True:
            arrived = self._next_change(expected + self.SPIN_SECONDS, deadline)
            if arrived is None or inked(self.window, self.rows) == ink:
                return arrived

    def drain(self):
        self.x.sync()
        while self.x.pending_events():
            self.x.next_event()


def press_key(x, window, name):
    """Gives `window` the keyboard and presses the key; the monotonic moment it was sent."""
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    x.sync()
    code = x.keysym_to_keycode(XK.string_to_keysym(name))
    sent = time.monotonic()
    xtest.fake_input(x, X.KeyPress, code)
    xtest.fake_input(x, X.KeyRelease, code)
    x.flush()
    return sent


def press_at_hundredth(x, window, name):
    """Presses the key 2 ms into a hundredth of the wall clock, so that the reader reads its
    start stamp in that hundredth; returns the monotonic moment at which that hundredth began."""
    wall = time.time()
    began = (int(wall * 100) + 1) / 100
    time.sleep(began + 0.002 - wall)
    wall, mono = time.time(), time.monotonic()
    began = int(wall * 100) / 100
    sent = press_key(x, window, name)
    return sent - (wall - began) - (sent - mono)


def running_figures(x, window, pid, start_key, seek_key=None, exact_due=True,
                    rows=FIRST_LINE_ROWS):
    """Starts the clock and measures the running timeline: the lateness of each short entry
    after the start of the hundredth at which it is due (`exact_due`; otherwise after the start
    key's moment plus its start time), up to the moment its drawing reached the server
    (ScreenWatch); CPU and wake-ups a second over RUNNING_SECONDS during the long subtitle and
    during the changing ones, and with `seek_key` the time from each press to the entry it
    brings due on screen. The window's `rows` are looked at to tell a subtitle from none."""
    figures = {"late": [], "missed": 0, "seek": [], "seeks missed": 0}
    watch = ScreenWatch(x.get_display_name(), window.id, rows)
    try:
        if exact_due:
            started = press_at_hundredth(x, window, start_key)
        else:
            started = press_key(x, window, start_key)
        for start, _ in LATE_ENTRIES:
            due = started + start / RUN_FPS
            sleep_until(due - 0.005)
            watch.drain()
            shown = watch.until(True, due, due + 2)
            if shown is None:
                figures["missed"] += 1
            else:
                figures["late"].append((shown - due) * 1000)
            watch.until(False, due, due + 2)
        for key, (start, _) in (("long", LONG_ENTRY), ("changing", CHANGING_ENTRIES[0])):
            due = started + start / RUN_FPS
            sleep_until(due - 0.005)
            watch.drain()
            if watch.until(True, due, due + 2) is None:
                raise RuntimeError("the %s subtitle never showed" % key)
            (figures[key], figures[key + " exact"],
             figures[key + " wake-ups"]) = usage(pid, RUNNING_SECONDS)
        if seek_key is not None:
            for k, (start, end) in enumerate(SEEK_ENTRIES):
                sleep_until(started + (start - SEEK_LEAD - RUN_FPS * k) / RUN_FPS)
                watch.drain()
                sent = press_key(x, window, seek_key)
                shown = watch.until(True, sent, sent + 2)
                if shown is None:
                    figures["seeks missed"] += 1
                else:
                    figures["seek"].append((shown - sent) * 1000)
                watch.until(False, sent, started + (end - RUN_FPS * (k + 1)) / RUN_FPS + 2)
    finally:
        watch.close()
    return figures


def run_time_seconds(pid):
    """Time on a CPU of all the process's threads, to the nanosecond (schedstat)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                total += int(stat.read().split()[0])
        except FileNotFoundError:  # the thread ended after the listing
            pass
    return total / 1e9


def usage(pid, seconds):
    """Percent of one core over `seconds` from utime + stime, which count whole clock ticks
    (0.1 % of a core over ten seconds), and from the threads' schedstat, exact; and the wake-ups
    a second over the same time."""
    ticks, exact, woken = cpu_seconds(pid), run_time_seconds(pid), wake_ups(pid)
    started = time.monotonic()
    time.sleep(seconds)
    took = time.monotonic() - started
    return (100 * (cpu_seconds(pid) - ticks) / took, 100 * (run_time_seconds(pid) - exact) / took,
            (wake_ups(pid) - woken) / took)


class Reader:
    """The reader started on display `name`, after `command_prefix` (["wine"] for the exe)."""

    def __init__(self, binary, subtitles, name, x, command_prefix=(), env_additions=None):
        self.env = dict(os.environ, DISPLAY=name, **(env_additions or {}))
        self.x = x
        x.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        x.sync()
        started = time.monotonic()
        self.process = subprocess.Popen([*command_prefix, binary, subtitles], env=self.env)
        while True:
            event = x.next_event()
            if event.type == X.MapNotify and event.window.get_wm_name() == "Kestrova":
                self.mapped_ms = (time.monotonic() - started) * 1000
                self.window = event.window
                break
        x.screen().root.change_attributes(event_mask=0)

    def key(self, name):
        subprocess.run(["xdotool", "key", name], env=self.env, check=True)

    def usage(self, seconds):
        """Percent of one core, from clock ticks and exact, and wake-ups a second."""
        return usage(self.process.pid, seconds)

    def end(self):
        self.key("Escape")
        return self.process.wait(timeout=10)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "kestrova")
    subtitles = sys.argv[2] if len(sys.argv) > 2 else DEMO
    server, name = start_xvfb()
    x = xdisplay.Display(name)
    try:
        mapped = []
        for _ in range(5):
            reader = Reader(binary, subtitles, name, x)
            mapped.append(reader.mapped_ms)
            reader.end()
        print("exec to window mapped: median %.0f ms of %s (target: within 100 ms)" %
              (statistics.median(mapped), ", ".join("%.0f" % m for m in mapped)))

        reader = Reader(binary, subtitles, name, x)
        time.sleep(0.5)  # let start-up finish before counting
        stopped, _, stopped_wake_ups = reader.usage(10)
        latencies, missed, grab_ms = key_latencies(x, reader.window)
        reader.key("Return")
        running, _, running_wake_ups = reader.usage(10)
        peak = int(status_field(reader.process.pid, "VmHWM")) / 1024
        threads = status_field(reader.process.pid, "Threads")
        print("CPU over 10 s, stopped: %.2f %% of one core (targets: at most 2 %%, and 0.05 %%)"
              % stopped)
        print("CPU over 10 s, running: %.2f %% of one core (target: at most 2 %%)" % running)
        print("wake-ups over 10 s, stopped: %.1f a second (target: at most 2)" % stopped_wake_ups)
        print("wake-ups over 10 s, running: %.1f a second" % running_wake_ups)
        if latencies:
            print("key to redrawn label, stopped, %d presses: median %.2f ms, p90 %.2f ms, "
                  "p99 %.2f ms, max %.2f ms (target: p99 at most 1.5 ms); %d never seen; "
                  "one grab takes %.2f ms" % (len(latencies), *latency_summary(latencies).values(),
                                              missed, grab_ms))
        print("peak resident memory: %.1f MB, %s threads (target: under 20 MB)" % (peak, threads))
        code = reader.end()
        print("exit code after Esc: %d" % code)
    finally:
        x.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
