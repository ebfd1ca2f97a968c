#!/usr/bin/env bash
# The README's lines as a newcomer meets them, each as written and top to
# bottom, on a fresh Debian 12 (a minimal root) by a user who may use sudo,
# in a copy of the sources in the user's home with no build in it:
#
#   tools/run without a desktop    says so, and installs and builds nothing
#   tools/run                      installs what is missing, builds, and the
#                                  clock comes up on Xvfb; it is ended
#   the snapshot tool's line       answers --help
#   the .deb's apt line            installs it, recommended packages and all
#                                  (the .deb is the one tools/package made)
#   the autostart line, apt remove
#   tools/run, tools/install, tools/install --user, one after the other
#   tools/build-windows            installs both compilers, builds both programs
#
# usage: readme-install.sh DEB   (as root: debootstrap and chroot need it)
# Prints "ok - ..." or "not ok - ..." per check, then "N passed, N failed".
set -uo pipefail
deb=$(realpath "$1")
WORK=$(mktemp -d /var/tmp/morvane-readme.XXXXXX)
. "$(dirname "$0")/lib.sh"
root=$WORK/root
README=$SOURCE_ROOT/README.md
user=newcomer home=/home/newcomer
checkout=$home/morvane

clock_pid=
run_pid=
cleanup() {
  [ -n "$clock_pid" ] && kill -KILL "$clock_pid" 2>/dev/null
  [ -n "$run_pid" ] && kill -KILL "$run_pid" 2>/dev/null
  stop_display
  remove_root_work
}
trap cleanup EXIT

# --- the README's lines ----------------------------------------------------

# The first line of the README's shell blocks that matches a pattern
# (grep -E), as written.
readme_line() {
  awk '/^```sh$/ { inside = 1; next } /^```$/ { inside = 0 } inside' "$README" | grep -E -m1 "$1" ||
    { echo "  the README has no line matching: $1" >&2; return 1; }
}

# The first command that the README's text gives in backquotes and that
# matches a pattern.
readme_quoted() {
  grep -oE '`[^`]+`' "$README" | tr -d '`' | grep -E -m1 "$1" ||
    { echo "  the README quotes no command matching: $1" >&2; return 1; }
}

lines_found() {
  RUN=$(readme_line '^tools/run( |$)') &&
    SNAPSHOT_HELP=$(readme_quoted 'snapshot --help') &&
    APT_INSTALL=$(readme_line '^sudo apt install \./build/packages/') &&
    AUTOSTART=$(readme_line 'autostart') &&
    APT_REMOVE=$(readme_quoted '^sudo apt remove ') &&
    INSTALL=$(readme_line '^tools/install( |$)') &&
    INSTALL_USER=$(readme_line '^tools/install --user') &&
    BUILD_WINDOWS=$(readme_line '^tools/build-windows')
}

# --- the newcomer's machine ------------------------------------------------

# A user of the root who may use sudo, as the installer makes the first
# one (here without a password), with the sources in a folder of theirs and
# the .deb where tools/package puts it.
make_newcomer() {
  apt_get update && apt_get install --no-install-recommends sudo || return 1
  in_root useradd --create-home --shell /bin/bash "$user" || return 1
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
  echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
  mkdir -p "$root$checkout/build/packages"
  tar -C "$SOURCE_ROOT" --exclude=./build --exclude=./.git -cf - . | tar -C "$root$checkout" -xf - &&
    cp "$deb" "$root$checkout/build/packages/" &&
    in_root chown -R "$user:" "$checkout"
}

# Runs a line in the checkout as the user, in the environment of a fresh
# log-in and DISPLAY when given: newcomer LINE [DISPLAY]. Its answer to any
# question is yes (apt asks before it installs); what it prints goes to the
# log. JOBS keeps the build to a share of this machine.
newcomer() {
  echo "$(date +%T) \$ $1" >>"$WORK/lines.log"
  chroot --userspec="$user:$user" "$root" /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" \
    SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 JOBS=8 ${2:+DISPLAY=$2} \
    bash -c "cd ~/morvane && $1" <<<y >>"$WORK/lines.log" 2>&1
}

says() { newcomer "$1" >/dev/null || { tail -20 "$WORK/lines.log" | sed 's/^/  /'; return 1; }; }

# --- the checks ------------------------------------------------------------

without_a_desktop_run_says_so_first() {
  installed_packages >"$WORK/before-run"
  if newcomer "$RUN"; then
    echo "  tools/run went on without a desktop"
    return 1
  fi
  tail -1 "$WORK/lines.log" | grep -q 'needs a graphical desktop session' ||
    { tail -3 "$WORK/lines.log" | sed 's/^/  /'; return 1; }
  is "$(comm -3 "$WORK/before-run" <(installed_packages) | wc -l)" 0 &&
    [ ! -e "$root$checkout/build/linux-release" ] || { echo "  it installed or built first"; return 1; }
}

# tools/run, started on Xvfb, becomes the clock: its window comes up once it
# has installed what is missing and built, however long that takes.
run_starts_the_clock() {
  newcomer "$RUN" "$DISPLAY" &
  run_pid=$!
  local waited
  for ((waited = 0; waited < 9000; waited++)); do
    clock_pid=$(clock_in_root) && break
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$clock_pid" ] && waitfor 30 clock_window "$clock_pid" && return 0
  tail -20 "$WORK/lines.log" | sed 's/^/  /'
  kill -0 "$XVFB_PID" 2>/dev/null || { echo "  the X server has gone:"; tail -5 "$WORK/xvfb.log" | sed 's/^/  /'; }
  return 1
}

# The process of the program that the checkout's build made, in the root:
# the clock that tools/run became.
clock_in_root() {
  local proc program=$root$checkout/build/linux-release/app/qt/morvane
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/exe" 2>/dev/null)" = "$program" ] && echo "${proc#/proc/}" && return 0
  done
  return 1
}

# The clock ends when told to, and tools/run with it.
clock_ends() {
  kill -TERM "$clock_pid"
  waitfor 10 gone "$clock_pid" || return 1
  wait "$run_pid"
  local status=$?
  clock_pid=
  run_pid=
  is "$status" 0
}

# apt-get ran without asking: sudo passed it the non-interactive frontend.
apt_asked_nothing() {
  ! grep -B2 -A2 'debconf: unable to initialize frontend' "$WORK/lines.log" | sed 's/^/  /' | grep .
}

deb_installed() { is "$(in_root dpkg-query -W -f '${db:Status-Abbrev}' morvane 2>/dev/null | tr -d ' ')" ii; }
deb_removed() { [ ! -e "$root/usr/bin/morvane" ] && ! deb_installed >/dev/null; }

autostart_entry_copied() {
  cmp "$root/usr/share/morvane/autostart/morvane.desktop" "$root$home/.config/autostart/morvane.desktop"
}

# The files that a line added under a folder of the root are the expected
# ones: installs_there FOLDER LINE
installs_there() {
  files_under "$root$1" >"$WORK/before" 2>/dev/null
  says "$2" || return 1
  local diff
  diff=$(diff <(expected_files) <(comm -13 "$WORK/before" <(files_under "$root$1"))) && return 0
  sed 's/^/  /' <<<"$diff"
  return 1
}

windows_programs() {
  local exe=$root$checkout/build/win32/app/win32/morvane.exe exe64=$root$checkout/build/win64/app/win32/morvane.exe
  file -b "$exe" | grep -q '^PE32 executable.*Intel 80386' &&
    file -b "$exe64" | grep -q '^PE32+ executable.*x86-64' ||
    { file "$exe" "$exe64" | sed 's/^/  /'; return 1; }
}

echo "# the README's lines for a newcomer, on a fresh Debian 12"
check "the README has every line tried here" lines_found || { summary; exit 1; }
check "a minimal Debian 12 root is made" make_root || { summary; exit 1; }
check "a user with sudo and the sources, as a fresh clone has them" make_newcomer || { summary; exit 1; }
check "$RUN, without a desktop: says so before it installs or builds anything" \
  without_a_desktop_run_says_so_first
start_display "$SCREEN_GEOMETRY" "$WORK/xvfb.log" || exit 1
if check "$RUN: installs what is missing, builds and starts the clock" run_starts_the_clock; then
  check "the clock ends when told to" clock_ends
fi
check "apt-get asked no questions on the way" apt_asked_nothing
check "$SNAPSHOT_HELP" says "$SNAPSHOT_HELP"
check "$APT_INSTALL" eval 'says "$APT_INSTALL" && deb_installed'
check "$AUTOSTART" eval 'says "$AUTOSTART" && autostart_entry_copied'
check "$APT_REMOVE" eval 'says "$APT_REMOVE" && deb_removed'
if check "$RUN, a second time" run_starts_the_clock; then
  check "the clock ends when told to" clock_ends
fi
check "$INSTALL: the program, its entries, icons, description and documents in /usr/local" \
  installs_there /usr/local "$INSTALL"
check "$INSTALL_USER: the same in ~/.local" installs_there "$home/.local" "$INSTALL_USER"
check "$BUILD_WINDOWS: the 32- and the 64-bit program" eval 'says "$BUILD_WINDOWS" && windows_programs'
summary
