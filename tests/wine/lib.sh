# Shared by the scripts that run the Windows program under Wine: checks that
# count, a virtual display, fresh Wine prefixes, the driver and the fixed
# start time. Sourced, not run.

. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" TZ=UTC
passed=0 failed=0

check() {  # check DESCRIPTION COMMAND...: "ok - ..." or "not ok - ..."
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok - $what"
  else
    failed=$((failed + 1))
    echo "not ok - $what"
  fi
}

summary() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# Xvfb for the Windows programs, logging to the file given; stop_display
# ends it.
start_wine_display() { start_display 1024x768x24 "$1"; }

# new_prefix PATH: WINEPREFIX becomes a fresh prefix at PATH, with its own
# server, ready when this returns. The one before is ended and removed.
# Prefixes are copies of one that wineboot makes beside them at the first
# call: the same as a new one, without the half minute that wineboot takes.
new_prefix() {
  stop_prefix
  [ -n "${WINEPREFIX:-}" ] && rm -rf "$WINEPREFIX"
  local template
  template=$(dirname "$1")/prefix-template
  [ -f "$template/system.reg" ] || make_prefix "$template" || return 1
  cp -a "$template" "$1"
  export WINEPREFIX=$1
  wineserver -p
  # The prefix's own processes (services, the desktop) start with its first
  # program and stay as long as the server. Started here, with nothing to
  # write to, they hold no later program's output open.
  timeout 60 winepath -w / >/dev/null 2>&1
}

# A server that ends with its last program, so that waiting for it to end
# waits for what wineboot left running and no longer.
make_prefix() {
  mkdir -p "$1"
  WINEPREFIX=$1 wineserver -p0
  WINEPREFIX=$1 timeout 180 wineboot -i >/dev/null 2>&1
  WINEPREFIX=$1 timeout 60 wineserver -w
}

stop_prefix() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  timeout 20 wineserver -k >/dev/null 2>&1
  timeout 20 wineserver -w
}

# begin_run NAME MORVANE_EXE DRIVER_EXE SNAPSHOT: what an end-to-end run
# drives (exe, driver, snapshot), a folder of its own (work), removed with
# the prefix and the display when the script exits, and the start time.
# exe is a copy of the program alone in a folder, as a download is;
# built_exe the program in its build folder, beside the characters that the
# build puts there.
begin_run() {
  built_exe=$(realpath "$2") driver=$(realpath "$3") snapshot=$(realpath "$4") || return 1
  work=$(mktemp -d "/tmp/morvane-$1.XXXXXX") || return 1
  trap 'stop_prefix; stop_display; rm -rf "$work"' EXIT
  exe=$work/program/morvane.exe
  mkdir "$work/program" && cp "$built_exe" "$exe" || return 1
  # Wine runs an i686 program in a 32-bit process.
  start_time_env "$work" -m32
}

# The driver (tests/wine/driver) at $driver, and the value of one fact that
# it reports ("visible 1" -> 1).
drv() { timeout 30 wine "$driver" "$@" 2>/dev/null; }
fact() {
  local name=$1
  shift
  drv "$@" | sed -n "s/^$name //p" | head -1
}

is() { [ "$1" = "$2" ] || { echo "  expected '$2', got '$1'"; return 1; }; }

# The command comes to print the value: the system shows, hides and moves
# windows in its own time.
comes_to() {  # comes_to VALUE COMMAND...
  becomes 20 "$1" "${@:2}" && return 0
  echo "  expected '$1', got '$PRINTED'"
  return 1
}
becomes_fact() { comes_to "$1" fact "${@:2}"; }  # becomes_fact VALUE NAME DRIVER-ARGS...

# The open box as one reading: its caption, its icons and its buttons
# ("モルヴェーン 1 1"). A reading the driver could not finish is taken again.
box_looks() { drv box | sed -n 's/^caption //p; s/^icons //p; s/^buttons //p' | paste -sd ' '; }
box_looks_like() { comes_to "$1" box_looks; }  # box_looks_like "CAPTION ICONS BUTTONS"

click() { xdotool mousemove "$1" "$2" click "${3:-1}"; }

# The clock at its start time (start_time_env); clock_pid is its process.
launch_clock() {
  timeout 300 env "${START_TIME_ENV[@]}" wine "$exe" >/dev/null 2>&1 &
  clock_pid=$!
}

# The same, the pointer away from where the window opens, once its window
# is there.
start_clock() {
  xdotool mousemove 300 200
  launch_clock
  drv wait-clock 60 >/dev/null
}

# Waits for the clock's process to end; false when it does not in time.
ended() { waitfor 20 gone "$clock_pid" >/dev/null; }

# The Windows path of a file in $work; work_windows is that of $work, as
# winepath gives it for the prefix.
in_work() { echo "$work_windows\\$1"; }

# The client area comes to equal the snapshot of one of the six poses at one
# of the REFERENCE_MINUTES, at REFERENCE_SCALE, of the character in the
# folder REFERENCE_CHARACTER when that is set; says which.
REFERENCE_SCALE=1 REFERENCE_CHARACTER=
matches_reference() {  # matches_reference PLACEMENT X,Y [WALLPAPER]
  local placement=$1 at=$2 wallpaper=${3:-} minute pose refs=() capture
  for minute in "${REFERENCE_MINUTES[@]}"; do
    for pose in 0 1 2 3 4 5; do
      "$snapshot" --time "$minute" --pose "$pose" --placement "$placement" --at "$at" \
        --scale "$REFERENCE_SCALE" ${wallpaper:+--wallpaper "$wallpaper"} \
        ${REFERENCE_CHARACTER:+--character "$REFERENCE_CHARACTER"} \
        --out "$work/ref-${minute#*T}-$pose.bmp" || return 1
      refs+=("$(in_work "ref-${minute#*T}-$pose.bmp")")
    done
  done
  capture=$(in_work capture.bmp)
  if waitfor 20 captured_matches "$capture" "${refs[@]}" >/dev/null; then
    local i=${MATCH#matches }
    echo "  the frame of pose $((i % 6)) at ${REFERENCE_MINUTES[i / 6]}"
    return 0
  fi
  echo "  $MATCH"
  return 1
}

MATCH=
captured_matches() {
  drv capture "$1" >/dev/null || return 1
  MATCH=$(drv match "$@")
}
