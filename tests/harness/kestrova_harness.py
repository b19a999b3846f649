"""The harness that drives the reader's real window on an Xvfb server of its own: the server, the
reader on it, screenshots checked pixel by pixel, real key presses (xdotool), real close requests
(WM_DELETE_WINDOW), and the runner behind the end-to-end and fault test scripts.

A test script builds a table of its tests and hands it to the runner:

    TESTS = TestTable()

    @TESTS.case(screen=(800, 600))
    def test_centred(s, scratch):
        s.start_at_label(DEMO)
        s.escape()

    sys.exit(run_tests(TESTS, "kestrova-e2e"))

Each test gets its Session and a scratch directory. The script then takes
`--binary FILE [--screens DIR] TEST...` to run tests, or `--list` to print one line per test,
"NAME TIMEOUT_SECONDS", which is what CTest registers. Every wait is on a real condition (window
mapped, pixels changed, process ended) with a bounded timeout; each screenshot a test checks is
written to DIR as TEST-STEP-LABEL.png. The scripts import this module from PYTHONPATH, which
CTest sets to this folder.

Another kind of reader on the same kind of server. A Session says how the reader is started
and where its client area lies inside the window it finds, so the Windows build under Wine is
driven by the same tests with a Session configured (or subclassed) for it. The first three
hooks are class attributes that a subclass overrides, or keywords of the constructor; the last
two are methods a subclass overrides:

- `command_prefix`: put before the binary, e.g. ["wine"]; `start(..., under=[...])` adds a tool
  before that in turn (valgrind).
- `env_additions`: merged into the reader's environment, e.g. {"WINEDEBUG": "-all"}.
- `client_inset`: (left, top, right, bottom) of the window named "Kestrova" outside the client
  area. (0, 0, 0, 0) for the native reader, whose found window is its client, and for Wine 8
  without a window manager too: it leaves a captioned window's frame to one and maps the client
  area alone, where Windows placed it. `geometry()`, `image()`, `screen_image()` and
  `outer_size()` all work on the client area through it.
- `program_arguments(arguments)`: the reader's arguments as the binary gets them; a subclass
  can turn host paths into the paths its reader understands (`winepath -w`).
- `has_focus()`: whether the keyboard focus is on the reader.

Pass the class, or a factory taking (args, name, screen, window_manager) such as
`functools.partial(Session, command_prefix=["wine"])`, as `run_tests(..., session_factory=...)`.
"""

import argparse
import os
import signal
import struct
import subprocess
import tempfile
import time
import traceback
import zlib

from Xlib import X, XK, display as xdisplay, protocol
from Xlib.error import XError
from Xlib.ext import xtest

WIDTH, HEIGHT = 470, 70
BLACK, YELLOW, WHITE = (0, 0, 0), (252, 252, 0), (252, 252, 252)
# A subtitle's second line: its 20-pixel cell starts on row 32.
SECOND_LINE = range(32, 52)
TIMEOUT = 10.0
HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
DEMO = os.path.join(EXAMPLES, "demo.sub")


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


def start_xvfb(screen=(1024, 768)):
    """An Xvfb server on a display it picks itself; returns the process and the display name
    once it accepts clients."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % screen,
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    # Xvfb writes its display number once it accepts clients.
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    check(number, "Xvfb did not start")
    return server, ":" + number


def subtitle_file(directory, name, text):
    path = os.path.join(directory, name)
    with open(path, "w", newline="") as file:
        file.write(text)
    return path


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


def only_label(image):
    return image.colours() == {BLACK, YELLOW}


def label_box(image):
    return image.box(YELLOW)


def shows_subtitle(image):
    return image.colours() == {BLACK, WHITE}


def shows_two_lines(image):
    return shows_subtitle(image) and image.box(WHITE, SECOND_LINE) is not None


class Session:
    """One Xvfb server, the reader on it, and what the test does to them."""

    command_prefix = ()
    env_additions = {}
    client_inset = (0, 0, 0, 0)

    def __init__(self, args, name, screen=(1024, 768), window_manager=False, *,
                 command_prefix=None, env_additions=None, client_inset=None):
        self.args, self.name, self.step = args, name, 0
        self.command_prefix = self.command_prefix if command_prefix is None else command_prefix
        self.env_additions = self.env_additions if env_additions is None else env_additions
        self.client_inset = self.client_inset if client_inset is None else client_inset
        self.reader = self.window_manager = self.window = None
        self.xvfb, self.display_name = start_xvfb(screen)
        try:
            self.env = dict(os.environ, DISPLAY=self.display_name, **self.env_additions)
            self.env.pop("WAYLAND_DISPLAY", None)
            # In a sanitizer build: full stacks, so that the leaks that libraries keep can be
            # told from the reader's own by the suppressions file.
            self.env["ASAN_OPTIONS"] = joined_options("ASAN_OPTIONS", "fast_unwind_on_malloc=0")
            self.env["LSAN_OPTIONS"] = joined_options(
                "LSAN_OPTIONS", "suppressions=%s:print_suppressions=0" %
                os.path.join(HERE, "lsan.supp"))
            self.x = xdisplay.Display(self.display_name)
            self.root = self.x.screen().root
            self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
            if window_manager:
                self.start_window_manager()
        except BaseException:
            self.close()
            raise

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
        except Exception:  # the server is gone already, or was never reached
            pass
        self.xvfb.terminate()
        self.xvfb.wait()

    # Starting and ending

    def program_arguments(self, arguments):
        return list(arguments)

    def start(self, *arguments, env=None, under=()):
        """Starts the reader with `arguments`, under the tool `under` (a command) if given."""
        command = [*under, *self.command_prefix, self.args.binary,
                   *self.program_arguments(arguments)]
        # A session of its own, so that cleaning up ends any process it forked too.
        self.reader = subprocess.Popen(command, env=env or self.env, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, start_new_session=True)
        return self.reader

    def start_at_label(self, *arguments, env=None, expected=None, label="label"):
        """Starts the reader, waits for its window and then for the first label (for the
        picture `expected` when given); returns that picture."""
        self.start(*arguments, env=env)
        self.wait_window()
        if expected is None:
            return self.wait_image(only_label, "the first label", label)
        return self.wait_image(lambda i: i == expected, "the first label", label)

    def start_running(self, *arguments, env=None, shown=shows_two_lines, what="the subtitle"):
        """Starts the reader at its label, starts the clock with Enter and waits for a picture
        that `shown` accepts; returns that picture."""
        self.start_at_label(*arguments, env=env)
        self.keys("Return")
        return self.wait_image(shown, what, "running")

    def wait_exit(self, timeout=TIMEOUT):
        try:
            out, err = self.reader.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the reader did not end within %g s" % timeout)
        return self.reader.returncode, err.decode(errors="replace")

    def expect_clean_exit(self, cause, timeout=TIMEOUT):
        """The reader ends with exit code 0 and nothing on stderr."""
        code, err = self.wait_exit(timeout)
        check(code == 0 and err == "", "after %s: exit code %d, stderr %r" % (cause, code, err))

    def escape(self):
        """Esc ends the reader cleanly."""
        self.keys("Escape")
        self.expect_clean_exit("Esc")

    def alive(self):
        check(self.reader.poll() is None, "the reader ended, exit code %s" %
              self.reader.returncode)

    # The window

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

    def wait_window(self, timeout=TIMEOUT):
        try:
            self.window = wait_for(self.reader_window, "the reader window to be mapped", timeout)
        except Failure as failure:
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                                  capture_output=True, text=True).stdout
            raise Failure("%s; reader %s; windows:\n%s" % (
                failure, "running" if self.reader.poll() is None else "ended", tree))
        return self.window

    @property
    def client_origin(self):
        """Where the client area starts inside the found window."""
        return self.client_inset[:2]

    def outer_size(self, width=WIDTH, height=HEIGHT):
        """The size of the found window around a client area of `width` x `height`."""
        left, top, right, bottom = self.client_inset
        return width + left + right, height + top + bottom

    def geometry(self):
        """(x, y, width, height) of the client area on the screen."""
        geometry = self.window.get_geometry()
        origin = self.window.translate_coords(self.root, 0, 0)
        left, top, right, bottom = self.client_inset
        return (left - origin.x, top - origin.y,
                geometry.width - left - right, geometry.height - top - bottom)

    def has_focus(self):
        return self.x.get_input_focus().focus == self.window

    def image(self):
        """What the reader drew in its client area."""
        return self.grab(self.window, *self.client_origin)

    def screen_image(self):
        """What the screen shows where the window's client area lies."""
        x, y, _, _ = self.geometry()
        return self.grab(self.root, x, y)

    def grab(self, drawable, x, y):
        data = drawable.get_image(x, y, WIDTH, HEIGHT, X.ZPixmap, 0xFFFFFFFF).data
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

    def wait_image(self, condition, what, label, grab=None, timeout=TIMEOUT):
        """The first screenshot that satisfies `condition`, saved under `label`."""
        grab = grab or self.image

        def satisfied():
            image = grab()
            return image if condition(image) else None
        try:
            return self.save(wait_for(satisfied, what, timeout), label)
        except Failure:
            self.save(grab(), label + "-timeout")
            raise

    # What the test does to the reader

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--clearmodifiers", *names], env=self.env, check=True)

    def press(self, name):
        """Presses and releases the key `name` through the server's test extension, without
        starting a process, and returns the moment the server has the press: for keys whose
        moment counts."""
        keycode = self.x.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.x, X.KeyPress, keycode)
        self.x.sync()
        pressed = time.monotonic()
        xtest.fake_input(self.x, X.KeyRelease, keycode)
        self.x.sync()
        return pressed

    def labels_up_to(self, last):
        """The stopped labels of positions 0 to `last`, reached one "+" at a time from the
        fresh label on screen."""
        labels = [self.image()]
        for position in range(1, last + 1):
            labels.append(self.changed_by("plus", labels[-1], "ref-%d" % position))
        return labels

    def changed_by(self, key, previous, label):
        """Sends `key`, which must change the picture, and returns the picture it leads to."""
        self.keys(key)
        return self.wait_image(lambda i: i != previous, "%s to change the window" % key, label)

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


class TestTable:
    """The tests of a script in the order they are defined, each with the screen it runs on,
    whether openbox manages it, and the time CTest gives it."""

    def __init__(self):
        self.tests = {}

    def case(self, screen=(1024, 768), window_manager=False, timeout=60):
        def register(test):
            name = test.__name__.removeprefix("test_")
            self.tests[name] = (test, screen, window_manager, timeout)
            return test
        return register


def run_tests(table, default_screens, session_factory=Session):
    """Runs the named tests of `table` (all when none is named), each on a Session of its own,
    or lists them; the exit status for the command line."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true", help="print NAME TIMEOUT per test")
    parser.add_argument("--binary")
    parser.add_argument("--screens", default=os.path.join(tempfile.gettempdir(), default_screens))
    parser.add_argument("tests", nargs="*")
    args = parser.parse_args()
    if args.list:
        for name, (_, _, _, timeout) in table.tests.items():
            print(name, timeout)
        return 0
    if args.binary is None:
        parser.error("--binary is required to run tests")
    unknown = set(args.tests) - set(table.tests)
    if unknown:
        parser.error("no such test: " + ", ".join(sorted(unknown)))
    failed = 0
    for name in args.tests or list(table.tests):
        test, screen, window_manager, _ = table.tests[name]
        began = time.monotonic()
        try:
            session = session_factory(args, name, screen, window_manager)
            try:
                with tempfile.TemporaryDirectory() as scratch:
                    test(session, scratch)
            finally:
                session.close()
            print("PASS %s (%.1f s)" % (name, time.monotonic() - began))
        except Exception:
            failed += 1
            print("FAIL", name)
            traceback.print_exc()
    return 1 if failed else 0
