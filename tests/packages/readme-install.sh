#!/usr/bin/env bash
# The README's lines as a newcomer meets them: every command line of its
# shell blocks, as written and top to bottom, on a fresh Debian 12 (a
# minimal root) by a user who may use sudo, in a copy of the sources in the
# user's home with no build in it. Each line has its check here, and a line
# that has none fails:
#
#   tools/run without a desktop    says so, and installs and builds nothing
#   tools/run                      installs what is missing, builds, and the
#                                  clock comes up on Xvfb; it is ended; then
#                                  the snapshot tool's line answers --help
#   tools/test                     not run: it is what runs this test
#   tools/package                  makes the .deb that the apt line names
#   the .deb's apt line            installs it, recommended packages and all
#   the autostart line             copies the entry; after apt remove (the
#                                  README's words) a desktop skips it
#   tools/run, tools/install, tools/install --user, one after the other
#   the lines that copy Tinker     make a character of one's own, which
#                                  morvane --check-character calls fine and
#                                  the snapshot line draws
#   tools/build-windows            installs both compilers, builds both
#                                  programs; either preset builds again
#
# usage: readme-install.sh   (as root: debootstrap and chroot need it)
# Prints "ok - ..." or "not ok - ..." per check, then "N passed, N failed".
set -uo pipefail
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

# Every line of the README's shell blocks, in order; a line that ends in a
# backslash goes on in the next.
readme_lines() {
  awk '/^```sh$/ { inside = 1; next }
       /^```$/ { inside = 0 }
       inside && /\\$/ { sub(/\\$/, ""); held = held $0; next }
       inside { print held $0; held = "" }' "$README"
}

# The first command that the README's text gives in backquotes and that
# matches a pattern.
readme_quoted() {
  grep -oE '`[^`]+`' "$README" | tr -d '`' | grep -E -m1 "$1" ||
    { echo "  the README quotes no command matching: $1" >&2; return 1; }
}

quoted_found() {
  SNAPSHOT_HELP=$(readme_quoted 'snapshot --help') &&
    APT_REMOVE=$(readme_quoted '^sudo apt remove ') &&
    PRESET_AGAIN=$(readme_quoted '^cmake --preset win64 && cmake --build')
}

# --- the newcomer's machine ------------------------------------------------

# A user of the root who may use sudo, as the installer makes the first
# one (here without a password), with the sources in a folder of theirs.
make_newcomer() {
  apt_get update && apt_get install --no-install-recommends sudo || return 1
  in_root useradd --create-home --shell /bin/bash "$user" || return 1
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
  echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
  mkdir -p "$root$checkout"
  tar -C "$SOURCE_ROOT" --exclude=./build --exclude=./.git -cf - . | tar -C "$root$checkout" -xf - &&
    in_root chown -R "$user:" "$checkout"
}

# Runs a line in the checkout as the user, in the environment of a fresh
# log-in and DISPLAY when given: newcomer LINE [DISPLAY]. Its answer to any
# question is yes (apt asks before it installs); what it prints goes to the
# log, and to $WORK/said for the caller to read. JOBS keeps the build to a
# share of this machine.
newcomer() {
  echo "$(date +%T) \$ $1" >>"$WORK/lines.log"
  chroot --userspec="$user:$user" "$root" /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" \
    SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 JOBS=8 ${2:+DISPLAY=$2} \
    bash -c "cd ~/morvane && $1" <<<y >"$WORK/said" 2>&1
  local status=$?
  cat "$WORK/said" >>"$WORK/lines.log"
  return $status
}

says() { newcomer "$1" >/dev/null || { tail -20 "$WORK/said" | sed 's/^/  /'; return 1; }; }

# --- the checks ------------------------------------------------------------

without_a_desktop_run_says_so_first() {
  installed_packages >"$WORK/before-run"
  if newcomer "$1"; then
    echo "  tools/run went on without a desktop"
    return 1
  fi
  tail -1 "$WORK/said" | grep -q 'needs a graphical desktop session' ||
    { tail -3 "$WORK/said" | sed 's/^/  /'; return 1; }
  is "$(comm -3 "$WORK/before-run" <(installed_packages) | wc -l)" 0 &&
    [ ! -e "$root$checkout/build/linux-release" ] || { echo "  it installed or built first"; return 1; }
}

# tools/run, started on Xvfb, becomes the clock: its window comes up once it
# has installed what is missing and built, however long that takes.
run_starts_the_clock() {
  newcomer "$1" "$DISPLAY" &
  run_pid=$!
  local waited
  for ((waited = 0; waited < 9000; waited++)); do
    clock_pid=$(clock_in_root) && break
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$clock_pid" ] && waitfor 30 clock_window "$clock_pid" && return 0
  tail -20 "$WORK/said" | sed 's/^/  /'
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

# The packages are where the apt line takes the .deb from.
makes_the_deb_of_the_apt_line() {
  says "$1" || return 1
  local deb
  deb=$(readme_lines | sed -n 's|^sudo apt install \./||p' | head -1)
  [ -f "$root$checkout/$deb" ] || { echo "  no $deb; made:"; ls "$root$checkout/build/packages" | sed 's/^/  /'; return 1; }
}

deb_installed() { is "$(in_root dpkg-query -W -f '${db:Status-Abbrev}' morvane 2>/dev/null | tr -d ' ')" ii; }
deb_removed() { [ ! -e "$root/usr/bin/morvane" ] && ! deb_installed >/dev/null; }

autostart_entry_copied() {
  cmp "$root/usr/share/morvane/autostart/morvane.desktop" "$root$home/.config/autostart/morvane.desktop"
}

# What systemd's reading of the user's autostart folder makes of it, with
# the root's programs on the PATH: the units it would start, or why not.
read_autostart() {
  rm -rf "$WORK/units" && mkdir "$WORK/units"
  env -i PATH="$root/usr/local/bin:$root/usr/bin:$root/bin" XDG_CONFIG_HOME="$root$home/.config" \
    XDG_CONFIG_DIRS="$WORK/none" SYSTEMD_LOG_LEVEL=debug \
    /usr/lib/systemd/user-generators/systemd-xdg-autostart-generator \
    "$WORK/units" "$WORK/units" "$WORK/units" 2>&1
}
autostart_starts_the_clock() { read_autostart >/dev/null && [ -f "$WORK/units/app-morvane@autostart.service" ]; }

# With the program gone, the entry left behind is skipped for its TryExec.
removed_leaves_an_entry_that_is_skipped() {
  says "$1" && deb_removed || return 1
  local said
  said=$(read_autostart)
  [ ! -e "$WORK/units/app-morvane@autostart.service" ] &&
    grep -q 'morvane.desktop: not generating unit, could not find TryExec= binary morvane' <<<"$said" ||
    { sed 's/^/  /' <<<"$said"; return 1; }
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

# The lines that copy Tinker under a new name leave a character's folder.
copies_a_character() {
  says "$1" || return 1
  local folder=$root$home/.local/share/morvane/characters/neko
  diff -r "$root$checkout/res/characters/tinker" "$folder" | sed 's/^/  /' | grep . && return 1
  return 0
}

checks_fine() {
  says "$1" || return 1
  grep -q 'に問題はありません: ティンカー$' "$WORK/said" || { sed 's/^/  /' "$WORK/said"; return 1; }
}

# The preview is a frame of the clock, in the file the line names.
draws_a_preview() {
  says "$1" || return 1
  local out
  out=$(grep -oE -- '--out [^ ]+' <<<"$1" | cut -d' ' -f2)
  is "$(identify -format '%m %wx%h' "$root$checkout/$out" 2>&1)" "PNG 75x150"
}

windows_programs() {
  says "$1" || return 1
  local exe=$root$checkout/build/win32/app/win32/morvane.exe exe64=$root$checkout/build/win64/app/win32/morvane.exe
  file -b "$exe" | grep -q '^PE32 executable.*Intel 80386' &&
    file -b "$exe64" | grep -q '^PE32+ executable.*x86-64' ||
    { file "$exe" "$exe64" | sed 's/^/  /'; return 1; }
}

# --- the lines, in the README's order ----------------------------------------

runs=0
try_line() {
  local line=$1
  case "$line" in
    tools/run*)
      runs=$((runs + 1))
      if [ "$runs" -eq 1 ]; then
        check "$line, without a desktop: says so before it installs or builds anything" \
          without_a_desktop_run_says_so_first "$line"
      fi
      if check "$line: installs what is missing, builds and starts the clock" run_starts_the_clock "$line"; then
        check "the clock ends when told to" clock_ends
      fi
      if [ "$runs" -eq 1 ]; then
        check "apt-get asked no questions on the way" apt_asked_nothing
        check "$SNAPSHOT_HELP" says "$SNAPSHOT_HELP"
      fi
      ;;
    tools/test)
      echo "ok - $line # skip: it is the command that runs this test" ;;
    tools/package)
      check "$line: makes the .deb that the next line installs" makes_the_deb_of_the_apt_line "$line" ;;
    "sudo apt install ./build/packages/"*)
      check "$line" eval 'says "$line" && deb_installed' ;;
    *autostart*)
      check "$line" eval 'says "$line" && autostart_entry_copied && autostart_starts_the_clock'
      check "$APT_REMOVE: the entry copied stays, and the desktop skips it" \
        removed_leaves_an_entry_that_is_skipped "$APT_REMOVE"
      ;;
    "tools/install --user"*)
      check "$line: the same in ~/.local" installs_there "$home/.local" "$line" ;;
    tools/install*)
      check "$line: the program, its entries, icons, description and documents in /usr/local" \
        installs_there /usr/local "$line"
      ;;
    "mkdir -p ~/.local/share/morvane/characters")
      check "$line" says "$line" ;;
    "cp -r res/characters/tinker "*)
      check "$line: a character's folder of one's own" copies_a_character "$line" ;;
    "morvane --check-character "*)
      check "$line: fine" checks_fine "$line" ;;
    build/linux-release/tools/snapshot/snapshot*)
      check "$line: a frame of the character" draws_a_preview "$line" ;;
    tools/build-windows)
      check "$line: the 32- and the 64-bit program" windows_programs "$line"
      check "$PRESET_AGAIN" says "$PRESET_AGAIN"
      ;;
    *)
      check "$line: a line of the README that this test does not try" false ;;
  esac
}

echo "# the README's lines for a newcomer, on a fresh Debian 12"
check "the README quotes every command tried here" quoted_found || { summary; exit 1; }
check "a minimal Debian 12 root is made" make_root || { summary; exit 1; }
check "a user with sudo and the sources, as a fresh clone has them" make_newcomer || { summary; exit 1; }
start_display "$SCREEN_GEOMETRY" "$WORK/xvfb.log" || exit 1
readme_lines >"$WORK/readme-lines"
while IFS= read -r line <&3; do try_line "$line"; done 3<"$WORK/readme-lines"
summary
