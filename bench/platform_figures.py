#!/usr/bin/python3
"""Figures of the real reader under its own Xvfb: exec to window mapped (median of five), CPU
over ten seconds stopped and running, peak resident memory.

    bench/platform_figures.py [build/kestrova] [examples/demo.sub]

Targets: mapped within 100 ms, at most 2 % of one core in both states, under 20 MB.
"""

import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display as xdisplay

HERE = os.path.dirname(os.path.abspath(__file__))
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        return server, ":" + numbers.readline().strip()


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def status_field(pid, name):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(name + ":"):
                return line.split()[1]
    return None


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
                break
        x.screen().root.change_attributes(event_mask=0)

    def key(self, name):
        subprocess.run(["xdotool", "key", name], env=self.env, check=True)

    def cpu_percent(self, seconds):
        before, started = cpu_seconds(self.process.pid), time.monotonic()
        time.sleep(seconds)
        used = cpu_seconds(self.process.pid) - before
        return 100 * used / (time.monotonic() - started)

    def end(self):
        self.key("Escape")
        return self.process.wait(timeout=10)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "kestrova")
    subtitles = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "examples",
                                                                   "demo.sub")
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
        stopped = reader.cpu_percent(10)
        reader.key("Return")
        running = reader.cpu_percent(10)
        peak = int(status_field(reader.process.pid, "VmHWM")) / 1024
        threads = status_field(reader.process.pid, "Threads")
        print("CPU over 10 s, stopped: %.2f %% of one core (target: at most 2 %%)" % stopped)
        print("CPU over 10 s, running: %.2f %% of one core (target: at most 2 %%)" % running)
        print("peak resident memory: %.1f MB, %s threads (target: under 20 MB)" % (peak, threads))
        code = reader.end()
        print("exit code after Esc: %d" % code)
    finally:
        x.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
