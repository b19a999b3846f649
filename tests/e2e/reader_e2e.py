#!/usr/bin/env python3
"""End-to-end tests of the kestrova binary on its own Xvfb server, with real key presses
(xdotool), real close requests (WM_DELETE_WINDOW) and screenshots checked pixel by pixel.

    PYTHONPATH=tests/harness reader_e2e.py --binary build/kestrova [--screens DIR] TEST...
    PYTHONPATH=tests/harness reader_e2e.py --list

The harness (tests/harness/kestrova_harness.py) starts the server and the reader, grabs the
screenshots, sends the keys and runs the tests; each screenshot a test checks goes to DIR.
"""

import os
import sys
import time

from Xlib import Xatom

from kestrova_harness import (BLACK, DEMO, HEIGHT, WHITE, WIDTH, YELLOW, TestTable, check,
                              label_box, only_label, run_tests, shows_subtitle, subtitle_file,
                              wait_for)

TESTS = TestTable()


@TESTS.case()
def test_window_geometry(s, scratch):
    s.start(DEMO)
    s.wait_window()
    check(s.window.get_wm_name() == "Kestrova", "caption %r" % s.window.get_wm_name())
    x, y, width, height = s.geometry()
    check((width, height) == (WIDTH, HEIGHT), "client size %dx%d" % (width, height))
    # No window manager, so no frame: the client is centred, (1024-470)/2 and (768-70)/2.
    check((x, y) == (277, 349), "position (%d, %d), expected (277, 349)" % (x, y))
    hints = s.window.get_wm_normal_hints()
    fixed = s.outer_size()
    check(hints is not None and (hints.min_width, hints.min_height) == fixed and
          (hints.max_width, hints.max_height) == fixed,
          "the window is not fixed at %d x %d: %r" % (*fixed, hints))
    # The reader takes the focus once the window is shown, placed and raised.
    wait_for(s.has_focus, "the keyboard focus on the window")
    s.escape()


@TESTS.case(screen=(800, 600))
def test_centred_on_other_screen(s, scratch):
    s.start(DEMO)
    s.wait_window()
    x, y, _, _ = s.geometry()
    check((x, y) == ((800 - 470) // 2, (600 - 70) // 2), "position (%d, %d) on 800 x 600" % (x, y))
    s.escape()


@TESTS.case()
def test_initial_label(s, scratch):
    image = s.start_at_label(DEMO)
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
    s.escape()


@TESTS.case()
def test_seek_relations(s, scratch):
    start = s.start_at_label(DEMO, label="start")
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
    s.escape()


@TESTS.case()
def test_ctrl_changes_only_letters(s, scratch):
    # Ctrl with "+" or "/" gives the character itself, Ctrl with "[" no Esc, on both layers.
    start = s.start_at_label(DEMO, label="start")
    s.keys("ctrl+plus")
    one_frame = s.wait_image(lambda i: only_label(i) and i != start, "Ctrl+'+' to step", "plus")
    s.keys("ctrl+minus")
    s.wait_image(lambda i: i == start, "Ctrl+'-' to step back", "minus")
    s.keys("ctrl+bracketleft", "ctrl+a", "plus")
    s.wait_image(lambda i: i == one_frame, "Ctrl+'[' and Ctrl+A to do nothing", "nothing")
    s.escape()


def line_is_centred(image, rows, centre):
    box = image.box(WHITE, rows)
    return box is not None and abs((box[0] + box[2]) / 2 - centre) <= 3


@TESTS.case()
def test_enter_shows_subtitles(s, scratch):
    path = subtitle_file(scratch, "scene.sub",
                         "{0}{25}Hello there|wonderful world\n{40}{100000}Only one line\n")
    two = s.start_running(path, what="the two-line subtitle in white")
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
    s.escape()


# Frames at 25 a second, and a stop 0.7 s after the start.
RATE = 25
RUN_BEFORE_STOP = 0.7
LATER_FRAME = 55


@TESTS.case()
def test_stop_keeps_the_moment_of_the_key(s, scratch):
    path = subtitle_file(scratch, "moment.sub", "{%d}{%d}Later\n" % (LATER_FRAME, LATER_FRAME + 50))
    s.start_at_label(path, label="fresh")
    labels = s.labels_up_to(int(RUN_BEFORE_STOP * RATE) + 2)
    s.escape()

    s.start_at_label(path, expected=labels[0])
    started = s.press("Return")
    time.sleep(max(0.0, started + RUN_BEFORE_STOP - time.monotonic()))
    stopped_at = s.press("Return")
    stopped = s.wait_image(only_label, "Enter to stop the clock", "stopped")
    ran = int((stopped_at - started) * RATE)
    check(stopped in labels[ran - 1:ran + 2],
          "stopped after %.3f s (frame %d), the label shows %s" %
          (stopped_at - started, ran, "frame %d" % labels.index(stopped)
           if stopped in labels else "none of the frames 0 to %d" % (len(labels) - 1)))
    position = labels.index(stopped)

    # Started again, the clock goes on from the stopped position: no time is lost over the stop.
    restarted = s.press("Return")
    due = restarted + (LATER_FRAME - position) / RATE
    moments = []

    def shown(image):
        moments.append(time.monotonic())  # just after the grab
        return shows_subtitle(image)
    s.wait_image(shown, "the later subtitle", "later", timeout=5.0)
    seen = moments[-1]
    print("stopped after %.3f s at frame %d; the subtitle showed %+.3f s from its due moment" %
          (stopped_at - started, position, seen - due))
    check(abs(seen - due) <= 1 / RATE,
          "the subtitle at frame %d, due %.3f s after the restart from frame %d, showed after "
          "%.3f s" % (LATER_FRAME, due - restarted, position, seen - restarted))
    s.escape()


@TESTS.case()
def test_descenders_inside_their_cells(s, scratch):
    # Descenders and bars reach lowest; capitals and accents highest. Each line's ink must lie
    # in its 20-pixel cell: rows 10 to 29 and 32 to 51.
    path = subtitle_file(scratch, "low.sub", "{0}{100000}\u00c9gjpqy_||\u00c5gjpqy_|\n")
    two = s.start_running(path, what="the descender lines")
    first, second = two.box(WHITE, range(0, 31)), two.box(WHITE, range(31, 70))
    check(first[1] >= 10 and first[3] == 29, "first line on rows %d to %d, cell 10 to 29" %
          (first[1], first[3]))
    check(second[1] >= 32 and second[3] == 51, "second line on rows %d to %d, cell 32 to 51" %
          (second[1], second[3]))
    s.escape()


def expect_legacy_drawn_like_utf8(s, scratch, words, code_page, locale):
    """`words` in UTF-8 cut in its last character, then in `code_page` under `locale`, then in it
    with a trailing "\\xc3", which the cut UTF-8 text drops and the code page draws."""
    path = os.path.join(scratch, "bytes.sub")
    with open(path, "wb") as file:
        file.write(b"{0}{12}" + words.encode() + b"\xc3\n{25}{37}" + words.encode(code_page) +
                   b"\n{50}{100000}" + words.encode(code_page) + b"\xc3\n")
    s.env["LC_ALL"] = locale
    utf8 = s.start_running(path, shown=lambda i: WHITE in i.colours(), what="the UTF-8 subtitle")
    s.wait_image(lambda i: i.colours() == {BLACK}, "the UTF-8 subtitle to go", "gap")
    legacy = s.wait_image(lambda i: WHITE in i.colours(), "the code page subtitle", code_page)
    check(legacy == utf8, "%s text drawn unlike the same UTF-8 text" % code_page)
    s.wait_image(lambda i: i.colours() == {BLACK}, "the code page subtitle to go", "gap2")
    longer = s.wait_image(lambda i: WHITE in i.colours(), "the longer subtitle", code_page + "-more")
    check(longer.box(WHITE)[2] > legacy.box(WHITE)[2], "the legacy \\xc3 was not drawn")
    s.escape()


@TESTS.case()
def test_legacy_bytes_drawn_like_utf8(s, scratch):
    expect_legacy_drawn_like_utf8(s, scratch, "Crème brûlée", "cp1252", "fr_FR.UTF-8")


def ink(image, colour):
    """The pixels of `colour` as a set of points relative to their bounding box."""
    left, top, _, _ = image.box(colour)
    return {(x - left, y - top) for y, row in enumerate(image.rows)
            for x, p in enumerate(row) if p == colour}


@TESTS.case()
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
    label = s.start_at_label(subtitle_file(scratch, "label.sub", "{0}{100000}000:00.00\n"))
    s.keys("Return")
    subtitle = s.wait_image(shows_subtitle, "the subtitle", "subtitle")
    check(ink(subtitle, WHITE) == ink(label, YELLOW), "the subtitle is not in the label's face")
    left, top, right, bottom = subtitle.box(WHITE)
    check(top >= 10 and bottom < 26, "subtitle rows %d to %d, not in a 16-pixel cell at 10" %
          (top, bottom))
    check(abs((left + right) / 2 - 234) <= 3, "subtitle not centred: %d to %d" % (left, right))
    s.escape()


@TESTS.case()
def test_esc_while_running(s, scratch):
    s.start_running(subtitle_file(scratch, "long.sub", "{0}{100000}Still showing\n"),
                    shown=shows_subtitle)
    s.escape()
    check(s.reader_window() is None, "the window is still there")


@TESTS.case()
def test_close_request(s, scratch):
    s.start_at_label(DEMO)
    s.request_close()
    s.expect_clean_exit("the close request")


@TESTS.case()
def test_close_request_while_running(s, scratch):
    s.start_running(DEMO, shown=lambda i: YELLOW not in i.colours(), what="the clock to start")
    s.request_close()
    s.expect_clean_exit("the close request")


@TESTS.case()
def test_alt_f4_is_no_close(s, scratch):
    start = s.start_at_label(DEMO)
    s.keys("alt+F4", "F1", "Up", "BackSpace", "Tab", "a", "space", "ctrl+a", "alt+F4", "plus")
    # Only the final "+" acts; had Alt+F4 ended the loop, nothing would change.
    s.wait_image(lambda i: only_label(i) and i != start, "'+' after Alt+F4", "after")
    s.alive()
    s.escape()


def expect_no_window(s, cases):
    """Each of `cases`, (name, arguments), ends cleanly without creating a window."""
    for name, arguments in cases:
        s.start(*arguments)
        s.expect_clean_exit(name)
        check(s.windows_created() == [], "%s: a window was created" % name)


@TESTS.case()
def test_malformed_file_opens_no_window(s, scratch):
    short = subtitle_file(scratch, "bad.sub", "{0}{25}fine\n{x}{50}malformed\n")
    # A bad line behind one of 96 MiB is found only once the window layer is well into starting:
    # ending then must wait for it, not run the exit handlers it registered under it.
    late = os.path.join(scratch, "late.sub")
    with open(late, "wb") as f:
        f.write(b"{0}{25}" + b"x" * (96 << 20) + b"\n{x}{50}malformed\n")
    expect_no_window(s, [("malformed file", [short]), ("malformed line late", [late])])


@TESTS.case()
def test_unusable_command_line_opens_no_window(s, scratch):
    os.mkdir(os.path.join(scratch, "folder.sub"))
    named = subtitle_file(scratch, "film.srt", "{0}{25}fine\n")
    expect_no_window(s, [("no file name", []),
                         ("a name that is no subtitle file's", [named]),
                         ("a missing file", [os.path.join(scratch, "missing.sub")]),
                         ("a directory", [os.path.join(scratch, "folder.sub"), "25"])])


@TESTS.case()
def test_no_display(s, scratch):
    env = {k: v for k, v in s.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    s.start(DEMO, env=env)
    code, err = s.wait_exit()
    check(code != 0, "no display: exit code 0")
    check(err.count("\n") == 1 and "display" in err, "stderr %r" % err)


@TESTS.case()
def test_unreachable_display_named_escaped(s, scratch):
    env = dict(s.env, DISPLAY=":7\x1b]0;owned\x07\u202e1")
    s.start(DEMO, env=env)
    code, err = s.wait_exit()
    check(code == 1, "unreachable display: exit code %d" % code)
    check(err.count("\n") == 1 and "\\x1b]0;owned\\x07\\xe2\\x80\\xae1" in err, "stderr %r" % err)
    check("\x1b" not in err and "\u202e" not in err, "stderr %r" % err)


@TESTS.case(screen=(400, 300))
def test_screen_too_small(s, scratch):
    s.start(DEMO)
    code, err = s.wait_exit()
    check(code != 0, "screen too small: exit code 0")
    check(err.count("\n") == 1 and "smaller" in err, "stderr %r" % err)
    check(s.windows_created() == [], "a window was created")


@TESTS.case(screen=(WIDTH, HEIGHT))
def test_screen_just_fits(s, scratch):
    s.start(DEMO)
    s.wait_window()
    check(s.geometry() == (0, 0, WIDTH, HEIGHT), "geometry %r" % (s.geometry(),))
    s.wait_image(only_label, "the first label", "label")
    s.escape()


@TESTS.case()
def test_display_lost(s, scratch):
    s.start_at_label(DEMO)
    s.xvfb.terminate()
    s.xvfb.wait()
    code, err = s.wait_exit()
    # The lost connection ends the reader by its own exit, not by an abort.
    check(code == 1, "display lost: exit code %d, stderr %r" % (code, err))
    check(err.count("\n") == 1, "stderr %r" % err)


def frame_extents(s):
    """(left, right, top, bottom) of the frame the window manager drew, once it has one."""
    atom = s.x.intern_atom("_NET_FRAME_EXTENTS")

    def extents():
        value = s.window.get_full_property(atom, Xatom.CARDINAL)
        return tuple(value.value) if value is not None else None
    return wait_for(extents, "the window manager's frame extents")


@TESTS.case(window_manager=True)
def test_framed_window_centred(s, scratch):
    s.start(DEMO)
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
    s.escape()


@TESTS.case(screen=(480, 80), window_manager=True)
def test_frameless_when_frame_does_not_fit(s, scratch):
    s.start(DEMO)
    s.wait_window()
    expected = ((480 - WIDTH) // 2, (80 - HEIGHT) // 2)
    wait_for(lambda: s.geometry()[:2] == expected and frame_extents(s) == (0, 0, 0, 0),
             "the window without frame at %r, it is at %r with frame %r" %
             (expected, s.geometry()[:2], frame_extents(s)))
    s.wait_image(only_label, "the first label", "label")
    s.escape()

if __name__ == "__main__":
    sys.exit(run_tests(TESTS, "kestrova-e2e"))
