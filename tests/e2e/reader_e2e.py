#!/usr/bin/python3
"""End-to-end tests of the kestrova binary on its own Xvfb server, with real key presses
(xdotool), real close requests (WM_DELETE_WINDOW) and screenshots checked pixel by pixel.

    reader_e2e.py --binary build/kestrova --screens DIR TEST...

Every wait is on a real condition (window mapped, pixels changed, process ended) with a bounded
timeout. Each screenshot that a test checks is written to DIR as TEST-STEP.png.
"""

import argparse
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

from Xlib import X, Xatom, display as xdisplay, protocol
from Xlib.error import XError

WIDTH, HEIGHT = 470, 70
BLACK, YELLOW, WHITE = (0, 0, 0), (252, 252, 0), (252, 252, 252)
TIMEOUT = 10.0
HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(condition, what, timeout=TIMEOUT, interval=0.005):
    """Polls `condition` until it returns something true; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


def joined_options(variable, options):
    given = os.environ.get(variable, "")
    return given + ":" + options if given else options


class Image:
    """A window's pixels as (r, g, b) rows."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def __eq__(self, other):
        return isinstance(other, Image) and self.rows == other.rows

    def pixel(self, x, y):
        return self.rows[y][x]

    def colours(self):
        return {p for row in self.rows for p in row}

    def box(self, colour, rows=None):
        """(left, top, right, bottom) of the pixels of `colour`, inclusive; None without any."""
        points = [(x, y) for y, row in enumerate(self.rows) if rows is None or y in rows
                  for x, p in enumerate(row) if p == colour]
        if not points:
            return None
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        return min(xs), min(ys), max(xs), max(ys)

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                       chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class Session:
    """One Xvfb server, the reader on it, and what the test does to them."""

    def __init__(self, args, name, screen=(1024, 768), window_manager=False):
        self.args, self.name, self.step = args, name, 0
        self.reader = self.window_manager = None
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        # Xvfb writes its display number once it accepts clients, and picks a free one itself.
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        check(number, "Xvfb did not start")
        self.display_name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display_name)
        self.env.pop("WAYLAND_DISPLAY", None)
        # In a sanitizer build: full stacks, so that the leaks that libraries keep can be told
        # from the reader's own by the suppressions file.
        self.env["ASAN_OPTIONS"] = joined_options("ASAN_OPTIONS", "fast_unwind_on_malloc=0")
        self.env["LSAN_OPTIONS"] = joined_options(
            "LSAN_OPTIONS", "suppressions=%s:print_suppressions=0" %
            os.path.join(HERE, "lsan.supp"))
        self.x = xdisplay.Display(self.display_name)
        self.root = self.x.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.window = None
        if window_manager:
            self.start_window_manager()

    def start_window_manager(self):
        self.window_manager = subprocess.Popen(["openbox"], env=self.env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
        # A window manager owns the screen's WM_S0 selection early in its start-up, before it
        # handles map requests; a window that asks to be mapped then may never be. So wait
        # until it frames a window of ours, asking again until it does.
        selection = self.x.intern_atom("WM_S0")
        wait_for(lambda: self.x.get_selection_owner(selection) != X.NONE,
                 "openbox to own the screen")
        probe = self.root.create_window(0, 0, 10, 10, 0, self.x.screen().root_depth)

        def framed():
            probe.map()
            self.x.sync()
            return probe.query_tree().parent != self.root
        wait_for(framed, "openbox to frame a window", interval=0.05)
        probe.destroy()
        self.x.sync()

    def close(self):
        if self.reader is not None:
            try:
                os.killpg(self.reader.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.reader.wait()
        if self.window_manager is not None:
            self.window_manager.kill()
            self.window_manager.wait()
        try:
            self.x.close()
        except Exception:  # the server is gone already
            pass
        self.xvfb.terminate()
        self.xvfb.wait()

    def start(self, *arguments, env=None):
        # A session of its own, so that cleaning up ends any process it forked too.
        self.reader = subprocess.Popen([self.args.binary, *arguments], env=env or self.env,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       start_new_session=True)
        return self.reader

    def wait_exit(self, timeout=TIMEOUT):
        try:
            out, err = self.reader.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the reader did not end within %g s" % timeout)
        return self.reader.returncode, err.decode(errors="replace")

    def reader_window(self):
        # Top-level, or one level down inside a window manager's frame.
        try:
            for child in self.root.query_tree().children:
                for window in [child] + list(child.query_tree().children):
                    if window.get_wm_name() == "Kestrova" and \
                            window.get_attributes().map_state == X.IsViewable:
                        return window
        except XError:  # a window went while the tree was read: read it again
            pass
        return None

    def wait_window(self):
        try:
            self.window = wait_for(self.reader_window, "the reader window to be mapped")
        except Failure as failure:
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                                  capture_output=True, text=True).stdout
            raise Failure("%s; reader %s; windows:\n%s" % (
                failure, "running" if self.reader.poll() is None else "ended", tree))
        return self.window

    def geometry(self):
        geometry = self.window.get_geometry()
        origin = self.window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, geometry.width, geometry.height

    def image(self):
        return self.grab(self.window, 0, 0)

    def screen_image(self):
        """What the screen shows where the window's client area lies."""
        x, y, _, _ = self.geometry()
        return self.grab(self.root, x, y)

    def grab(self, drawable, x, y):
        shot = drawable.get_image(x, y, WIDTH, HEIGHT, X.ZPixmap, 0xFFFFFFFF)
        data = shot.data
        rows = []
        for y in range(HEIGHT):
            line = data[y * WIDTH * 4:(y + 1) * WIDTH * 4]
            rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, len(line), 4)])
        return Image(WIDTH, HEIGHT, rows)

    def save(self, image, label):
        self.step += 1
        os.makedirs(self.args.screens, exist_ok=True)
        image.save_png(os.path.join(self.args.screens, "%s-%02d-%s.png" %
                                    (self.name, self.step, label)))
        return image

    def wait_image(self, condition, what, label, grab=None):
        """The first screenshot that satisfies `condition`, saved under `label`."""
        grab = grab or self.image

        def satisfied():
            image = grab()
            return image if condition(image) else None
        try:
            return self.save(wait_for(satisfied, what), label)
        except Failure:
            self.save(grab(), label + "-timeout")
            raise

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--clearmodifiers", *names], env=self.env, check=True)

    def request_close(self):
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=self.window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event, event_mask=0)
        self.x.flush()

    def windows_created(self):
        """Top-level windows created on the server so far."""
        created = []
        while self.x.pending_events():
            event = self.x.next_event()
            if event.type == X.CreateNotify:
                created.append(event.window)
        return created


def expect_clean_exit(s, cause):
    code, err = s.wait_exit()
    check(code == 0 and err == "", "after %s: exit code %d, stderr %r" % (cause, code, err))


def subtitle_file(directory, name, text):
    path = os.path.join(directory, name)
    with open(path, "w", newline="") as file:
        file.write(text)
    return path


def only_label(image):
    return image.colours() == {BLACK, YELLOW}


def label_box(image):
    return image.box(YELLOW)


# The tests. Each takes its Session and a scratch directory.

def test_window_geometry(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()
    check(s.window.get_wm_name() == "Kestrova", "caption %r" % s.window.get_wm_name())
    x, y, width, height = s.geometry()
    check((width, height) == (WIDTH, HEIGHT), "client size %dx%d" % (width, height))
    # No window manager, so no frame: the client is centred, (1024-470)/2 and (768-70)/2.
    check((x, y) == (277, 349), "position (%d, %d), expected (277, 349)" % (x, y))
    hints = s.window.get_wm_normal_hints()
    check(hints is not None and (hints.min_width, hints.min_height) == (WIDTH, HEIGHT) and
          (hints.max_width, hints.max_height) == (WIDTH, HEIGHT),
          "the window is not fixed at 470 x 70: %r" % (hints,))
    # The reader takes the focus once the window is shown, placed and raised.
    wait_for(lambda: s.x.get_input_focus().focus == s.window, "the keyboard focus on the window")
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


def test_centred_on_other_screen(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()
    x, y, _, _ = s.geometry()
    check((x, y) == ((800 - 470) // 2, (600 - 70) // 2), "position (%d, %d) on 800 x 600" % (x, y))
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


def test_initial_label(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()
    image = s.wait_image(only_label, "the yellow label alone", "label")
    left, top, right, bottom = label_box(image)
    # The label's cell ends 6 columns and 6 rows short of the edges; its 16-pixel cell starts
    # on row 48. The digits' ink lies inside the cell.
    check(right <= WIDTH - 7 and right >= WIDTH - 10, "label's right edge at column %d" % right)
    check(top >= 48 and bottom <= HEIGHT - 7, "label's rows %d to %d" % (top, bottom))
    check(left >= 350, "label starts at column %d, too far left" % left)
    # Covered and uncovered again, the window shows the same drawing without the program.
    cover = s.root.create_window(0, 0, 1024, 768, 0, s.x.screen().root_depth,
                                 background_pixel=s.x.screen().white_pixel)
    cover.map()
    s.x.sync()
    wait_for(lambda: s.screen_image().colours() == {(255, 255, 255)},
             "the cover to hide the window")
    cover.destroy()
    s.x.sync()
    s.wait_image(lambda i: i == image, "the label to be repainted after the cover went",
                 "uncovered", s.screen_image)
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


def test_seek_relations(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()
    start = s.wait_image(only_label, "the first label", "start")
    s.keys("asterisk")
    one_second = s.wait_image(lambda i: only_label(i) and i != start, "'*' to move", "second")
    s.keys("slash")
    s.wait_image(lambda i: i == start, "'/' to go back to the start", "back")
    s.keys(*["plus"] * 25)
    s.wait_image(lambda i: i == one_second, "25 x '+' to equal '*'", "plus25")
    s.keys("period")
    one_minute = s.wait_image(lambda i: only_label(i) and i != one_second, "'.' to move",
                              "minute")
    s.keys("alt+z")  # Alt+Z is ","
    s.wait_image(lambda i: i == one_second, "Alt+Z to go one minute back", "altz")
    s.keys("alt+c")  # Alt+C is "."
    s.wait_image(lambda i: i == one_minute, "Alt+C to go one minute on", "altc")
    s.keys("comma", "slash")
    s.wait_image(lambda i: i == start, "',' and '/' to come back to the start", "start-again")
    # "-" at 0 is refused whole: the next "+" shows one frame, not zero.
    s.keys("plus")
    one_frame = s.wait_image(lambda i: only_label(i) and i != start, "'+' to move", "frame")
    s.keys("minus")
    s.wait_image(lambda i: i == start, "'-' to go back to 0", "zero")
    s.keys("minus", "plus")
    s.wait_image(lambda i: i == one_frame, "'-' at 0 to be refused", "refused")
    # The keypad gives the same codes as the main keyboard: keypad "-" (keycode 82) and "*" (63).
    s.keys("82")
    s.wait_image(lambda i: i == start, "keypad '-' to step back", "keypad-minus")
    s.keys("63")
    s.wait_image(lambda i: i == one_second, "keypad '*' to step a second", "keypad-star")
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


def line_is_centred(image, rows, centre):
    box = image.box(WHITE, rows)
    return box is not None and abs((box[0] + box[2]) / 2 - centre) <= 3


def test_enter_shows_subtitles(s, scratch):
    path = subtitle_file(scratch, "scene.sub",
                         "{0}{25}Hello there|wonderful world\n{40}{100000}Only one line\n")
    s.start(path)
    s.wait_window()
    s.wait_image(only_label, "the first label", "label")
    s.keys("Return")
    two = s.wait_image(lambda i: i.colours() == {BLACK, WHITE} and
                       i.box(WHITE, range(32, 52)) is not None,
                       "the two-line subtitle in white", "two-lines")
    first, second = two.box(WHITE, range(0, 31)), two.box(WHITE, range(31, 70))
    # Cells of 20 pixels with tops at rows 10 and 32: the ink lies inside each cell.
    check(first is not None and first[1] >= 10 and first[3] < 30, "first line rows %r" % (first,))
    check(second[1] >= 32 and second[3] < 52, "second line rows %r" % (second,))
    check(line_is_centred(two, range(0, 31), 234) and line_is_centred(two, range(31, 70), 234),
          "lines not centred on column 234: %r, %r" % (first, second))
    # At frame 25 (one second) the entry is retired; at 40 the next one shows.
    s.wait_image(lambda i: i.colours() == {BLACK}, "the subtitle to be retired", "retired")
    one = s.wait_image(lambda i: WHITE in i.colours(), "the next subtitle", "one-line")
    check(one.box(WHITE, range(31, 70)) is None, "a one-line subtitle drew a second line")
    s.keys("Return")
    stopped = s.wait_image(only_label, "Enter to stop and show the label", "stopped")
    left, top, right, bottom = label_box(stopped)
    check(top >= 48 and right <= WIDTH - 7, "label after the stop at %r" % (label_box(stopped),))
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


def test_legacy_bytes_drawn_like_utf8(s, scratch):
    # "Crème brûlée" in UTF-8, cut in its last character, then in code page 1252 with a
    # trailing "\xc3", which the cut UTF-8 text drops and the legacy text draws as "Ã".
    path = os.path.join(scratch, "bytes.sub")
    with open(path, "wb") as file:
        file.write(b"{0}{12}Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9e\xc3\n"
                   b"{25}{37}Cr\xe8me br\xfbl\xe9e\n{50}{100000}Cr\xe8me br\xfbl\xe9e\xc3\n")
    s.env["LC_ALL"] = "fr_FR.UTF-8"
    s.start(path)
    s.wait_window()
    s.wait_image(only_label, "the first label", "label")
    s.keys("Return")
    utf8 = s.wait_image(lambda i: WHITE in i.colours(), "the UTF-8 subtitle", "utf8")
    s.wait_image(lambda i: i.colours() == {BLACK}, "the UTF-8 subtitle to go", "gap")
    legacy = s.wait_image(lambda i: WHITE in i.colours(), "the code page subtitle", "cp1252")
    check(legacy == utf8, "code page 1252 text drawn unlike the same UTF-8 text")
    s.wait_image(lambda i: i.colours() == {BLACK}, "the code page subtitle to go", "gap2")
    longer = s.wait_image(lambda i: WHITE in i.colours(), "the longer subtitle", "cp1252-more")
    check(longer.box(WHITE)[2] > legacy.box(WHITE)[2], "the legacy \\xc3 was not drawn")
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


def ink(image, colour):
    """The pixels of `colour` as a set of points relative to their bounding box."""
    left, top, _, _ = image.box(colour)
    return {(x - left, y - top) for y, row in enumerate(image.rows)
            for x, p in enumerate(row) if p == colour}


def test_label_face_for_subtitles_without_arial(s, scratch):
    # A system whose only face stands for "Courier New": "System" ends the filling, slot 4
    # stays empty and subtitles are drawn in the label's face and size.
    fonts = os.path.join(scratch, "fonts")
    os.makedirs(fonts)
    os.symlink("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
               os.path.join(fonts, "LiberationMono-Regular.ttf"))
    config = subtitle_file(scratch, "fonts.conf", (
        '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
        '<dir>%s</dir><cachedir>%s</cachedir></fontconfig>' % (fonts, scratch)))
    s.env["FONTCONFIG_FILE"] = config
    s.start(subtitle_file(scratch, "label.sub", "{0}{100000}000:00.00\n"))
    s.wait_window()
    label = s.wait_image(only_label, "the first label", "label")
    s.keys("Return")
    subtitle = s.wait_image(lambda i: i.colours() == {BLACK, WHITE}, "the subtitle", "subtitle")
    check(ink(subtitle, WHITE) == ink(label, YELLOW), "the subtitle is not in the label's face")
    left, top, right, bottom = subtitle.box(WHITE)
    check(top >= 10 and bottom < 26, "subtitle rows %d to %d, not in a 16-pixel cell at 10" %
          (top, bottom))
    check(abs((left + right) / 2 - 234) <= 3, "subtitle not centred: %d to %d" % (left, right))
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


def test_esc_while_running(s, scratch):
    path = subtitle_file(scratch, "long.sub", "{0}{100000}Still showing\n")
    s.start(path)
    s.wait_window()
    s.wait_image(only_label, "the first label", "label")
    s.keys("Return")
    s.wait_image(lambda i: i.colours() == {BLACK, WHITE}, "the subtitle", "running")
    s.keys("Escape")
    code, err = s.wait_exit()
    check(code == 0 and err == "", "Esc while running: exit code %d, stderr %r" % (code, err))
    check(s.reader_window() is None, "the window is still there")


def test_close_request(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()
    s.wait_image(only_label, "the first label", "label")
    s.request_close()
    code, err = s.wait_exit()
    check(code == 0 and err == "", "close request: exit code %d, stderr %r" % (code, err))


def test_close_request_while_running(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()
    s.wait_image(only_label, "the first label", "label")
    s.keys("Return")
    s.wait_image(lambda i: YELLOW not in i.colours(), "the clock to start", "running")
    s.request_close()
    code, err = s.wait_exit()
    check(code == 0 and err == "", "close request: exit code %d, stderr %r" % (code, err))


def test_alt_f4_is_no_close(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()
    start = s.wait_image(only_label, "the first label", "label")
    s.keys("alt+F4", "F1", "Up", "BackSpace", "Tab", "a", "space", "ctrl+a", "alt+F4", "plus")
    # Only the final "+" acts; had Alt+F4 ended the loop, nothing would change.
    s.wait_image(lambda i: only_label(i) and i != start, "'+' after Alt+F4", "after")
    check(s.reader.poll() is None, "the reader ended")
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


def test_malformed_file_opens_no_window(s, scratch):
    short = subtitle_file(scratch, "bad.sub", "{0}{25}fine\n{x}{50}malformed\n")
    # A bad line behind one of 96 MiB is found only once the window layer is well into starting:
    # ending then must wait for it, not run the exit handlers it registered under it.
    late = os.path.join(scratch, "late.sub")
    with open(late, "wb") as f:
        f.write(b"{0}{25}" + b"x" * (96 << 20) + b"\n{x}{50}malformed\n")
    for name, path in (("malformed file", short), ("malformed line late", late)):
        s.start(path)
        code, err = s.wait_exit()
        check(code == 0 and err == "", "%s: exit code %d, stderr %r" % (name, code, err))
        check(s.windows_created() == [], "%s: a window was created" % name)


def test_unusable_command_line_opens_no_window(s, scratch):
    os.mkdir(os.path.join(scratch, "folder.sub"))
    named = subtitle_file(scratch, "film.srt", "{0}{25}fine\n")
    cases = [("no file name", []),
             ("a name that is no subtitle file's", [named]),
             ("a missing file", [os.path.join(scratch, "missing.sub")]),
             ("a directory", [os.path.join(scratch, "folder.sub"), "25"])]
    for name, arguments in cases:
        s.start(*arguments)
        code, err = s.wait_exit()
        check(code == 0 and err == "", "%s: exit code %d, stderr %r" % (name, code, err))
        check(s.windows_created() == [], "%s: a window was created" % name)


def test_no_display(s, scratch):
    env = {k: v for k, v in s.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    s.start(os.path.join(EXAMPLES, "demo.sub"), env=env)
    code, err = s.wait_exit()
    check(code != 0, "no display: exit code 0")
    check(err.count("\n") == 1 and "display" in err, "stderr %r" % err)


def test_screen_too_small(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    code, err = s.wait_exit()
    check(code != 0, "screen too small: exit code 0")
    check(err.count("\n") == 1 and "smaller" in err, "stderr %r" % err)
    check(s.windows_created() == [], "a window was created")


def frame_extents(s):
    """(left, right, top, bottom) of the frame the window manager drew, once it has one."""
    atom = s.x.intern_atom("_NET_FRAME_EXTENTS")

    def extents():
        value = s.window.get_full_property(atom, Xatom.CARDINAL)
        return tuple(value.value) if value is not None else None
    return wait_for(extents, "the window manager's frame extents")


def test_framed_window_centred(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()

    def titled_frame():
        # The frame may be reported before the title bar is in it.
        extents = frame_extents(s)
        return extents if extents[2] > 0 else None

    left, right, top, bottom = wait_for(titled_frame, "a frame with a title bar")
    outer_width, outer_height = WIDTH + left + right, HEIGHT + top + bottom
    expected = ((1024 - outer_width) // 2 + left, (768 - outer_height) // 2 + top)
    # The window is placed once the frame is known: wait for that move, bounded.
    wait_for(lambda: s.geometry()[:2] == expected,
             "the framed window centred at %r, it is at %r" % (expected, s.geometry()[:2]))
    active = s.x.intern_atom("_NET_ACTIVE_WINDOW")

    def reader_active():
        # openbox sets the property only once it has activated a window.
        value = s.root.get_full_property(active, Xatom.WINDOW)
        return value is not None and value.value[0] == s.window.id

    wait_for(reader_active, "the reader window to be the active window")
    s.wait_image(only_label, "the first label", "label")
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


def test_frameless_when_frame_does_not_fit(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()
    expected = ((480 - WIDTH) // 2, (80 - HEIGHT) // 2)
    wait_for(lambda: s.geometry()[:2] == expected and frame_extents(s) == (0, 0, 0, 0),
             "the window without frame at %r, it is at %r with frame %r" %
             (expected, s.geometry()[:2], frame_extents(s)))
    s.wait_image(only_label, "the first label", "label")
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


def test_display_lost(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()
    s.wait_image(only_label, "the first label", "label")
    s.xvfb.terminate()
    s.xvfb.wait()
    code, err = s.wait_exit()
    # Xlib ends the program from the window thread; that must not abort on the thread left.
    check(code == 1, "display lost: exit code %d, stderr %r" % (code, err))
    check(err.count("\n") == 1, "stderr %r" % err)


def test_screen_just_fits(s, scratch):
    s.start(os.path.join(EXAMPLES, "demo.sub"))
    s.wait_window()
    check(s.geometry() == (0, 0, WIDTH, HEIGHT), "geometry %r" % (s.geometry(),))
    s.wait_image(only_label, "the first label", "label")
    s.keys("Escape")
    expect_clean_exit(s, "Esc")


TESTS = {
    "window_geometry": (test_window_geometry, (1024, 768)),
    "centred_on_other_screen": (test_centred_on_other_screen, (800, 600)),
    "initial_label": (test_initial_label, (1024, 768)),
    "seek_relations": (test_seek_relations, (1024, 768)),
    "enter_shows_subtitles": (test_enter_shows_subtitles, (1024, 768)),
    "legacy_bytes_drawn_like_utf8": (test_legacy_bytes_drawn_like_utf8, (1024, 768)),
    "label_face_for_subtitles_without_arial":
        (test_label_face_for_subtitles_without_arial, (1024, 768)),
    "esc_while_running": (test_esc_while_running, (1024, 768)),
    "close_request": (test_close_request, (1024, 768)),
    "close_request_while_running": (test_close_request_while_running, (1024, 768)),
    "alt_f4_is_no_close": (test_alt_f4_is_no_close, (1024, 768)),
    "malformed_file_opens_no_window": (test_malformed_file_opens_no_window, (1024, 768)),
    "unusable_command_line_opens_no_window":
        (test_unusable_command_line_opens_no_window, (1024, 768)),
    "no_display": (test_no_display, (1024, 768)),
    "screen_too_small": (test_screen_too_small, (400, 300)),
    "screen_just_fits": (test_screen_just_fits, (470, 70)),
    "display_lost": (test_display_lost, (1024, 768)),
    "framed_window_centred": (test_framed_window_centred, (1024, 768), True),
    "frameless_when_frame_does_not_fit": (test_frameless_when_frame_does_not_fit, (480, 80), True),
}


def run_tests(tests, default_screens):
    """Runs the named tests of `tests` (all when none is named), each on a Session of its own;
    the exit status for the command line."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--screens", default=os.path.join(tempfile.gettempdir(), default_screens))
    parser.add_argument("tests", nargs="*", default=sorted(tests))
    args = parser.parse_args()
    failed = 0
    for name in args.tests:
        test, screen, *window_manager = tests[name]
        session = Session(args, name, screen, *window_manager)
        began = time.monotonic()
        try:
            with tempfile.TemporaryDirectory() as scratch:
                test(session, scratch)
            print("PASS %s (%.1f s)" % (name, time.monotonic() - began))
        except Exception:
            failed += 1
            print("FAIL", name)
            traceback.print_exc()
        finally:
            session.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(run_tests(TESTS, "kestrova-e2e"))
