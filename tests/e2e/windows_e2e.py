#!/usr/bin/env python3
"""End-to-end tests of kestrova.exe under Wine, each on an Xvfb server of its own, driven by the
same harness and, where the behaviour is the same, the same tests as the Linux binary.

    PYTHONPATH=tests/harness windows_e2e.py --binary build-windows/kestrova.exe TEST...

WINEPREFIX names the prefix (CTest gives the build folder's own). Each session ends with its
wineserver, so the next one starts Wine afresh on its own server: one wineserver keeps the
screen it first saw.

Without a window manager Wine leaves the frame to one: the X window named "Kestrova" is the
client area alone, placed where Windows put it. A captioned fixed frame is then 3 pixels wide
with a 19-pixel caption under Wine's default metrics, so the outer window is 476 x 95.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import reader_e2e  # noqa: E402  (the Linux tests, for those that hold alike)
from Xlib import X  # noqa: E402
from kestrova_harness import (BLACK, DEMO, HEIGHT, WHITE, WIDTH, YELLOW, Session,  # noqa: E402
                              TestTable, check, only_label, run_tests, shows_subtitle,
                              subtitle_file, wait_for)

# Left, top, right and bottom of the frame around the client area.
WINE_FRAME = (3, 22, 3, 3)
OUTER = (WIDTH + WINE_FRAME[0] + WINE_FRAME[2], HEIGHT + WINE_FRAME[1] + WINE_FRAME[3])


class WineSession(Session):
    command_prefix = ["wine"]
    env_additions = {"WINEDEBUG": "-all"}

    def program_arguments(self, arguments):
        # Host paths as Windows names them: drive Z: is the host's root.
        return ["Z:" + a.replace("/", "\\") if a.startswith("/") else a for a in arguments]

    def has_focus(self):
        return True  # without a window manager nothing gives Wine's windows the focus

    def wine(self, *arguments):
        subprocess.run(["wine", *arguments], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def end_wine(self):
        """Ends the reader if it still runs, then waits for the wineserver to end by itself, which
        saves the prefix's registry."""
        if self.reader is not None and self.reader.poll() is None:
            self.reader.kill()
            self.reader.wait()
        subprocess.run(["wineserver", "-w"], env=self.env)

    def close(self):
        # The session's wineserver, and with it every Wine process it serves.
        for option in ("-k", "-w"):
            subprocess.run(["wineserver", option], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        super().close()


TESTS = TestTable()

# Behaviour that the window layers share, tested as on Linux.
for name in ("initial_label", "seek_relations", "ctrl_changes_only_letters",
             "enter_shows_subtitles", "stop_keeps_the_moment_of_the_key", "esc_while_running",
             "close_request", "close_request_while_running", "alt_f4_is_no_close"):
    test, screen, window_manager, timeout = reader_e2e.TESTS.tests[name]
    TESTS.tests[name] = (test, screen, window_manager, timeout)


def centred_client(screen):
    """Where the client area lies when the outer window is centred on `screen`."""
    return ((screen[0] - OUTER[0]) // 2 + WINE_FRAME[0], (screen[1] - OUTER[1]) // 2 + WINE_FRAME[1])


def expect_centred(s, screen):
    s.start(DEMO)
    s.wait_window()
    check(s.window.get_wm_name() == "Kestrova", "caption %r" % s.window.get_wm_name())
    x, y, width, height = s.geometry()
    check((width, height) == (WIDTH, HEIGHT), "client size %dx%d" % (width, height))
    expected = centred_client(screen)
    check((x, y) == expected, "client at (%d, %d), expected %r" % (x, y, expected))
    s.wait_image(only_label, "the first label", "label")
    s.escape()


@TESTS.case()
def test_window_geometry(s, scratch):
    expect_centred(s, (1024, 768))  # the client at (277, 358)


def icon_images(s):
    """The window's icons as Wine hands them to X: {(width, height): ARGB pixels}."""
    value = s.window.get_full_property(s.x.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
    cardinals = list(value.value) if value is not None else []
    images = {}
    while len(cardinals) >= 2:
        width, height = cardinals[0], cardinals[1]
        images[(width, height)] = cardinals[2:2 + width * height]
        cardinals = cardinals[2 + width * height:]
    return images


@TESTS.case()
def test_window_shows_the_programs_icon(s, scratch):
    # The drawing's yellow label (#ffd23f) is in the icon at every size Wine passes on; the
    # default application icon has no such colour.
    s.start(DEMO)
    s.wait_window()
    wait_for(lambda: (16, 16) in icon_images(s) and (32, 32) in icon_images(s),
             "Wine to give the window its small and large icons")
    for size, pixels in icon_images(s).items():
        check(0xFFFFD23F in pixels, "the %dx%d icon is not the program's" % size)
    s.escape()


@TESTS.case(screen=(800, 600))
def test_centred_on_other_screen(s, scratch):
    expect_centred(s, (800, 600))


@TESTS.case(screen=(480, 80))
def test_frameless_when_frame_does_not_fit(s, scratch):
    s.start(DEMO)
    s.wait_window()
    check(s.geometry() == (5, 5, WIDTH, HEIGHT), "geometry %r" % (s.geometry(),))
    s.wait_image(only_label, "the first label", "label")
    s.escape()


@TESTS.case(screen=(400, 300))
def test_screen_too_small(s, scratch):
    s.start(DEMO)
    code, err = s.wait_exit(timeout=20)
    check(code == 1, "screen too small: exit code %d" % code)
    check(err == "kestrova: cannot open the window: the screen (400 x 300) is smaller than "
          "the window (470 x 70)\n", "stderr %r" % err)
    check(not reader_windows_created(s), "a window was created")


def reader_windows_created(s):
    """Windows of the reader's client size created on the server so far."""
    return [w for w in s.windows_created() if reader_sized(w)]


def reader_sized(window):
    try:
        geometry = window.get_geometry()
    except Exception:  # gone again: Wine destroys what it made when the process ends
        return False
    return (geometry.width, geometry.height) == (WIDTH, HEIGHT)


def expect_no_window(s, cases):
    """Each of `cases`, (name, arguments), ends with exit code 0 without opening a window."""
    for name, arguments in cases:
        s.start(*arguments)
        s.expect_clean_exit(name, timeout=20)
        check(not reader_windows_created(s) and s.reader_window() is None,
              "%s: a window was opened" % name)


@TESTS.case()
def test_malformed_file_opens_no_window(s, scratch):
    bad = subtitle_file(scratch, "bad.sub", "{0}{25}fine\n{x}{50}malformed\n")
    expect_no_window(s, [("malformed file", [bad])])


@TESTS.case()
def test_unusable_names_open_no_window(s, scratch):
    os.mkdir(os.path.join(scratch, "folder.sub"))
    expect_no_window(s, [("a directory", [os.path.join(scratch, "folder.sub")]),
                         ("a device", ["nul.sub"]),
                         ("a missing file", [os.path.join(scratch, "missing.sub")])])


@TESTS.case()
def test_name_with_spaces(s, scratch):
    # Windows hands over one string; the reader splits it, keeping the quoted name whole.
    path = subtitle_file(scratch, "film name.sub", "{0}{100000}Quoted\n")
    s.start_running(path, "25", shown=lambda i: i.colours() == {BLACK, WHITE})
    s.escape()


@TESTS.case()
def test_names_in_any_script_under_an_english_locale(s, scratch):
    # Code page 1252 has neither Czech nor Japanese letters: the names reach the file calls
    # whole only as UTF-16. The 255-byte cut counts UTF-8 bytes, as on Linux: a name of fewer
    # than 255 characters but more bytes is cut and opens nothing.
    s.env["LC_ALL"] = "C.UTF-8"  # en-US, and UTF-8 names on the Unix side
    for folder, name in (("Příliš žluťoučký kůň", "úpěl.sub"), ("映画", "字幕.sub")):
        os.mkdir(os.path.join(scratch, folder))
        path = subtitle_file(os.path.join(scratch, folder), name, "{0}{100000}Named\n")
        s.start_running(path, "25", shown=lambda i: i.colours() == {BLACK, WHITE})
        s.escape()
    long_folder = os.path.join(scratch, "ž" * 70)
    os.mkdir(long_folder)
    long_name = subtitle_file(long_folder, "ž" * 60 + ".sub", "{0}{100000}Cut\n")
    expect_no_window(s, [("a name over 255 bytes", [long_name])])


@TESTS.case()
def test_faces_of_the_system(s, scratch):
    # With the six faces present the label is Courier New at 16 pixels and subtitles Arial
    # bold at 20: the same digits come out larger and in other shapes.
    label = s.start_at_label(subtitle_file(scratch, "label.sub", "{0}{100000}000:00.00\n"))
    s.keys("Return")
    subtitle = s.wait_image(shows_subtitle, "the subtitle", "subtitle")
    check(reader_e2e.ink(subtitle, WHITE) != reader_e2e.ink(label, YELLOW),
          "the subtitle is in the label's face")
    left, top, right, bottom = subtitle.box(WHITE)
    label_left, label_top, label_right, label_bottom = label.box(YELLOW)
    check(top >= 10 and bottom < 30, "subtitle rows %d to %d, not in a 20-pixel cell at 10" %
          (top, bottom))
    check(bottom - top > label_bottom - label_top and right - left > label_right - label_left,
          "the subtitle digits are no larger than the label's")
    s.escape()


REPLACEMENTS = r"HKCU\Software\Wine\Fonts\Replacements"


@TESTS.case()
def test_label_face_for_subtitles_without_times_new_roman(s, scratch):
    # "Times New Roman" missing ends the filling before "Arial": slot 4 stays empty and
    # subtitles are drawn in the label's face and size. The face is taken out of the prefix for
    # this test only.
    s.wine("reg", "delete", REPLACEMENTS, "/v", "Times New Roman", "/f")
    try:
        label = s.start_at_label(subtitle_file(scratch, "label.sub", "{0}{100000}000:00.00\n"))
        s.keys("Return")
        subtitle = s.wait_image(shows_subtitle, "the subtitle", "subtitle")
        check(reader_e2e.ink(subtitle, WHITE) == reader_e2e.ink(label, YELLOW),
              "the subtitle is not in the label's face")
        left, top, right, bottom = subtitle.box(WHITE)
        check(top >= 10 and bottom < 26, "subtitle rows %d to %d, not in a 16-pixel cell at 10" %
              (top, bottom))
        check(abs((left + right) / 2 - 234) <= 3, "subtitle not centred: %d to %d" % (left, right))
        s.escape()
    finally:
        s.wine("reg", "add", REPLACEMENTS, "/v", "Times New Roman", "/d", "Liberation Serif", "/f")
        s.end_wine()


@TESTS.case()
def test_cp1250_drawn_like_utf8_under_czech_locale(s, scratch):
    # A Czech system's ANSI code page is 1250.
    reader_e2e.expect_legacy_drawn_like_utf8(s, scratch, "Příliš žluťoučký kůň", "cp1250",
                                             "cs_CZ.UTF-8")


if __name__ == "__main__":
    sys.exit(run_tests(TESTS, "kestrova-windows-e2e", session_factory=WineSession))
