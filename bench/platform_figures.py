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
import statistics
import subprocess
import sys
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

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


class Reader:
    def __init__(self, binary, subtitles, name, x):
        self.env = dict(os.environ, DISPLAY=name)
        x.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        x.sync()
        started = time.monotonic()
        self.process = subprocess.Popen([binary, subtitles], env=self.env)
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
        """Percent of one core and wake-ups a second over `seconds`."""
        pid = self.process.pid
        cpu, woken, started = cpu_seconds(pid), wake_ups(pid), time.monotonic()
        time.sleep(seconds)
        took = time.monotonic() - started
        return 100 * (cpu_seconds(pid) - cpu) / took, (wake_ups(pid) - woken) / took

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
        stopped, stopped_wake_ups = reader.usage(10)
        latencies, missed, grab_ms = key_latencies(x, reader.window)
        reader.key("Return")
        running, running_wake_ups = reader.usage(10)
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
