#!/usr/bin/env python3
"""The Windows installer as its users meet it, under Wine, in a Wine prefix of its own that is
made afresh: installed quietly, the reader opened on a .sub through its file type, a .srt
converted through "Convert for Kestrova", then uninstalled, after which the prefix's files and
registry are those from before the install. The lists of files and registry keys before, after
install and after uninstall, and the installer's contents, are kept beside the screenshots.

    PYTHONPATH=tests/harness windows_msi_e2e.py --binary build-windows/kestrova-V-windows-x64.msi TEST...

scripts/package-windows.sh makes the installer.
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kestrova_harness import WHITE, TestTable, check, only_label, run_tests, wait_for  # noqa: E402
from windows_zip_e2e import ZipSession, console_window, screen_image  # noqa: E402

INSTALLED = r"C:\users\%s\AppData\Local\Programs\Kestrova"
FILES = ["kestrova.exe", "kestrova-prep.exe", "demo.sub", "README.txt"]
MENU = "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kestrova"
SHORTCUTS = ["Kestrova.lnk", "Kestrova-prep.lnk", "Kestrova README.lnk"]
# The keys and values the installer adds, as `reg query` names them.
KEYS = {
    r"HKCR\.sub": "Kestrova.Subtitles",
    r"HKCR\.tit": "Kestrova.Subtitles",
    r"HKCR\Kestrova.Subtitles\shell\open\command": r'"{dir}\kestrova.exe" "%1"',
    r"HKCR\SystemFileAssociations\.srt\shell\KestrovaConvert": "Convert for Kestrova",
    r"HKCR\SystemFileAssociations\.vtt\shell\KestrovaConvert": "Convert for Kestrova",
    r"HKCR\SystemFileAssociations\.sub\shell\KestrovaConvert": "Convert for Kestrova",
    r"HKCR\SystemFileAssociations\.srt\shell\KestrovaConvert\command":
        r'"{dir}\kestrova-prep.exe" "%1"',
}
# Where Windows Installer keeps its own books: empty keys and folders of it may stay.
INSTALLER_OWN = re.compile(r"(\\|/)(Microsoft(\\|/)Installer|CurrentVersion\\Installer|"
                           r"windows/Installer)($|\\|/)", re.I)


class MsiSession(ZipSession):
    def wine_run(self, *arguments, check_code=True):
        done = subprocess.run(["wine", *arguments], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
        if check_code:
            check(done.returncode == 0, "wine %s: exit code %d, %r" % (
                " ".join(arguments), done.returncode, done.stderr[-300:]))
        return done

    def fresh_prefix(self, scratch):
        self.env["WINEPREFIX"] = os.path.join(scratch, "prefix")
        # Wine copies Start-menu entries into the host's own menus; the test machine's stay
        # as they are.
        self.env["WINEDLLOVERRIDES"] = "winemenubuilder.exe=d"
        subprocess.run(["wineboot", "--init"], env=self.env, capture_output=True, check=True,
                       timeout=120)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=120)
        self.drive = os.path.join(self.env["WINEPREFIX"], "drive_c")
        user_folders = os.listdir(os.path.join(self.drive, "users"))
        self.user = next(u for u in user_folders if u != "Public")
        self.installed = INSTALLED % self.user

    def files(self):
        listed = []
        for root, folders, names in os.walk(self.drive):
            for name in folders + names:
                listed.append(os.path.relpath(os.path.join(root, name), self.drive))
        return sorted(listed)

    def registry(self, scratch):
        """The keys and values of HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE\\Software, one line
        each, "[key]" or "[key] value"."""
        lines = []
        for root in ("HKEY_CURRENT_USER", r"HKEY_LOCAL_MACHINE\Software"):
            exported = os.path.join(scratch, "export.reg")
            self.wine_run("regedit", "/E", self.windows(exported), root)
            with open(exported, encoding="utf-16") as file:
                key = None
                for line in file.read().replace("\\\n  ", "").splitlines():
                    if line.startswith("["):
                        key = line
                        lines.append(key)
                    elif line and key and not line.startswith("Windows Registry"):
                        lines.append(key + " " + line)
        return lines

    def windows(self, path):
        return self.program_arguments([path])[0]


def write_list(s, name, lines):
    os.makedirs(s.args.screens, exist_ok=True)
    with open(os.path.join(s.args.screens, name), "w") as file:
        file.write("\n".join(lines) + "\n")


TESTS = TestTable()


def volatile(line):
    """Registry values that are the system's own, not the installer's: the video driver's,
    which change between two exports, and the console's defaults, which Wine's console host
    writes when the first console opens."""
    return ("Control\\Video" in line or "DriverDateData" in line or
            line.startswith("[HKEY_CURRENT_USER\\Console]"))


@TESTS.case(timeout=300)
def test_install_open_convert_uninstall(s, scratch):
    s.fresh_prefix(scratch)
    contents = subprocess.run(["msiinfo", "export", s.args.binary, "File"], capture_output=True,
                              text=True, check=True).stdout
    write_list(s, "msi-contents.txt", [contents.rstrip("\n"),
                                       "installer: %d bytes" % os.path.getsize(s.args.binary)])
    files_before, registry_before = s.files(), s.registry(scratch)

    s.wine_run("msiexec", "/i", s.windows(s.args.binary), "/qn")
    subprocess.run(["wineserver", "-w"], env=s.env, timeout=120)
    files_installed, registry_installed = s.files(), s.registry(scratch)
    home = os.path.join("users", s.user)
    for name in FILES:
        check(os.path.join(home, "AppData/Local/Programs/Kestrova", name) in files_installed,
              "%s not installed" % name)
    for name in SHORTCUTS:
        check(os.path.join(home, MENU, name) in files_installed, "no Start-menu entry %s" % name)
    for key, value in KEYS.items():
        shown = s.wine_run("reg", "query", key, check_code=False).stdout.decode(errors="replace")
        check(value.format(dir=s.installed) in shown, "%s: %r" % (key, shown))

    # A .sub opened as Explorer opens it, by its file type.
    film = os.path.join(scratch, "film.sub")
    with open(film, "wb") as file:
        file.write(b"{0}{100000}Opened by its type\n")
    s.reader = subprocess.Popen(["wine", "start", s.windows(film)], env=s.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, start_new_session=True)
    s.wait_window(timeout=30)
    s.wait_image(only_label, "the reader on film.sub", "opened-by-type")
    s.keys("Return")
    s.wait_image(lambda i: WHITE in i.colours(), "film.sub's subtitle", "running")
    s.keys("Escape")
    wait_for(lambda: s.reader_window() is None, "the reader to close")

    # "Convert for Kestrova" on a .srt: its command run as Explorer runs it, in a console of
    # its own that waits for a key; any key but Enter closes it.
    folder = os.path.join(scratch, "convert")
    os.makedirs(folder)
    subrip = os.path.join(folder, "film.srt")
    with open(subrip, "wb") as file:
        file.write(b"1\r\n00:00:01,000 --> 00:00:03,000\r\nConverted\r\n")
    command = re.search(r"REG_SZ\s+(.*)", s.wine_run(
        "reg", "query", r"HKCR\SystemFileAssociations\.srt\shell\KestrovaConvert\command")
        .stdout.decode()).group(1).strip().replace("%1", s.windows(subrip))
    launcher = os.path.join(os.path.dirname(s.args.binary), "tests", "win32",
                            "launch_command_line.exe")
    verb = subprocess.Popen(["wine", launcher, "--own-console", command.encode().hex()], env=s.env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    wait_for(lambda: console_window(s), "the console of Convert for Kestrova", timeout=30)
    converted = os.path.join(folder, "film.sub")
    wait_for(lambda: os.path.exists(converted), "the converted film.sub", timeout=30)
    with open(converted, "rb") as file:
        check(file.read() == b"{25}{75}Converted\n", "film.sub converted as %r" % converted)
    time.sleep(2)  # the report drawn, and the console waiting for its key
    s.save(screen_image(s), "convert-for-kestrova")
    s.keys("x")
    check(verb.wait(timeout=30) == 0, "Convert for Kestrova ended with %r" % verb.returncode)

    s.wine_run("msiexec", "/x", s.windows(s.args.binary), "/qn")
    subprocess.run(["wineserver", "-w"], env=s.env, timeout=120)
    files_after, registry_after = s.files(), s.registry(scratch)

    write_list(s, "files-before.txt", files_before)
    write_list(s, "files-installed.txt", sorted(set(files_installed) - set(files_before)))
    write_list(s, "files-left-after-uninstall.txt",
               sorted(set(files_after) - set(files_before)))
    write_list(s, "registry-installed.txt",
               [l for l in registry_installed if l not in set(registry_before) and not volatile(l)])
    write_list(s, "registry-left-after-uninstall.txt",
               [l for l in registry_after if l not in set(registry_before) and not volatile(l)])

    left = [f for f in set(files_after) - set(files_before)
            if not (INSTALLER_OWN.search("/" + f) and os.path.isdir(os.path.join(s.drive, f)))]
    left = [f for f in left if not f.startswith(os.path.join(home, "Temp"))]
    check(not left, "left after uninstall: %r" % sorted(left))
    gone = [f for f in files_before if f not in set(files_after)]
    check(not gone, "gone after uninstall: %r" % gone)
    added = [l for l in registry_after if l not in set(registry_before) and not volatile(l)]
    check(all(INSTALLER_OWN.search(l.split("]")[0]) and l.endswith("]") for l in added),
          "registry left after uninstall: %r" % added)


if __name__ == "__main__":
    sys.exit(run_tests(TESTS, "kestrova-windows-msi-e2e", session_factory=MsiSession))
