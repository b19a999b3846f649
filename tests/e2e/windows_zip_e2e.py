#!/usr/bin/env python3
"""The Windows download as its users meet it, under Wine in an English locale (ANSI code page
1252): the zip unpacked into a folder whose name is not ASCII, then its two programs run from
there on files in Czech and Japanese folders, each test on an Xvfb server of its own.

    PYTHONPATH=tests/harness windows_zip_e2e.py --binary build-windows/kestrova-V-windows-x64.zip TEST...

scripts/package-windows.sh makes the zip. WINEPREFIX names the prefix, as for windows_e2e.py.
"""

import copy
import os
import re
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kestrova_harness import (BLACK, WHITE, Image, TestTable, check, only_label,  # noqa: E402
                              run_tests, wait_for)
from windows_e2e import WineSession  # noqa: E402
from Xlib import X  # noqa: E402
from Xlib.error import XError  # noqa: E402

# Where a user on an English Windows might unpack the download.
UNPACKED = "Stažené – ダウンロード"
CZECH = "Příliš žluťoučký kůň"
JAPANESE = "映画"
CONTENTS = ["kestrova.exe", "kestrova-prep.exe", "demo.sub", "README.txt"]


class ZipSession(WineSession):
    # An English Windows whose Unix side takes file names in UTF-8.
    env_additions = {"WINEDEBUG": "-all", "LC_ALL": "C.UTF-8"}

    def unpack(self, scratch):
        """Unpacks the zip into a folder of its own under `scratch`; the reader started from
        then on is the unpacked kestrova.exe. Returns the folder."""
        folder = os.path.join(scratch, UNPACKED)
        with zipfile.ZipFile(self.args.binary) as download:
            check(sorted(download.namelist()) == sorted(CONTENTS),
                  "the zip holds %r" % download.namelist())
            download.extractall(folder)
        self.args = copy.copy(self.args)
        self.zip = self.args.binary
        self.args.binary = os.path.join(folder, "kestrova.exe")
        self.folder = folder
        return folder

    def run(self, program, *arguments):
        """Runs `program` of the unpacked folder to its end: (exit code, stdout, stderr)."""
        command = ["wine", os.path.join(self.folder, program), *self.program_arguments(arguments)]
        done = subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)
        return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(
            errors="replace")


TESTS = TestTable()


def folder_with(scratch, name, files):
    """A folder `name` under `scratch` holding `files`, {file name: bytes}; returns its path."""
    folder = os.path.join(scratch, name)
    os.makedirs(folder)
    for file_name, data in files.items():
        with open(os.path.join(folder, file_name), "wb") as file:
            file.write(data)
    return folder


SUBRIP = ("1\r\n00:00:00,000 --> 00:01:00,000\r\n%s\r\n\r\n" % CZECH).encode("cp1250")


@TESTS.case(timeout=120)
def test_convert_then_read_from_a_czech_folder(s, scratch):
    # The user's whole way: a cp1250 SubRip file refused, converted, then shown as its own words.
    s.unpack(scratch)
    folder = folder_with(scratch, CZECH, {"kůň.srt": SUBRIP})
    code, _, err = s.run("kestrova-prep.exe", "convert", os.path.join(folder, "kůň.srt"))
    check(code == 0, "convert: exit code %d, stderr %r" % (code, err))
    converted = os.path.join(folder, "kůň.sub")
    check(os.path.exists(converted), "convert wrote no kůň.sub: %r" % os.listdir(folder))
    shown = s.start_running(converted, shown=lambda i: WHITE in i.colours(), what="the subtitle")
    left, top, right, bottom = shown.box(WHITE)
    check(top >= 10 and abs((left + right) / 2 - 234) <= 3,
          "subtitle at %d to %d, rows %d to %d: not centred at the top" % (left, right, top,
                                                                            bottom))
    s.escape()
    # The same words written by hand in UTF-8 draw the same pixels.
    reference = os.path.join(folder_with(scratch, "utf8", {
        "reference.sub": ("{0}{1500}%s\n" % CZECH).encode()}), "reference.sub")
    check(s.start_running(reference, shown=lambda i: WHITE in i.colours()) == shown,
          "the converted subtitle is drawn unlike the same words in UTF-8")
    s.escape()


@TESTS.case()
def test_reads_a_file_in_a_japanese_folder(s, scratch):
    s.unpack(scratch)
    folder = folder_with(scratch, JAPANESE, {"字幕.sub": b"{0}{100000}Konnichiwa\n"})
    s.start_running(os.path.join(folder, "字幕.sub"), shown=lambda i: i.colours() == {BLACK, WHITE})
    s.escape()


@TESTS.case()
def test_check_refuses_with_its_reason_first(s, scratch):
    s.unpack(scratch)
    path = os.path.join(folder_with(scratch, CZECH, {"špatně.sub": b"{x}{50}malformed\n"}),
                        "špatně.sub")
    code, out, err = s.run("kestrova-prep.exe", "check", path)
    check(code == 1, "check: exit code %d, stderr %r" % (code, err))
    first = out.split("\n")[0]
    windows_path = s.program_arguments([path])[0]
    check(first.startswith(windows_path + ":1:") and ": refused: " in first,
          "check's first line %r" % first)


@TESTS.case()
def test_help_and_version_printed(s, scratch):
    s.unpack(scratch)
    code, out, _ = s.run("kestrova.exe", "--help")
    check(code == 0 and out.startswith("Usage: kestrova FILE [FPS]\n"), "--help: %d %r" %
          (code, out[:80]))
    check("kestrova-prep check FILE" in out, "--help names no kestrova-prep")
    code, out, _ = s.run("kestrova.exe", "--version")
    check(code == 0 and re.fullmatch(r"kestrova \d+\.\d+\.\d+\n", out), "--version: %r" % out)
    code, out, _ = s.run("kestrova-prep.exe", "--help")
    check(code == 0 and "kestrova-prep check FILE" in out, "prep --help: %d %r" % (code, out))
    # In a console: a command prompt on a terminal of its own, which Wine draws with escape
    # sequences (a blank may come as a cursor move), so only the words are compared.
    console = subprocess.run(["script", "-qc", "wine cmd /c kestrova.exe --help", "/dev/null"],
                             cwd=s.folder, env=s.env, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=60).stdout.decode(errors="replace")
    words = re.sub(r"\s+", "", re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", console))
    check("Usage:kestrovaFILE[FPS]" in words, "--help in a console: %r" % console[:200])
    # Redirected by the command prompt itself, to a file.
    help_file = os.path.join(s.folder, "help.txt")
    subprocess.run(["wine", "cmd", "/c", "kestrova.exe --help > help.txt"], cwd=s.folder,
                   env=s.env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    with open(help_file) as file:
        check(file.read().startswith("Usage: kestrova FILE [FPS]\n"), "--help > help.txt")


@TESTS.case()
def test_readme_for_notepad(s, scratch):
    s.unpack(scratch)
    with open(os.path.join(s.folder, "README.txt"), "rb") as file:
        text = file.read()
    check(text.count(b"\n") > 20 and text.count(b"\n") == text.count(b"\r\n"),
          "README.txt does not end every line in CR LF")
    # Notepad before Windows 10 1903 reads UTF-8 only after a byte-order mark.
    check(text.startswith(b"\xef\xbb\xbf") and "Příliš žluťoučký kůň".encode() in text,
          "README.txt is not UTF-8 with a byte-order mark")
    check(b"64-bit Windows 8" in text and b"Windows 7" not in text,
          "README.txt claims another Windows than 8")
    for words in (b"kestrova-prep.exe check", b"kestrova-prep.exe convert", b"Esc"):
        check(words in text, "README.txt says nothing of %r" % words)


def resources(exe, kind, raw=False):
    """The resources of type `kind` in `exe`: as a file of their own (an .ico for a group icon),
    or `raw`."""
    return subprocess.run(["wrestool", "-x", *(["--raw"] if raw else []), "--type=%d" % kind, exe], capture_output=True,
                          check=True).stdout


@TESTS.case()
def test_icon_and_version_in_both_programs(s, scratch):
    s.unpack(scratch)
    version = re.fullmatch(r"kestrova (\S+)\n", s.run("kestrova.exe", "--version")[1]).group(1)
    for program in ("kestrova.exe", "kestrova-prep.exe"):
        exe = os.path.join(s.folder, program)
        icon = os.path.join(scratch, program + ".ico")
        with open(icon, "wb") as file:
            file.write(resources(exe, 14))  # the group icon, as an .ico file
        listing = subprocess.run(["icotool", "-l", icon], capture_output=True, text=True,
                                 check=True).stdout
        sizes = sorted({int(w) for w in re.findall(r"--width=(\d+)", listing)})
        check(sizes == [16, 32, 48, 256], "%s: icon sizes %r" % (program, sizes))
        strings = resources(exe, 16, raw=True).decode("utf-16-le", errors="replace")
        for key in ("FileVersion", "ProductVersion"):
            check(re.search(key + "\0+" + re.escape(version) + "\0", strings),
                  "%s: no %s %s in the version resource" % (program, key, version))
        check("OriginalFilename\0" + program in strings.replace("\0\0", "\0"),
              "%s: the version resource names another file" % program)
        check("For 64-bit Windows 8 or later" in strings,
              "%s: the version resource names another Windows than 8" % program)
        manifest = resources(exe, 24, raw=True).decode()
        check("4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38" in manifest and  # Windows 8
              "35138b9a-5d96-4fbd-8e2d-a2440225f93a" not in manifest,  # Windows 7
              "%s: the manifest names another Windows than 8 as the oldest" % program)


# The command-line table: how Explorer, cmd and PowerShell hand each exe a file whose name holds
# what their rules turn on. Each row: who passes it, the file's name, and the arguments after the
# program as that one passes them, {} standing for the file's folder. Explorer passes a dropped
# path without blanks as it stands and one with blanks in double quotes, and "%1" of a file
# type's command quoted; PowerShell quotes an argument with blanks in double quotes, as it
# stands inside; cmd passes the line as typed, after taking ^ and %% (here in a batch file).
def quoted(text):
    return '"%s"' % text


COMMAND_LINES = [
    ("Explorer drop", "plain", "Schindler's_List.sub", r"{}\Schindler's_List.sub"),
    ("Explorer drop", "Titulky Večer 日本 ü", "Příliš žluťoučký kůň.sub",
     quoted(r"{}\Příliš žluťoučký kůň.sub")),
    ("Explorer file type", "plain", "Tom & Jerry's ^ 100%.sub",
     quoted(r"{}\Tom & Jerry's ^ 100%.sub")),
    ("PowerShell 'Schindler''s List.sub'", "plain", "Schindler's List.sub",
     quoted(r"{}\Schindler's List.sub")),
    ("PowerShell '$5 & 50% off; ok.sub'", "plain", "$5 & 50% off; ok.sub",
     quoted(r"{}\$5 & 50% off; ok.sub")),
    ("cmd " + quoted("a b&c^d%e'f.sub"), "plain", "a b&c^d%e'f.sub",
     quoted(r"{}\a b&c^d%%e'f.sub")),
    ("cmd Tom^&Jerry's.sub", "plain", "Tom&Jerry's.sub", r"{}\Tom^&Jerry's.sub"),
]


def launcher(s):
    """The test program that starts another with an exact command line."""
    return os.path.join(os.path.dirname(s.zip), "tests", "win32", "launch_command_line.exe")


def windows_path(s, path):
    return s.program_arguments([path])[0]


def passed_by(s, scratch, source, program, arguments):
    """The command that runs `program` of the unpacked folder with `arguments` as `source`
    passes them: cmd runs what was typed from a batch file in that folder (which names it by
    %~dp0, as a batch file's bytes are read in the OEM code page), the others start the program
    with the line they build."""
    if not source.startswith("cmd"):
        line = '"%s" %s' % (windows_path(s, os.path.join(s.folder, program)), arguments)
        return ["wine", launcher(s), line.encode().hex()]
    batch = os.path.join(s.folder, "typed.bat")
    with open(batch, "w", newline="\r\n") as file:
        file.write('@"%%~dp0%s" %s\n' % (program, arguments))
    return ["wine", "cmd", "/c", windows_path(s, batch)]


@TESTS.case(timeout=300)
def test_command_lines_of_explorer_cmd_and_powershell(s, scratch):
    s.unpack(scratch)
    results = []
    for source, folder_name, file_name, arguments in COMMAND_LINES:
        folder = os.path.join(scratch, folder_name)
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, file_name)
        with open(path, "wb") as file:
            file.write(b"{0}{100000}Hello\n")
        typed = arguments.format(windows_path(s, folder))
        done = subprocess.run(passed_by(s, scratch, source, "kestrova-prep.exe",
                                        "check " + typed + " 25"),
                              env=s.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=60)
        out = done.stdout.decode(errors="replace")
        check(done.returncode == 0 and out.startswith(windows_path(s, path) + ": opens: 1 entry"),
              "%s: check %s: exit code %d, %r" % (source, typed, done.returncode, out))
        results.append("%s, %s\n  kestrova-prep.exe check: exit code 0, %s" % (
            source, typed, out.split("\n")[0]))
        # The reader opens its window on the file only when the name arrived whole.
        s.reader = subprocess.Popen(passed_by(s, scratch, source, "kestrova.exe", typed),
                                    env=s.env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    start_new_session=True)
        s.wait_window()
        s.wait_image(only_label, "the reader's label on %s" % file_name, "reader")
        s.escape()
        wait_for(lambda: s.reader_window() is None, "the reader window to close")
        results.append("  kestrova.exe: its window opened on the file; Esc, exit code 0")
    # A folder with a trailing backslash, as cmd users quote one ("…\\"), arrives with one, and
    # the rate after it stays a word of its own: check refuses the name, not the command line.
    folder = windows_path(s, os.path.join(scratch, "plain"))
    for source in ("PowerShell 7.3", "cmd"):
        typed = '"%s\\\\" 25' % folder
        done = subprocess.run(passed_by(s, scratch, source, "kestrova-prep.exe", "check " + typed),
                              env=s.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=60)
        out = done.stdout.decode(errors="replace")
        check(done.returncode == 1 and out.startswith(folder + "\\: refused: the name"),
              "%s: check %s: exit code %d, %r" % (source, typed, done.returncode, out))
        results.append("%s, check %s\n  kestrova-prep.exe check: exit code 1, %s" % (
            source, typed, out.split("\n")[0]))
        s.reader = subprocess.Popen(passed_by(s, scratch, source, "kestrova.exe", typed),
                                    env=s.env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    start_new_session=True)
        s.expect_clean_exit("a folder given to the reader")
        results.append("  kestrova.exe: ended at once, exit code 0, no window (a folder)")
    os.makedirs(s.args.screens, exist_ok=True)
    with open(os.path.join(s.args.screens, "command-lines.txt"), "w") as file:
        file.write("\n".join(results) + "\n")


def screen_image(s):
    """The whole screen."""
    geometry = s.root.get_geometry()
    width, height = geometry.width, geometry.height
    data = s.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
    rows = [[(data[i + 2], data[i + 1], data[i]) for i in range(y * width * 4, (y + 1) * width * 4, 4)]
            for y in range(height)]
    return Image(width, height, rows)


def console_window(s):
    """The console Wine opened for kestrova-prep.exe, once it is mapped: the one window of
    Wine's console host."""
    try:
        for window in s.root.query_tree().children:
            if "conhost.exe" in (window.get_wm_class() or ()) and \
                    window.get_attributes().map_state == X.IsViewable:
                return window
    except XError:  # a window went while the tree was read: read it again
        pass
    return None


SCHINDLER = ("1\r\n00:00:00,000 --> 00:01:00,000\r\nSchindler's List\r\n\r\n").encode()


@TESTS.case(timeout=120)
def test_file_dropped_on_prep_is_converted_then_opened(s, scratch):
    # Explorer starts kestrova-prep.exe in a console of its own with the dropped file: the report
    # stays there until a key; Enter opens the result in the reader.
    s.unpack(scratch)
    folder = folder_with(scratch, CZECH, {"Schindler's_List.srt": SCHINDLER})
    dropped = os.path.join(folder, "Schindler's_List.srt")
    s.reader = subprocess.Popen(["wine", "start", windows_path(s, os.path.join(s.folder, "kestrova-prep.exe")),
                                 windows_path(s, dropped)],
                                env=s.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
    converted = os.path.join(folder, "Schindler's_List.sub")
    wait_for(lambda: console_window(s), "the console of kestrova-prep.exe")
    wait_for(lambda: os.path.exists(converted), "the converted file", timeout=30)
    time.sleep(2)  # the report drawn, and still there: the program waits for the key
    check(console_window(s) is not None, "the console closed before a key was pressed")
    s.save(screen_image(s), "report")
    s.keys("Return")
    s.wait_window()
    s.wait_image(only_label, "the reader on the converted file", "label")
    s.save(screen_image(s), "reader-opened")
    wait_for(lambda: console_window(s) is None, "the console to close after Enter")
    s.keys("Return")
    s.wait_image(lambda i: WHITE in i.colours(), "the converted subtitle", "running")
    s.keys("Escape")
    wait_for(lambda: s.reader_window() is None, "the reader to close")


@TESTS.case()
def test_double_click_on_prep_shows_how_to_until_a_key(s, scratch):
    s.unpack(scratch)
    s.reader = subprocess.Popen(["wine", "start", windows_path(s, os.path.join(s.folder, "kestrova-prep.exe"))],
                                env=s.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
    wait_for(lambda: console_window(s), "the console of kestrova-prep.exe")
    time.sleep(2)
    check(console_window(s) is not None, "the how-to closed before a key was pressed")
    s.save(screen_image(s), "how-to")
    s.keys("x")
    wait_for(lambda: console_window(s) is None, "the console to close after a key")


@TESTS.case()
def test_prep_from_a_console_or_script_waits_for_nothing(s, scratch):
    # Started from cmd (a script here) or with no console, it ends at once.
    s.unpack(scratch)
    folder = folder_with(scratch, "plain", {"film.srt": SUBRIP})
    code, out, err = s.run("kestrova-prep.exe", os.path.join(folder, "film.srt"))
    check(code == 0 and os.path.exists(os.path.join(folder, "film.sub")),
          "a file given alone: exit code %d, %r" % (code, err))
    check(err.endswith('kestrova.exe "%s" 25\n' % windows_path(s, os.path.join(folder, "film.sub"))),
          "the reader's command: %r" % err[-200:])
    done = subprocess.run(["wine", "cmd", "/c", os.path.join(s.folder, "kestrova-prep.exe")],
                          env=s.env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    check(done.returncode == 2, "no argument from cmd: exit code %d" % done.returncode)


if __name__ == "__main__":
    sys.exit(run_tests(TESTS, "kestrova-windows-zip-e2e", session_factory=ZipSession))
