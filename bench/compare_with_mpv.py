#!/usr/bin/env python3
"""The reader beside mpv, and beside a bare loop that only sleeps 2 ms, measured in turn in one
run on one Xvfb server. Both readers show the same MicroDVD file; mpv shows it over a black
470 x 70 source at 25 fps without audio. For each subject and run:

- exec to window mapped (the MapNotify of its window);
- CPU over ten seconds stopped (mpv paused), then running with a subtitle on screen
  (utime + stime from /proc), and the wake-ups a second over the same ten seconds (voluntary
  and involuntary context switches of all the process's threads);
- for the reader, the time from a key press (XTEST, "+" and "-" in turn, 200 of them) to the
  redrawn label while stopped, the window polled from outside as fast as the server answers;
- peak resident memory (VmHWM);
- how late each of twenty subtitles shows after its due time: the start key is sent through
  XTEST, each entry is due that moment + startFrame / 25 s, and the window's pixels are polled
  every millisecond from outside until the entry shows.

The figures are medians over the runs (latencies: median, percentiles and maximum over every
entry or press of every run), printed for each subject with the ratios and the targets.

    bench/compare_with_mpv.py [--binary build/kestrova] [--runs 5]
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

# platform_figures brings the harness's window size and Xvfb start with it.
from platform_figures import (HEIGHT, WIDTH, cpu_seconds, key_latencies, latency_summary,
                              percentile, start_xvfb, status_field, wake_ups)

HERE = os.path.dirname(os.path.abspath(__file__))
FPS = 25
ENTRIES = [(25 + 13 * k, 31 + 13 * k) for k in range(20)]  # shown 240 ms, then 280 ms of black
LONG_ENTRY = (300, 1500)  # on screen from 12 s to 60 s: the running CPU figure
CPU_SECONDS = 10.0
POLL = 0.001
# A pixel counts as drawn when one of its components exceeds this: the black source and an
# empty window stay at 0.
INK_LEVEL = 64
NO_INK = bytes(range(INK_LEVEL + 1))


def write_subtitles(directory):
    path = os.path.join(directory, "compare.sub")
    with open(path, "w") as file:
        for number, (start, end) in enumerate(ENTRIES, 1):
            file.write("{%d}{%d}Entry %d of %d|on a black source\n" % (start, end, number,
                                                                       len(ENTRIES)))
        file.write("{%d}{%d}A subtitle that stays|while the CPU is counted\n" % LONG_ENTRY)
    return path


def build_bare_loop(directory):
    binary = os.path.join(directory, "bare_loop")
    subprocess.run(["g++", "-O2", "-std=c++20", "-o", binary,
                    os.path.join(HERE, "bare_loop.cpp")], check=True)
    return binary


class Subject:
    """One program under measurement: how to start it, its keys to start and to quit, and
    whether "+" and "-" redraw its window while stopped."""

    def __init__(self, name, command, start_key=None, quit_key=None, redraws_label=False):
        self.name, self.command = name, command
        self.start_key, self.quit_key = start_key, quit_key
        self.redraws_label = redraws_label

    @property
    def has_window(self):
        return self.start_key is not None


def subjects(args, subtitles, bare_loop):
    mpv = ["mpv", "--no-config", "--ao=null", "--vo=x11", "--hwdec=no", "--no-osc",
           "--sub-file=" + subtitles, "--sub-fps=%d" % FPS, "--pause",
           "av://lavfi:color=c=black:s=%dx%d:r=%d" % (WIDTH, HEIGHT, FPS)]
    return [Subject("reader", [args.binary, subtitles], "Return", "Escape", redraws_label=True),
            Subject("mpv", mpv, "space", "q"),
            Subject("bare loop", [bare_loop])]


class Bench:
    def __init__(self):
        self.server, self.display_name = start_xvfb()
        self.x = xdisplay.Display(self.display_name)
        self.root = self.x.screen().root
        self.env = dict(os.environ, DISPLAY=self.display_name)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.setdefault("DBUS_SESSION_BUS_ADDRESS", "disabled:")

    def close(self):
        self.x.close()
        self.server.terminate()
        self.server.wait()

    def launch(self, subject):
        """Starts the subject; returns the process, its window (or None) and ms to mapped."""
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()
        while self.x.pending_events():
            self.x.next_event()
        began = time.monotonic()
        process = subprocess.Popen(subject.command, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        window = mapped_ms = None
        if subject.has_window:
            window = self.wait_map(began + 20)
            mapped_ms = (time.monotonic() - began) * 1000
        self.root.change_attributes(event_mask=0)
        self.x.sync()
        return process, window, mapped_ms

    def wait_map(self, deadline):
        while True:
            while self.x.pending_events():
                event = self.x.next_event()
                if event.type == X.MapNotify and event.event == self.root:
                    return event.window
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("no window was mapped")
            select.select([self.x.fileno()], [], [], left)

    def press(self, window, name):
        """Gives `window` the keyboard and presses the key; returns when the server has it."""
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        code = self.x.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()
        return time.monotonic()

    def inked(self, window):
        data = window.get_image(0, 0, WIDTH, HEIGHT, X.ZPixmap, 0xFFFFFFFF).data
        return len(data.translate(None, NO_INK)) > 0

    def poll_until(self, window, inked, deadline):
        """Polls every millisecond until the window is (or is no longer) inked; returns the
        moment of the grab that saw it, or None at the deadline."""
        tick = time.monotonic()
        while True:
            grabbed = time.monotonic()
            if self.inked(window) == inked:
                return grabbed
            if grabbed > deadline:
                return None
            tick += POLL
            pause = tick - time.monotonic()
            if pause > 0:
                time.sleep(pause)
            else:
                tick = time.monotonic()


def run_time_seconds(pid):
    """Time on a CPU of all the process's threads, to the nanosecond (schedstat)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
            total += int(stat.read().split()[0])
    return total / 1e9


def usage(pid, seconds):
    """Percent of one core over `seconds`, from utime + stime, which count whole clock ticks
    (0.1 % of a core over ten seconds), and from the threads' schedstat, exact; and wake-ups a
    second over the same time."""
    ticks, exact, woken = cpu_seconds(pid), run_time_seconds(pid), wake_ups(pid)
    began = time.monotonic()
    time.sleep(seconds)
    took = time.monotonic() - began
    return (100 * (cpu_seconds(pid) - ticks) / took,
            100 * (run_time_seconds(pid) - exact) / took, (wake_ups(pid) - woken) / took)


def measure(bench, subject):
    """One run of one subject: a dict of its figures."""
    process, window, mapped_ms = bench.launch(subject)
    figures = {"mapped": mapped_ms, "late": [], "missed": 0, "key": [], "keys missed": 0}
    try:
        time.sleep(1.0)  # start-up ends before anything is counted
        (figures["stopped"], figures["stopped exact"],
         figures["stopped wake-ups"]) = usage(process.pid, CPU_SECONDS)
        if subject.redraws_label:
            # An even number of presses: the label is back at the start.
            figures["key"], figures["keys missed"], _ = key_latencies(bench.x, window)
        if subject.has_window:
            started = bench.press(window, subject.start_key)
            for start, _ in ENTRIES:
                due = started + start / FPS
                bench.poll_until(window, False, due + 2)
                shown = bench.poll_until(window, True, due + 2)
                if shown is None:
                    figures["missed"] += 1
                else:
                    figures["late"].append((shown - due) * 1000)
            due = started + LONG_ENTRY[0] / FPS
            bench.poll_until(window, False, due + 2)
            if bench.poll_until(window, True, due + 2) is None:
                raise RuntimeError("%s never showed the long subtitle" % subject.name)
        (figures["running"], figures["running exact"],
         figures["running wake-ups"]) = usage(process.pid, CPU_SECONDS)
        figures["peak"] = int(status_field(process.pid, "VmHWM")) / 1024
        if subject.has_window:
            bench.press(window, subject.quit_key)
        else:
            process.terminate()
        process.wait(timeout=20)
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
    return figures


def median_of(runs, key):
    values = [run[key] for run in runs if run.get(key) is not None]
    return statistics.median(values) if values else None


def show(value, unit=""):
    return "-" if value is None else "%.2f%s" % (value, unit)


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def verdict(met):
    return "pass" if met else "MISS"


def within_cpu_target(state, figures):
    reader, mpv, bare = figures
    return reader <= 1.25 * bare and (state == "stopped" or reader < mpv)


def pooled(results, name, key):
    return [value for run in results[name] for value in run[key]]


def report(results, runs):
    reader, mpv, bare = results["reader"], results["mpv"], results["bare loop"]
    rows = []
    for key, label in (("mapped", "exec to window mapped, ms"),
                       ("stopped", "CPU stopped (mpv paused), % of a core"),
                       ("running", "CPU running, subtitle on screen, % of a core"),
                       ("peak", "peak resident memory, MiB"),
                       ("stopped exact", "  CPU stopped, from schedstat, %"),
                       ("running exact", "  CPU running, from schedstat, %"),
                       ("stopped wake-ups", "wake-ups stopped (mpv paused), a second"),
                       ("running wake-ups", "wake-ups running, a second")):
        rows.append((label, median_of(reader, key), median_of(mpv, key), median_of(bare, key)))
    late = {name: pooled(results, name, "late") for name in ("reader", "mpv")}
    for label, pick in (("subtitle late, earliest (early if < 0), ms", min),
                        ("subtitle late, median, ms", statistics.median),
                        ("subtitle late, 99th percentile, ms", lambda v: percentile(v, 0.99)),
                        ("subtitle late, maximum, ms", max)):
        rows.append((label, pick(late["reader"]) if late["reader"] else None,
                     pick(late["mpv"]) if late["mpv"] else None, None))
    keys = pooled(results, "reader", "key")
    key_figures = latency_summary(keys) if keys else {}
    for name in ("median", "p90", "p99", "max"):
        rows.append(("key to redrawn label, stopped, %s, ms" % name, key_figures.get(name),
                     None, None))

    print()
    print("Medians of %d runs, the subjects in turn in each run." % runs)
    print("%-46s %10s %10s %10s %12s %12s" % ("figure", "reader", "mpv", "bare loop",
                                              "reader/mpv", "reader/bare"))
    for label, r, m, b in rows:
        print("%-46s %10s %10s %10s %12s %12s" % (label, show(r), show(m), show(b),
                                                  show(ratio(r, m)), show(ratio(r, b))))
    missed = {name: sum(run["missed"] for run in results[name]) for name in ("reader", "mpv")}
    print("subtitles never seen within 2 s of due: reader %d, mpv %d, of %d each" %
          (missed["reader"], missed["mpv"], len(ENTRIES) * runs))
    keys_missed = sum(run["keys missed"] for run in reader)
    print("key presses never seen redrawn within 2 s: %d of %d" %
          (keys_missed, len(keys) + keys_missed))

    figures = {label: (r, m, b) for label, r, m, b in rows}
    (mapped, stopped, running, peak, stopped_exact, running_exact,
     stopped_wake_ups, _) = (figures[label] for label, *_ in rows[:8])
    p99 = figures["subtitle late, 99th percentile, ms"][0]
    print()
    print("Targets:")
    print("  window mapped within 100 ms and within a third of mpv's: %s" %
          verdict(mapped[0] <= 100 and mapped[0] <= mapped[1] / 3))
    print("  peak memory within a quarter of mpv's: %s" % verdict(peak[0] <= peak[1] / 4))
    for state, ticks, exact in (("stopped", stopped, stopped_exact),
                                ("running", running, running_exact)):
        below_mpv = "" if state == "stopped" else " and below mpv's"
        print("  CPU %s within 1.25 x the bare loop's%s: %s (from schedstat: %s)" % (
            state, below_mpv, verdict(within_cpu_target(state, ticks)),
            verdict(within_cpu_target(state, exact))))
    print("  subtitles visible within 15 ms of due at the 99th percentile: %s" %
          verdict(p99 is not None and p99 <= 15 and missed["reader"] == 0))
    print("  wake-ups stopped at most 2 a second (now %s): %s" %
          (show(stopped_wake_ups[0]), verdict(stopped_wake_ups[0] <= 2)))
    print("  CPU stopped at most 0.05 %% of a core (now %s, from schedstat %s): %s" %
          (show(stopped[0], " %"), show(stopped_exact[0], " %"),
           verdict(stopped_exact[0] <= 0.05 and stopped[0] <= 0.05)))
    print("  key to redrawn label while stopped within 1.5 ms at the 99th percentile "
          "(now %s): %s" % (show(key_figures.get("p99"), " ms"),
                            verdict(keys and key_figures["p99"] <= 1.5 and keys_missed == 0)))


def print_run(run, subject, figures):
    late, keys = figures["late"], figures["key"]
    print("run %d %-9s mapped %s ms, CPU stopped %s %% (%s), running %s %% (%s), wake-ups "
          "stopped %s/s, running %s/s, peak %s MiB, late min %s ms, median %s ms, max %s ms, "
          "missed %d, key median %s ms, p99 %s ms" %
          (run + 1, subject.name, show(figures["mapped"]), show(figures["stopped"]),
           show(figures["stopped exact"]), show(figures["running"]),
           show(figures["running exact"]), show(figures["stopped wake-ups"]),
           show(figures["running wake-ups"]), show(figures["peak"]),
           show(min(late) if late else None), show(statistics.median(late) if late else None),
           show(max(late) if late else None), figures["missed"],
           show(statistics.median(keys) if keys else None),
           show(percentile(keys, 0.99) if keys else None)), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "build", "kestrova"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    args.binary = os.path.abspath(args.binary)
    for tool in ("mpv", "g++", "Xvfb"):
        if shutil.which(tool) is None:
            sys.exit("compare_with_mpv: %s is not installed" % tool)
    with tempfile.TemporaryDirectory() as scratch:
        subtitles = write_subtitles(scratch)
        everyone = subjects(args, subtitles, build_bare_loop(scratch))
        results = {subject.name: [] for subject in everyone}
        bench = Bench()
        try:
            for run in range(args.runs):
                # Each run starts with another subject, so that none always comes first.
                order = everyone[run % 3:] + everyone[:run % 3]
                for subject in order:
                    figures = measure(bench, subject)
                    results[subject.name].append(figures)
                    print_run(run, subject, figures)
        finally:
            bench.close()
    report(results, args.runs)


if __name__ == "__main__":
    main()
