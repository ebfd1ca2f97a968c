# Helpers of the end-to-end tests: a desktop on Xvfb with a window manager
# and a tray, the clock started on it with its own settings folder and a
# fixed start time, and what a person at that desktop would look at. Every
# wait is bounded. Sourced by tests/xvfb/run and bench/linux/run.

SCREEN_GEOMETRY=1024x768x24
START_TIME="2026-12-20 12:35:00"
TITLE="モルヴェーン"

FAKETIME_LIB=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketimeMT\.so\.1$' | head -1)

# waitfor SECONDS COMMAND...: runs the command every tenth of a second until
# it succeeds; fails when the time is up.
waitfor() {
  local limit=$(($1 * 10)) i
  shift
  for ((i = 0; i < limit; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "timed out: $*"
  return 1
}

# The desktop: Xvfb on $DISPLAY, openbox, and trayer.
XVFB_PID= TRAY_PID=
start_desktop() {
  if xdpyinfo >/dev/null 2>&1; then
    echo "display $DISPLAY is taken: choose another with --display" >&2
    return 1
  fi
  Xvfb "$DISPLAY" -screen 0 "$SCREEN_GEOMETRY" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  waitfor 10 xdpyinfo || { echo "Xvfb did not start" >&2; return 1; }
  start_window_manager || return 1
  start_tray
}

# A tray started while the window manager is still coming up can be left
# unmapped; it is started again then.
start_tray() {
  local try
  for try in 1 2 3; do
    trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
      >"$WORK/trayer.log" 2>&1 &
    TRAY_PID=$!
    echo "$TRAY_PID" >"$WORK/tray"
    waitfor 10 xdotool search --onlyvisible --class trayer >/dev/null && return 0
    stop_tray
  done
  echo "the tray did not come up" >&2
  return 1
}

start_window_manager() {
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  echo $! >"$WORK/wm"
  # The work area is the window manager's last word as it comes up; the
  # tray places itself by it.
  waitfor 10 workarea_set || { echo "openbox did not start" >&2; return 1; }
}

# Ends the process whose id was recorded in $WORK/NAME, and waits for it.
stop_recorded() {
  [ -f "$WORK/$1" ] || return 0
  local pid
  pid=$(cat "$WORK/$1")
  kill "$pid" 2>/dev/null
  waitfor 5 gone "$pid"
  rm -f "$WORK/$1"
}

stop_window_manager() { stop_recorded wm; }

workarea_set() { xprop -root _NET_WORKAREA | grep -q ' = '; }

stop_tray() {
  stop_recorded tray
  TRAY_PID=
}

gone() { ! kill -0 "$1" 2>/dev/null; }

stop_desktop() {
  stop_tray
  local pid
  stop_window_manager
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}

# The clock, started with the settings under $CONFIG and the start time
# fixed for this process only. CLOCK_PID is the process.
CLOCK_PID=
start_clock() {
  env XDG_CONFIG_HOME="$CONFIG" XDG_RUNTIME_DIR="$RUNTIME" TZ=UTC \
    LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$START_TIME" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$MORVANE" >>"$WORK/clock.log" 2>&1 &
  CLOCK_PID=$!
  echo "$CLOCK_PID" >>"$WORK/clocks"
}

# Waits for the clock to end by itself; EXIT_CODE is its exit code, or
# "timeout" when it did not end in ten seconds.
EXIT_CODE=
wait_for_exit() {
  local pid=$1 i
  for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    EXIT_CODE=timeout
    return 0
  fi
  EXIT_CODE=0
  wait "$pid" || EXIT_CODE=$?
}

# Ends every clock started so far that still runs.
stop_clocks() {
  [ -f "$WORK/clocks" ] || return 0
  local pid
  while read -r pid; do kill -KILL "$pid" 2>/dev/null; done <"$WORK/clocks"
  rm -f "$WORK/clocks"
  CLOCK_PID=
}

# Windows of a process by their sizes: the clock window is 81 x 156 (the
# client area and the frame), the tray icon is what the tray made of it.
windows_of() { xdotool search --all --onlyvisible --pid "$1" --class morvane 2>/dev/null; }
window_size() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
window_position() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x "," y}'
}
map_state() { xwininfo -id "$1" | awk '/Map State:/ {print $3}'; }

clock_window() {
  local w
  for w in $(xdotool search --all --pid "$1" --name "^$TITLE\$" 2>/dev/null); do
    [ "$(window_size "$w")" = 81x156 ] && echo "$w" && return 0
  done
  return 1
}

tray_icon() {
  local w size
  for w in $(windows_of "$1"); do
    size=$(window_size "$w")
    [ "$size" != 81x156 ] && [ "${size%x*}" -le 64 ] && echo "$w" && return 0
  done
  return 1
}

is_viewable() { [ "$(map_state "$1")" = IsViewable ]; }
is_unmapped() { [ "$(map_state "$1")" = IsUnMapped ]; }

# Waits for the clock's window and icon; sets WINDOW and ICON.
WINDOW= ICON=
wait_for_clock() {
  waitfor 15 clock_window "$CLOCK_PID" || return 1
  WINDOW=$(clock_window "$CLOCK_PID")
  if [ "${1:-}" != --no-tray ]; then
    waitfor 10 tray_icon "$CLOCK_PID" || return 1
    ICON=$(tray_icon "$CLOCK_PID")
  fi
  # The first frame is painted once the window is up.
  sleep 0.5
}

net_wm_state() { xprop -id "$1" _NET_WM_STATE; }

# The placement the window manager holds: above, below or normal.
wm_layer() {
  case "$(net_wm_state "$1")" in
    *_NET_WM_STATE_ABOVE*) echo above ;;
    *_NET_WM_STATE_BELOW*) echo below ;;
    *) echo normal ;;
  esac
}

tray_click() {
  xdotool mousemove --window "$ICON" 11 11 click "$1"
  sleep 0.4
}

menu_window() {
  local w
  for w in $(windows_of "$1"); do
    [ "$w" != "$WINDOW" ] && [ "$w" != "$ICON" ] && echo "$w" && return 0
  done
  return 1
}

# Opens the menu from the tray icon and moves the pointer off it.
open_tray_menu() {
  tray_click 3
  waitfor 5 menu_window "$CLOCK_PID" || return 1
  xdotool mousemove 5 5
  sleep 0.3
}

# The items of the menu, top first, and of its submenu.
MENU_SHOW=0 MENU_WINDOW=1 MENU_VERSION=2 MENU_EXIT=3
PLACE_TOP=0 PLACE_NORMAL=1 PLACE_PINNED=2

# Chooses from the open menu with the keyboard: the item at an index of the
# menu, or with a second index the item of the submenu there.
choose() {
  local i
  for ((i = 0; i <= $1; i++)); do xdotool key Down; done
  if [ $# -gt 1 ]; then
    xdotool key Right
    sleep 0.2
    for ((i = 0; i < $2; i++)); do xdotool key Down; done
  fi
  xdotool key Return
  sleep 0.5
}

place() {
  open_tray_menu || return 1
  choose "$MENU_WINDOW" "$1"
}

capture_client() {
  local at
  at=$(window_position "$WINDOW")
  import -window root -crop "75x150+$((${at%,*} + 3))+$((${at#*,} + 3))" +repage "$1"
}

# The reference frames of the headless desktop for the start minute and the
# one after it (a slow step may cross the minute): the capture must equal
# one of them, pixel for pixel.
matches_reference() {
  local capture=$1
  shift
  local minute pose reference tag
  tag=$(echo "$*" | md5sum | cut -c1-8)
  for minute in 2026-12-20T12:35 2026-12-20T12:36; do
    for pose in 0 1 2 3 4 5; do
      reference="$WORK/reference-${minute#*T}-$pose-$tag.png"
      [ -f "$reference" ] ||
        "$SNAPSHOT" --time "$minute" --pose "$pose" "$@" --out "$reference" || return 1
      [ "$(compare -metric AE "$capture" "$reference" null: 2>&1)" = 0 ] && return 0
    done
  done
  return 1
}

settings_file() { echo "$CONFIG/tessaline/morvane.ini"; }

# Drags the window by the left button from a point of its client area.
drag_by() {
  local at x y i
  at=$(window_position "$WINDOW")
  x=$((${at%,*} + 40)) y=$((${at#*,} + 120))
  xdotool mousemove "$x" "$y"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.3
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((x + $1 * i / 10)) $((y + $2 * i / 10))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.5
}
