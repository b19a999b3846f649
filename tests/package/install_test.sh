#!/usr/bin/env bash
# Installs the given Debian package with apt-get as a user would, checks what it installed,
# runs the installed reader on the installed example under an Xvfb of its own until its window
# maps, quits it with Esc and expects exit code 0, then purges the package and expects the
# system folders to hold the same files as before. Prints PASS or FAIL; fails on FAIL.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tests/package/install_test.sh kestrova_VERSION_amd64.deb" >&2; exit 2; }
deb=$(realpath "$1")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
work=$(mktemp -d)
xvfb="" reader="" added=()

fail() {
  echo "install_test: FAIL: $*" >&2
  exit 1
}

clean_up() {
  [ -z "$reader" ] || kill "$reader" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  [ ${#added[@]} -eq 0 ] || $sudo apt-get purge -y -qq "${added[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap clean_up EXIT

# What the last install of the package brought, by apt's own record: kestrova and whatever of
# its Depends was missing, and nothing that something else installed meanwhile.
packages_it_installed() {
  awk -v deb="$deb" '$1 == "Commandline:" { ours = index($0, deb) > 0 }
    ours && $1 == "Install:" { sub(/^Install: /, ""); line = $0 } END { print line }' /var/log/apt/history.log |
    grep -oE '(^|\), )[a-z0-9.+-]+' | sed -E 's/^\), //'
}

# Every file and folder the package could touch, its maintainer scripts' records included.
system_files() {
  find /usr /etc /opt /var/lib/dpkg/info /var/lib/dpkg/alternatives -xdev 2>/dev/null | sort
}

apt_get() {
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get $1 failed"; }
}

# Waits up to 20 s for COMMAND to succeed; says WHAT it waited for when it does not.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

check_package_fields() {
  local version depends
  version=$(dpkg-deb -f "$deb" Version)
  [ "$(basename "$deb")" = "kestrova_${version}_amd64.deb" ] || fail "$(basename "$deb") holds version $version"
  # dpkg-shlibdeps found the libraries the reader links.
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libc6; do
    [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
  done
}

check_installed_files() {
  local version
  version=$(dpkg-deb -f "$deb" Version)
  for file in /usr/bin/kestrova /usr/bin/kestrova-prep /usr/share/applications/kestrova.desktop \
    /usr/share/icons/hicolor/scalable/apps/kestrova.svg /usr/share/man/man1/kestrova.1 \
    /usr/share/man/man1/kestrova-prep.1 \
    /usr/share/metainfo/org.kestrova.kestrova.metainfo.xml /usr/share/kestrova/demo.sub; do
    [ -f "$file" ] || fail "$file not installed"
  done
  head -n 1 /usr/share/man/man1/kestrova.1 | grep -qF "Kestrova $version" ||
    fail "the manual page does not name version $version"
  [ "$(/usr/bin/kestrova --version)" = "kestrova $version" ] ||
    fail "kestrova --version does not say $version"
  /usr/bin/kestrova-prep check /usr/share/kestrova/demo.sub >"$work/check.log" ||
    { cat "$work/check.log" >&2; fail "kestrova-prep check refuses the installed example"; }
  desktop-file-validate /usr/share/applications/kestrova.desktop || fail "desktop entry invalid"
  appstreamcli validate --no-net /usr/share/metainfo/org.kestrova.kestrova.metainfo.xml >"$work/appstream.log" ||
    { cat "$work/appstream.log" >&2; fail "AppStream metadata invalid"; }
}

reader_window() {
  window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Kestrova$' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}

reader_focused() {
  [ "$(DISPLAY=$display xdotool getwindowfocus 2>/dev/null)" = "$window" ]
}

reader_ended() {
  ! kill -0 "$reader" 2>/dev/null
}

run_installed_reader() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  wait_for "Xvfb to start" test -s "$work/display"
  display=:$(head -n 1 "$work/display")
  (cd / && exec env -u WAYLAND_DISPLAY DISPLAY="$display" /usr/bin/kestrova /usr/share/kestrova/demo.sub) &
  reader=$!
  wait_for "the reader's window to map" reader_window
  wait_for "the reader's window to take the focus" reader_focused
  DISPLAY=$display xdotool key --clearmodifiers Escape
  wait_for "the reader to end after Esc" reader_ended
  local status=0
  wait "$reader" || status=$?
  reader=""
  [ "$status" -eq 0 ] || fail "the reader ended with exit code $status after Esc"
}

dpkg-query -W -f='${Status}' kestrova 2>/dev/null | grep -q 'install ok installed' &&
  fail "kestrova is installed already; purge it first (apt-get purge kestrova)"
check_package_fields
system_files >"$work/before"
added=(kestrova)
apt_get install "$deb"
mapfile -t added < <(packages_it_installed)
check_installed_files
run_installed_reader
apt_get purge "${added[@]}"
added=()
system_files >"$work/after"
diff "$work/before" "$work/after" >"$work/left" || { cat "$work/left" >&2; fail "purging left the system changed"; }
echo "install_test: PASS: installed, ran, closed with exit code 0 and purged without a trace"
