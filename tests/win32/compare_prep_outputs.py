#!/usr/bin/env python3
"""kestrova-prep.exe under Wine against the Linux build, byte for byte, on every prep fixture (the
fixture texts in every encoding and line end, tests/prep/fixtures, the loader's corpus):

    compare_prep_outputs.py --linux build/kestrova-prep --windows build-windows/kestrova-prep.exe \
        --scratch DIR FIXTURE_FOLDER...

To the fixtures, which hold UTF-8 and UTF-16 text, it adds files in legacy code pages, where the
two builds convert through different systems (iconv, MultiByteToWideChar), and lines wider than
the window, where they measure with different font engines (FreeType, GDI).

Each file of the folders is checked (`check FILE`), converted (`convert FILE -o OUT`) and
converted again over that output (`--force`) by both, each build in a copy of the folder of its
own under the same relative names, so that the two runs are given the same command line. Their
exit codes, stdout, stderr and written files must be alike. One difference is stated and
allowed: the name of the user's locale in check's note on bytes that are not UTF-8, which each
system spells its own way ("C.UTF-8" on Linux, "en-US" on Windows). WINEPREFIX names the Wine prefix; both run in an English locale (code page 1252).
"""

import argparse
import concurrent.futures
import difflib
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import run_under_wine  # noqa: E402

LOCALE_NAME = re.compile(rb"under the current locale \([^,)]*, ")
STATED = b"under the current locale (LOCALE, "


def subrip(*texts):
    return "".join("%d\n00:00:%02d,000 --> 00:00:%02d,500\n%s\n\n" % (i + 1, 2 * i, 2 * i + 1, text)
                   for i, text in enumerate(texts))


# (file name, text, code page): the text is written in the code page with CR LF line ends.
EXTRA = [
    ("czech-cp1250.srt", subrip("Příliš žluťoučký kůň", "úpěl ďábelské ódy"), "cp1250"),
    ("russian-cp1251.srt", subrip("Съешь же ещё этих мягких", "французских булок"), "cp1251"),
    ("russian-koi8r.srt", subrip("Съешь же ещё этих мягких", "французских булок"), "koi8_r"),
    ("greek-cp1253.srt", subrip("Ξεσκεπάζω την ψυχοφθόρα", "βδελυγμία"), "cp1253"),
    ("japanese-cp932.srt", subrip("いろはにほへと", "ちりぬるを"), "cp932"),
    ("french-cp1252.sub", "{0}{25}Crème brûlée\n{30}{60}à la française\n", "cp1252"),
    ("wide-lines.sub", "{0}{25}" + "W" * 40 + "\n{30}{60}" + "i" * 110 + "|" + "M" * 30 +
     "\n{70}{90}Wide enough to need two lines but written as one, which the reader cuts\n",
     "utf-8"),
]


def write_extra(folder):
    os.makedirs(folder)
    for name, text, code_page in EXTRA:
        with open(os.path.join(folder, name), "wb") as file:
            file.write(text.replace("\n", "\r\n").encode(code_page))


def commands(name):
    # The second convert replaces the first's output, named without a folder.
    return [("check", ["check", name]), ("convert", ["convert", name, "-o", name + ".out"]),
            ("convert again", ["convert", name, "-o", name + ".out", "--force"])]


def run_linux(binary, folder, arguments):
    env = dict(os.environ, LC_ALL="C.UTF-8")
    done = subprocess.run([binary, *arguments], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True)
    return done.returncode, done.stdout, done.stderr


def run_windows(exe, folder, arguments):
    env = dict(os.environ, LC_ALL="C.UTF-8", WINEDEBUG="-all")
    env.pop("DISPLAY", None)
    done = run_under_wine.run([exe, *arguments], cwd=folder, env=env)
    return done.returncode, done.stdout, done.stderr


def written(folder, name):
    path = os.path.join(folder, name + ".out")
    if not os.path.exists(path):
        return None
    with open(path, "rb") as file:
        return file.read()


def differences(what, linux, windows):
    if linux == windows:
        return []
    if linux is None or windows is None:
        return ["%s: written by %s only" % (what, "Linux" if windows is None else "Windows")]
    if linux.splitlines() == windows.splitlines():
        return ["%s differs in its line ends" % what]
    lines = difflib.unified_diff(linux.decode(errors="replace").splitlines(),
                                 windows.decode(errors="replace").splitlines(),
                                 "Linux", "Windows", lineterm="", n=0)
    return ["%s differs:" % what, *("  " + line for line in lines)]


def compare(args, name):
    """The differences between the two builds on fixture `name`, as lines to print."""
    found = []
    for command, arguments in commands(name):
        linux_code, linux_out, linux_err = run_linux(args.linux, args.linux_folder, arguments)
        windows_code, windows_out, windows_err = run_windows(args.windows, args.windows_folder,
                                                             arguments)
        what = "%s %s" % (command, name)
        if linux_code != windows_code:
            found.append("%s: exit code %d on Linux, %d on Windows" % (what, linux_code,
                                                                       windows_code))
        found += differences(what + ": stdout", LOCALE_NAME.sub(STATED, linux_out),
                             LOCALE_NAME.sub(STATED, windows_out))
        found += differences(what + ": stderr", linux_err, windows_err)
    found += differences("convert %s: the written file" % name,
                         written(args.linux_folder, name), written(args.windows_folder, name))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--linux", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    if "WINEPREFIX" not in os.environ:
        parser.error("WINEPREFIX must name the prefix to run kestrova-prep.exe in")
    args.linux = os.path.abspath(args.linux)
    args.windows = os.path.abspath(args.windows)
    args.linux_folder = os.path.join(args.scratch, "linux")
    args.windows_folder = os.path.join(args.scratch, "windows")
    extra = os.path.join(args.scratch, "extra")
    shutil.rmtree(extra, ignore_errors=True)
    write_extra(extra)
    names = []
    for target in (args.linux_folder, args.windows_folder):
        shutil.rmtree(target, ignore_errors=True)
        os.makedirs(target)
    for folder in [*args.folders, extra]:
        for name in sorted(os.listdir(folder)):
            for target in (args.linux_folder, args.windows_folder):
                shutil.copyfile(os.path.join(folder, name), os.path.join(target, name))
            names.append(name)
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(lambda name: compare(args, name), names))
    failed = [lines for lines in results if lines]
    for lines in failed:
        print("\n".join(lines))
    print("kestrova-prep on %d fixtures, check and convert: %d alike on Linux and Windows, "
          "%d differ" % (len(names), len(names) - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
