#!/usr/bin/env python3
"""Figures of kestrova.exe under Wine beside the Linux binary, on the same Xvfb: exec to window
mapped (median of five; under Wine with its wineserver already running, and from cold), CPU
over ten seconds stopped and running, peak resident memory of the reader's process, and the
size of each binary. No targets for Wine's own cost; the exe must do no more work than the
Linux build: no busy wait, asleep while stopped.

    bench/windows_figures.py [build/kestrova] [build-windows/kestrova.exe] [examples/demo.sub]

Uses a Wine prefix of its own under build-windows/ (made on the first run).
"""

import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display as xdisplay

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache left in the source tree
sys.path.insert(0, HERE)
from platform_figures import Reader, status_field  # noqa: E402
from kestrova_harness import DEMO, start_xvfb  # noqa: E402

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
    """CPU stopped and running and peak memory of one reader."""
    reader = start()
    time.sleep(0.5)  # let start-up finish before counting
    stopped, stopped_wake_ups = reader.usage(10)
    reader.key("Return")
    running, running_wake_ups = reader.usage(10)
    peak = int(status_field(reader.process.pid, "VmHWM")) / 1024
    code = reader.end()
    print("%s: CPU stopped %.2f %% of one core (%.1f wake-ups a second), running %.2f %% "
          "(%.1f a second); peak resident memory %.1f MB; exit code after Esc %d" %
          (name, stopped, stopped_wake_ups, running, running_wake_ups, peak, code))


def main():
    linux = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "kestrova")
    exe = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build-windows", "kestrova.exe")
    subtitles = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else DEMO)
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
        wineserver("-k", wine)
        for label, path in (("Linux binary", linux), ("kestrova.exe", exe)):
            print("%s: %d bytes" % (label, os.path.getsize(path)))
    finally:
        x.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
