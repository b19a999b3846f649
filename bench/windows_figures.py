#!/usr/bin/env python3
"""Figures of kestrova.exe under Wine beside the Linux binary, on the same Xvfb: exec to window
mapped (median of five; under Wine with its wineserver already running, and from cold); CPU
and wake-ups a second over ten seconds stopped, and over the running timeline of
platform_figures.py (ten seconds of one long subtitle, ten of subtitles that change every 2 s),
with how late each of twenty subtitles shows after the start of its hundredth and the time from
"*" pressed while running to the entry it brings due; beside them a bare loop that only sleeps
2 ms, built for Linux and for Windows (under Wine); peak resident memory of the reader's
process, and the size of each binary. No targets for Wine's own cost; the exe must do no more
work than the Linux build: no busy wait, asleep while stopped.

    bench/windows_figures.py [build/kestrova] [build-windows/kestrova.exe]

Uses a Wine prefix of its own under build-windows/ (made on the first run).
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache left in the source tree
sys.path.insert(0, HERE)
from platform_figures import (WHOLE_WINDOW, Reader, latency_summary, mpv_command,  # noqa: E402
                              press_key, running_figures, status_field, usage,
                              write_running_subtitles)
from kestrova_harness import start_xvfb  # noqa: E402

ROOT = os.path.join(HERE, "..")
RUNS = 5


def wine_environment():
    return {"WINEDEBUG": "-all",
            "WINEPREFIX": os.path.abspath(os.path.join(ROOT, "build-windows", "wineprefix-bench"))}


def wineserver(option, env):
    subprocess.run(["wineserver", option], env=dict(os.environ, **env), check=False)


def median_mapped(start, before_each=lambda: None):
    mapped = []
    for _ in range(RUNS):
        before_each()
        reader = start()
        mapped.append(reader.mapped_ms)
        reader.end()
    return statistics.median(mapped), mapped


def measure(name, start):
    """CPU and wake-ups stopped and running, the running latencies and peak memory of one
    reader."""
    reader = start()
    time.sleep(0.5)  # let start-up finish before counting
    stopped, stopped_exact, stopped_wake_ups = reader.usage(10)
    figures = running_figures(reader.x, reader.window, reader.process.pid, "Return",
                              "KP_Multiply")
    peak = int(status_field(reader.process.pid, "VmHWM")) / 1024
    code = reader.end()
    print_figures(name, stopped, stopped_exact, stopped_wake_ups, figures)
    print("%s: peak resident memory %.1f MB; exit code after Esc %d" % (name, peak, code))


def print_figures(name, stopped, stopped_exact, stopped_wake_ups, figures):
    print("%s: CPU stopped %.2f %% of one core (schedstat %.3f %%, %.1f wake-ups a second); "
          "running, one long subtitle %.2f %% (%.3f %%, %.1f a second), a change every 2 s "
          "%.2f %% (%.3f %%, %.1f a second)" %
          (name, stopped, stopped_exact, stopped_wake_ups, figures["long"], figures["long exact"],
           figures["long wake-ups"], figures["changing"], figures["changing exact"],
           figures["changing wake-ups"]))
    for key, what in (("late", "subtitle late after its due moment"),
                      ("seek", "'*' while running to the entry shown")):
        values = figures[key]
        if values:
            summary = latency_summary(values)
            print("%s: %s, %d: min %.2f ms, median %.2f ms, p99 %.2f ms, max %.2f ms; %d "
                  "never seen" % (name, what, len(values), min(values), summary["median"],
                                  summary["p99"], summary["max"],
                                  figures["missed" if key == "late" else "seeks missed"]))


def measure_mpv(x, name, subtitles):
    """mpv paused and playing the same timeline, its subtitles due after the start key plus
    their start time: the peer of the Linux binary."""
    root = x.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    x.sync()
    process = subprocess.Popen(mpv_command(subtitles), env=dict(os.environ, DISPLAY=name),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        while True:
            event = x.next_event()
            if event.type == X.MapNotify and event.event == root:
                window = event.window
                break
        root.change_attributes(event_mask=0)
        x.sync()
        time.sleep(1.0)
        stopped, stopped_exact, stopped_wake_ups = usage(process.pid, 10)
        figures = running_figures(x, window, process.pid, "space", exact_due=False,
                                  rows=WHOLE_WINDOW)
        print_figures("mpv (paused, then playing)", stopped, stopped_exact, stopped_wake_ups,
                      figures)
        press_key(x, window, "q")
        process.wait(timeout=20)
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def measure_bare_loop(name, command, env):
    """CPU and wake-ups of a process that only sleeps 2 ms at a time, over ten seconds."""
    process = subprocess.Popen(command, env=dict(os.environ, **env), start_new_session=True)
    try:
        time.sleep(1.0)
        cpu, exact, woken = usage(process.pid, 10)
        print("%s: CPU %.2f %% of one core (schedstat %.3f %%), %.1f wake-ups a second" %
              (name, cpu, exact, woken))
    finally:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def build_bare_loops(directory):
    source = os.path.join(HERE, "bare_loop.cpp")
    linux = os.path.join(directory, "bare_loop")
    exe = os.path.join(directory, "bare_loop.exe")
    subprocess.run(["g++", "-O2", "-std=c++20", "-o", linux, source], check=True)
    subprocess.run(["x86_64-w64-mingw32-g++-posix", "-O2", "-std=c++20", "-static", "-o", exe,
                    source], check=True)
    return linux, exe


def main():
    linux = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "kestrova")
    exe = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build-windows", "kestrova.exe")
    scratch = tempfile.TemporaryDirectory()
    subtitles = write_running_subtitles(scratch.name)
    wine = wine_environment()
    server, name = start_xvfb()
    x = xdisplay.Display(name)
    try:
        # The first start makes the prefix; not counted.
        Reader(exe, subtitles, name, x, ["wine"], wine).end()
        wineserver("-w", wine)

        def focused(reader):
            # The Linux reader leaves the focus on its window, gone after it; xdotool's keys
            # must reach the next one, whoever started it.
            reader.window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
            x.sync()
            return reader

        def native():
            return focused(Reader(linux, subtitles, name, x))

        def under_wine():
            return focused(Reader(exe, subtitles, name, x, ["wine"], wine))

        for label, start, before in (
                ("Linux binary", native, lambda: None),
                ("kestrova.exe, wineserver running", under_wine, lambda: None),
                ("kestrova.exe, Wine from cold", under_wine, lambda: wineserver("-w", wine))):
            if label.endswith("running"):
                wineserver("-p", wine)  # kept between the runs
            median, runs = median_mapped(start, before)
            print("%s: exec to window mapped, median %.0f ms of %s" %
                  (label, median, ", ".join("%.0f" % m for m in runs)))
            if label.endswith("running"):
                wineserver("-k", wine)
        wineserver("-p", wine)
        measure("Linux binary", native)
        measure("kestrova.exe under Wine (its own process)", under_wine)
        bare_linux, bare_exe = build_bare_loops(scratch.name)
        measure_bare_loop("bare 2 ms loop, Linux", [bare_linux], {})
        measure_bare_loop("bare 2 ms loop, Windows build under Wine", ["wine", bare_exe], wine)
        wineserver("-k", wine)
        if shutil.which("mpv") is not None:
            measure_mpv(x, name, subtitles)
        for label, path in (("Linux binary", linux), ("kestrova.exe", exe)):
            print("%s: %d bytes" % (label, os.path.getsize(path)))
    finally:
        x.close()
        server.terminate()
        server.wait()
        scratch.cleanup()


if __name__ == "__main__":
    main()
