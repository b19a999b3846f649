#!/usr/bin/env python3
"""The reader beside mpv, and beside a bare loop that only sleeps 2 ms, measured in turn in one
run on one Xvfb server. Both readers show the same MicroDVD file; mpv shows it over a black
470 x 70 source at 25 fps without audio. For each subject and run:

- exec to window mapped (the MapNotify of its window);
- CPU over ten seconds stopped (mpv paused), and the wake-ups a second over the same ten
  seconds (voluntary and involuntary context switches of all the process's threads);
- for the reader, the time from a key press (XTEST, "+" and "-" in turn, 200 of them) to the
  redrawn label while stopped, the window polled from outside as fast as the server answers;
- the running timeline of platform_figures.py: how late each of twenty subtitles shows after
  the start of the hundredth it is due in (for mpv: after the start key plus its start time),
  up to the moment its drawing reached the X server, which the Damage extension reports on a
  connection read without sleeping from 5 ms before (the window's pixels, for the reader the
  rows through its first line, then tell a subtitle from none); CPU and wake-ups
  a second over ten seconds of one long subtitle and over ten seconds of subtitles that change
  every 2 s; for the reader, the time from "*" pressed while running to the entry it brings
  due on screen;
- peak resident memory (VmHWM).

The bare loop has no window: its CPU and wake-ups are counted once, over ten seconds, and stand
in every state.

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

from Xlib import X, display as xdisplay

# platform_figures brings the harness's window size and Xvfb start with it.
from platform_figures import (CHANGING_ENTRIES, FIRST_LINE_ROWS, LATE_ENTRIES, RUN_FPS,
                              WHOLE_WINDOW, key_latencies, latency_summary, mpv_command,
                              percentile, press_key, running_figures, start_xvfb, status_field,
                              usage, write_running_subtitles)

HERE = os.path.dirname(os.path.abspath(__file__))
CPU_SECONDS = 10.0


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
    return [Subject("reader", [args.binary, subtitles], "Return", "Escape", redraws_label=True),
            Subject("mpv", mpv_command(subtitles), "space", "q"),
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

def measure(bench, subject):
    """One run of one subject: a dict of its figures."""
    process, window, mapped_ms = bench.launch(subject)
    figures = {"mapped": mapped_ms, "late": [], "missed": 0, "key": [], "keys missed": 0,
               "seek": [], "seeks missed": 0}
    try:
        time.sleep(1.0)  # start-up ends before anything is counted
        (figures["stopped"], figures["stopped exact"],
         figures["stopped wake-ups"]) = usage(process.pid, CPU_SECONDS)
        if subject.redraws_label:
            # An even number of presses: the label is back at the start.
            figures["key"], figures["keys missed"], _ = key_latencies(bench.x, window)
        if subject.has_window:
            figures.update(running_figures(
                bench.x, window, process.pid, subject.start_key,
                "KP_Multiply" if subject.redraws_label else None, exact_due=subject.redraws_label,
                rows=FIRST_LINE_ROWS if subject.redraws_label else WHOLE_WINDOW))
        else:
            for key in ("long", "changing"):
                for kind in ("", " exact", " wake-ups"):
                    figures[key + kind] = figures["stopped" + kind]
        figures["peak"] = int(status_field(process.pid, "VmHWM")) / 1024
        if subject.has_window:
            press_key(bench.x, window, subject.quit_key)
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


# Running, at most 3 wake-ups a second, plus two for each change of subtitle.
CHANGES_A_SECOND = RUN_FPS / (CHANGING_ENTRIES[0][1] - CHANGING_ENTRIES[0][0])
WAKE_UP_TARGETS = {"long": 3, "changing": 3 + 2 * CHANGES_A_SECOND}


def report(results, runs):
    reader, mpv, bare = results["reader"], results["mpv"], results["bare loop"]
    rows = []
    for key, label in (("mapped", "exec to window mapped, ms"),
                       ("stopped", "CPU stopped (mpv paused), % of a core"),
                       ("long", "CPU running, one long subtitle, % of a core"),
                       ("changing", "CPU running, a change every 2 s, % of a core"),
                       ("peak", "peak resident memory, MiB"),
                       ("stopped exact", "  CPU stopped, from schedstat, %"),
                       ("long exact", "  CPU running, long subtitle, from schedstat, %"),
                       ("changing exact", "  CPU running, changes, from schedstat, %"),
                       ("stopped wake-ups", "wake-ups stopped (mpv paused), a second"),
                       ("long wake-ups", "wake-ups running, one long subtitle, a second"),
                       ("changing wake-ups", "wake-ups running, a change every 2 s, a second")):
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
    seeks = pooled(results, "reader", "seek")
    seek_figures = latency_summary(seeks) if seeks else {}
    for name in ("median", "p90", "p99", "max"):
        rows.append(("'*' running to entry shown, %s, ms" % name, seek_figures.get(name),
                     None, None))

    print()
    print("Medians of %d runs, the subjects in turn in each run." % runs)
    print("%-50s %10s %10s %10s %12s %12s" % ("figure", "reader", "mpv", "bare loop",
                                              "reader/mpv", "reader/bare"))
    for label, r, m, b in rows:
        print("%-50s %10s %10s %10s %12s %12s" % (label, show(r), show(m), show(b),
                                                  show(ratio(r, m)), show(ratio(r, b))))
    missed = {name: sum(run["missed"] for run in results[name]) for name in ("reader", "mpv")}
    print("subtitles never seen within 2 s of due: reader %d, mpv %d, of %d each" %
          (missed["reader"], missed["mpv"], len(LATE_ENTRIES) * runs))
    keys_missed = sum(run["keys missed"] for run in reader)
    print("key presses never seen redrawn within 2 s: %d of %d" %
          (keys_missed, len(keys) + keys_missed))
    seeks_missed = sum(run["seeks missed"] for run in reader)
    print("'*' presses while running never seen within 2 s: %d of %d" %
          (seeks_missed, len(seeks) + seeks_missed))

    figures = {label: (r, m, b) for label, r, m, b in rows}
    (mapped, stopped, _, _, peak, stopped_exact, _, _,
     stopped_wake_ups, _, _) = (figures[label] for label, *_ in rows[:11])
    p99 = figures["subtitle late, 99th percentile, ms"][0]
    print()
    print("Targets:")
    print("  window mapped within 100 ms and within a third of mpv's: %s" %
          verdict(mapped[0] <= 100 and mapped[0] <= mapped[1] / 3))
    print("  peak memory within a quarter of mpv's: %s" % verdict(peak[0] <= peak[1] / 4))
    print("  wake-ups stopped at most 2 a second (now %s): %s" %
          (show(stopped_wake_ups[0]), verdict(stopped_wake_ups[0] <= 2)))
    print("  CPU stopped at most 0.05 %% of a core (now %s, from schedstat %s): %s" %
          (show(stopped[0], " %"), show(stopped_exact[0], " %"),
           verdict(stopped_exact[0] <= 0.05 and stopped[0] <= 0.05)))
    for key, label in (("long", "one long subtitle"), ("changing", "a change every 2 s")):
        woken = median_of(reader, key + " wake-ups")
        ticks, exact = median_of(reader, key), median_of(reader, key + " exact")
        print("  running, %s: at most %.0f wake-ups a second (now %s): %s; at most 0.05 %% of "
              "a core (now %s, from schedstat %s): %s" %
              (label, WAKE_UP_TARGETS[key], show(woken), verdict(woken <= WAKE_UP_TARGETS[key]),
               show(ticks, " %"), show(exact, " %"), verdict(exact <= 0.05 and ticks <= 0.05)))
    print("  subtitles on screen within 1 ms of the start of their hundredth at the 99th "
          "percentile (now %s): %s" % (show(p99, " ms"),
                                       verdict(p99 is not None and p99 <= 1 and
                                               missed["reader"] == 0)))
    print("  key to redrawn label while stopped within 1.5 ms at the 99th percentile "
          "(now %s): %s" % (show(key_figures.get("p99"), " ms"),
                            verdict(keys and key_figures["p99"] <= 1.5 and keys_missed == 0)))
    print("  '*' while running to the entry it brings due: compare the figures before and after")


def print_run(run, subject, figures):
    late, keys, seeks = figures["late"], figures["key"], figures["seek"]
    print("run %d %-9s mapped %s ms, CPU stopped %s %% (%s), long %s %% (%s), changing %s %% "
          "(%s), wake-ups stopped %s/s, long %s/s, changing %s/s, peak %s MiB, late min %s ms, "
          "median %s ms, max %s ms, missed %d, key median %s ms, p99 %s ms, '*' running median "
          "%s ms, max %s ms" %
          (run + 1, subject.name, show(figures["mapped"]), show(figures["stopped"]),
           show(figures["stopped exact"]), show(figures["long"]), show(figures["long exact"]),
           show(figures["changing"]), show(figures["changing exact"]),
           show(figures["stopped wake-ups"]), show(figures["long wake-ups"]),
           show(figures["changing wake-ups"]), show(figures["peak"]),
           show(min(late) if late else None), show(statistics.median(late) if late else None),
           show(max(late) if late else None), figures["missed"],
           show(statistics.median(keys) if keys else None),
           show(percentile(keys, 0.99) if keys else None),
           show(statistics.median(seeks) if seeks else None),
           show(max(seeks) if seeks else None)), flush=True)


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
        subtitles = write_running_subtitles(scratch, "compare.sub")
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
