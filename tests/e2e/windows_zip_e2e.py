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
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kestrova_harness import BLACK, WHITE, TestTable, check, run_tests  # noqa: E402
from windows_e2e import WineSession  # noqa: E402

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


if __name__ == "__main__":
    sys.exit(run_tests(TESTS, "kestrova-windows-zip-e2e", session_factory=ZipSession))
