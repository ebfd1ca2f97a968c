# Helpers of the end-to-end tests: a desktop on Xvfb with a window manager
# and a tray, the clock started on it with its own settings folder and a
# fixed start time, and what a person at that desktop would look at. Every
# wait is for something seen on the desktop, with a deadline. Sourced by
# tests/xvfb/run and bench/linux/run, after setting WORK.

. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# The clock as an installation has it: a copy of MORVANE, which finds the
# characters of the data folders alone, where the program in its build
# folder (BUILT_MORVANE) finds the sources' own too.
if [ -n "${MORVANE:-}" ] && [ -n "${WORK:-}" ]; then
  BUILT_MORVANE=$MORVANE
  [ -x "$WORK/morvane" ] || cp "$MORVANE" "$WORK/morvane"
  MORVANE=$WORK/morvane
fi

SCREEN_GEOMETRY=1024x768x24
TITLE="モルヴェーン"

# The desktop: Xvfb, openbox, and trayer.
TRAY_PID=
start_desktop() {
  start_display "$SCREEN_GEOMETRY" "$WORK/xvfb.log" || return 1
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

# The work area is the window manager's last word as it comes up; the tray
# places itself by it. One that ended may have left its own behind.
start_window_manager() {
  xprop -root -remove _NET_WORKAREA 2>/dev/null
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  echo $! >"$WORK/wm"
  waitfor 20 workarea_set || { echo "openbox did not start:" >&2; cat "$WORK/openbox.log" >&2; return 1; }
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

# The window that a window manager names as its own lives as long as it.
window_manager_running() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '/window id/ { print $NF }')
  [ -n "$check" ] && xwininfo -id "$check" >/dev/null 2>&1
}

stop_tray() {
  stop_recorded tray
  TRAY_PID=
}

stop_desktop() {
  stop_tray
  stop_window_manager
  stop_display
}

# The clock, started with the settings under $CONFIG, the user's data (its
# characters) under $DATA when that is set, its clock set to the start time
# (start_time_env), and CLOCK_ENV besides. CLOCK_PID is the process.
# CLOCK_SCALE is the whole-number scale it is to draw at.
CLOCK_PID=
CLOCK_ENV=()
CLOCK_SCALE=1
start_clock() {
  env XDG_CONFIG_HOME="$CONFIG" ${DATA:+XDG_DATA_HOME="$DATA"} XDG_RUNTIME_DIR="$RUNTIME" \
    "${START_TIME_ENV[@]}" "${CLOCK_ENV[@]}" "$MORVANE" >>"$WORK/clock.log" 2>&1 &
  CLOCK_PID=$!
  echo "$CLOCK_PID" >>"$WORK/clocks"
}

# Waits for the clock to end by itself; EXIT_CODE is its exit code, or
# "timeout" when it did not end in ten seconds.
EXIT_CODE=
wait_for_exit() {
  local pid=$1
  if ! waitfor 10 gone "$pid" >/dev/null; then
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
  while read -r pid; do
    kill -KILL "$pid" 2>/dev/null && waitfor 5 gone "$pid"
  done <"$WORK/clocks"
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

# The clock window's size at CLOCK_SCALE: the 75 x 150 client area and the
# 3-pixel frame, each pixel a block of the scale.
clock_size() { echo "$((81 * CLOCK_SCALE))x$((156 * CLOCK_SCALE))"; }

clock_window() {
  local w
  for w in $(xdotool search --all --pid "$1" --name "^$TITLE\$" 2>/dev/null); do
    [ "$(window_size "$w")" = "$(clock_size)" ] && echo "$w" && return 0
  done
  return 1
}

# The icon, once the tray has taken it in: a small window of the process
# whose parent is the tray's, not the root window.
tray_icon() {
  local w size
  for w in $(windows_of "$1"); do
    size=$(window_size "$w")
    [ "$size" != "$(clock_size)" ] && [ "${size%x*}" -le 64 ] && embedded "$w" && echo "$w" &&
      return 0
  done
  return 1
}

embedded() {
  local root parent
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  parent=$(xwininfo -tree -id "$1" | awk '/Parent window id:/ { print $4 }')
  [ -n "$parent" ] && [ "$parent" != "$root" ]
}

is_viewable() { [ "$(map_state "$1")" = IsViewable ]; }
is_unmapped() { [ "$(map_state "$1")" = IsUnMapped ]; }

# Waits for the clock's window, its tray icon (not with --no-tray) and its
# first frame: a reference frame of the snapshot options given, the normal
# placement without any. Sets WINDOW and ICON.
WINDOW= ICON=
wait_for_clock() {
  local tray=yes
  if [ "${1:-}" = --no-tray ]; then
    tray=
    shift
  fi
  waitfor 15 clock_window "$CLOCK_PID" || return 1
  WINDOW=$(clock_window "$CLOCK_PID")
  if [ -n "$tray" ]; then
    waitfor 10 tray_icon "$CLOCK_PID" || return 1
    ICON=$(tray_icon "$CLOCK_PID")
  fi
  shows_reference "$WORK/first-frame.png" "$@"
}

net_wm_state() { xprop -id "$1" _NET_WM_STATE; }
window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE; }

# The placement the window manager holds: desktop (a window of the desktop's
# own, beneath every other and left in place while the desktop is shown),
# above, below or normal.
wm_layer() {
  case "$(window_type "$1")" in *_NET_WM_WINDOW_TYPE_DESKTOP*) echo desktop; return 0 ;; esac
  case "$(net_wm_state "$1")" in
    *_NET_WM_STATE_ABOVE*) echo above ;;
    *_NET_WM_STATE_BELOW*) echo below ;;
    *) echo normal ;;
  esac
}

# A window that taskbars and pagers both leave out.
skips_taskbar_and_pager() {
  local state
  state=$(net_wm_state "$1")
  [[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* && "$state" == *_NET_WM_STATE_SKIP_PAGER* ]]
}

# The windows of a process that a taskbar shows, read as taskbars read them:
# those in the window manager's list of its windows, but for the ones marked
# to be left out and those of the desktop and of docks.
taskbar_entries() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST | sed -n 's/.*# //p' | tr -d ,); do
    [ "$(xprop -id "$w" _NET_WM_PID | awk '{ print $NF }')" = "$1" ] || continue
    case "$(net_wm_state "$w") $(window_type "$w")" in
      *_NET_WM_STATE_SKIP_TASKBAR* | *_NET_WM_WINDOW_TYPE_DESKTOP* | *_NET_WM_WINDOW_TYPE_DOCK*) ;;
      *) echo "$w" ;;
    esac
  done
}

# yes when the window manager stacks the first window above the second.
stacked_above() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d , |
    awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" \
      '{ for (i = 1; i <= NF; i++) { if ($i == a) at = i; if ($i == b) bt = i } }
       END { print (at && bt && at > bt) ? "yes" : "no" }'
}

# "Show desktop", as a panel's button asks the window manager for it: on or off.
show_desktop() {
  wmctrl -k "$1"
  becomes 5 "$([ "$1" = on ] && echo 1 || echo 0)" showing_desktop
}
showing_desktop() { xprop -root _NET_SHOWING_DESKTOP | awk '{ print $NF }'; }

# Two clicks closer together than the toolkit's double-click time (400 ms)
# are one double click to it, and nothing shows when that time is over: a
# click waits out what is left of it since the click before.
CLICK_SPACING=500000 # microseconds
LAST_CLICK=0
click_apart() {
  local left=$((LAST_CLICK + CLICK_SPACING - $(microseconds)))
  if [ "$left" -gt 0 ]; then sleep "$(awk -v us="$left" 'BEGIN { printf "%.6f", us / 1e6 }')"; fi
}

# click_on WINDOW X Y [XDOTOOL CLICK OPTIONS] BUTTON
click_on() {
  click_apart
  xdotool mousemove --window "$1" "$2" "$3" click "${@:4}"
  LAST_CLICK=$(microseconds)
}

press_at() {
  click_apart
  xdotool mousemove "$1" "$2" mousedown 1
  LAST_CLICK=$(microseconds)
}

tray_click() { click_on "$ICON" 11 11 "$@"; }

# The open menus: the process's pop-up windows but its tray icon and its
# tooltip.
menu_windows() {
  local w
  for w in $(windows_of "$1"); do
    if [ "$w" != "$ICON" ] && pops_up "$w" && ! is_tooltip "$w"; then echo "$w"; fi
  done
}
pops_up() { xwininfo -id "$1" | grep -q 'Override Redirect State: yes'; }
is_tooltip() { xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q _TOOLTIP; }
menu_window() {
  local menus
  menus=$(menu_windows "$1")
  [ -n "$menus" ] && echo "${menus%%$'\n'*}"
}
menus_shown() { menu_windows "$CLOCK_PID" | wc -l; }

# The open menu inside its border, captured to $WORK/menu.png.
capture_menu() {
  local menu
  menu=$(menu_window "$CLOCK_PID") || return 1
  import -window "$menu" "$WORK/menu-whole.png" &&
    convert "$WORK/menu-whole.png" -shave 3x3 +repage "$WORK/menu.png"
}

# Rows of ink in a picture, top first: "TOP HEIGHT" per row; gaps of up to
# three pixels are inside a row.
ink_rows() {
  convert "$1" -colorspace gray -threshold "${INK_THRESHOLD:-50%}" -negate -scale '1x!' -depth 8 txt:- |
    awk -F'[,:()]' 'NR > 1 && $4 > 0 {
                      if (inrun && $2 - last > 3) print start, last - start + 1
                      if (!inrun || $2 - last > 3) start = $2
                      inrun = 1; last = $2 }
                    END { if (inrun) print start, last - start + 1 }'
}

# The open menu's first item is greyed out: the menu captured (capture_menu,
# to MENU_PNG, else $WORK/menu.png), its rows of ink found at a threshold
# that greyed text passes too, the first row's darkest pixel far lighter
# than the last row's. Themes draw greyed text lighter or darker; this
# holds for each.
first_item_greyed() {
  local picture=${MENU_PNG:-$WORK/menu.png} rows first last
  capture_menu || return 1
  rows=$(INK_THRESHOLD=85% ink_rows "$picture")
  [ "$(echo "$rows" | wc -l)" -eq "$MENU_ITEMS" ] || return 1
  first=$(darkest_in_row "$picture" $(echo "$rows" | sed -n 1p))
  last=$(darkest_in_row "$picture" $(echo "$rows" | sed -n '$p'))
  [ "$first" -ge $((last + 25)) ]
}
darkest_in_row() {
  convert "$1" -crop "x$3+0+$2" +repage -colorspace gray -format '%[fx:round(100*minima)]' info:
}

# The menu has drawn its items: five, or six with the characters' submenu.
MENU_ITEMS=5
menu_painted() { capture_menu && [ "$(ink_rows "$WORK/menu.png" | wc -l)" -eq "$MENU_ITEMS" ]; }

# Opens the menu from the tray icon and moves the pointer off it, so that
# no item is under it; waits until it is drawn and so takes the keys.
open_tray_menu() {
  tray_click 3
  waitfor 5 menu_window "$CLOCK_PID" || return 1
  xdotool mousemove 5 5
  waitfor 5 menu_painted
}

# The items of the menu, top first, and of its submenus.
MENU_SHOW=0 MENU_WINDOW=1 MENU_SETTINGS=2 MENU_VERSION=3 MENU_EXIT=4
PLACE_TOP=0 PLACE_NORMAL=1 PLACE_PINNED=2
SETTING_START=0 SETTING_SIZE=1 SETTING_FOLDER=2 SETTING_LANGUAGE=3

# Chooses from the open menu with the keyboard: the item at an index of the
# menu, or with more indexes the item of the submenu there, and of the one
# in that. Waits until the menus are gone; what the item does is for the
# caller to wait for.
choose() {
  local i
  for ((i = 0; i <= $1; i++)); do xdotool key Down; done
  local open=1 index
  for index in "${@:2}"; do
    xdotool key Right
    open=$((open + 1))
    becomes 5 "$open" menus_shown || return 1
    for ((i = 0; i < index; i++)); do xdotool key Down; done
  done
  xdotool key Return
  becomes 5 0 menus_shown
}

place() {
  open_tray_menu || return 1
  choose "$MENU_WINDOW" "$1"
}

# Waits until the program has handled the pointer events sent so far: the
# menu that the tray icon opens now comes after them. Closes it again.
catch_up() {
  open_tray_menu || return 1
  xdotool key Escape
  becomes 5 0 menus_shown
}

capture_client() {
  local at s=$CLOCK_SCALE
  at=$(window_position "$WINDOW")
  import -window root -crop "$((75 * s))x$((150 * s))+$((${at%,*} + 3 * s))+$((${at#*,} + 3 * s))" \
    +repage "$1"
}

pixels_digest() { convert "$1" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# The reference frames of the headless desktop for the snapshot options
# given, each pose at each of the REFERENCE_MINUTES: the name of a file that
# lists the digest of each frame's pixels, made once per set of options.
reference_digests() {
  local list minute pose
  list=$WORK/references-$(echo "$CLOCK_SCALE $*" | md5sum | cut -c1-8)
  if [ ! -s "$list" ]; then
    for minute in "${REFERENCE_MINUTES[@]}"; do
      for pose in 0 1 2 3 4 5; do
        "$SNAPSHOT" --time "$minute" --pose "$pose" --scale "$CLOCK_SCALE" "$@" \
          --out "$WORK/reference.png" || return 1
        pixels_digest "$WORK/reference.png"
      done
    done >"$list.new" || return 1
    mv "$list.new" "$list"
  fi
  echo "$list"
}

# shows_reference CAPTURE [SNAPSHOT OPTIONS...]: the client area comes to
# equal one of the reference frames, pixel for pixel, within FRAME_SECONDS;
# CAPTURE keeps the last look at it.
FRAME_SECONDS=10
shows_reference() {
  local capture=$1 list
  shift
  list=$(reference_digests "$@") || return 1
  waitfor "$FRAME_SECONDS" captured_in "$capture" "$list"
}

# shown_now CAPTURE [SNAPSHOT OPTIONS...]: the client area is one of the
# reference frames at a single look, now.
shown_now() {
  local capture=$1 list
  shift
  list=$(reference_digests "$@") && captured_in "$capture" "$list"
}

captured_in() { capture_client "$1" && grep -qx "$(pixels_digest "$1")" "$2"; }

# shows_pose CAPTURE: the pinned client area comes to show the pose of one
# of the reference frames, whatever the desktop shows through around it:
# the pixels that a pinned frame over a wallpaper of one colour does not
# take from the wallpaper are compared.
shows_pose() {
  local list
  list=$(pose_references) || return 1
  waitfor "$FRAME_SECONDS" captured_pose_in "$1" "$list"
}

# Per reference frame, a mask of its pose (white) and the digest of the
# frame under it, one "MASK DIGEST" a line; made once.
pose_references() {
  local list=$WORK/poses-$CLOCK_SCALE minute pose n=0
  if [ ! -s "$list" ]; then
    convert -size "${SCREEN_GEOMETRY%x*}" xc:'#ff00ff' BMP3:"$WORK/one-colour.bmp" || return 1
    for minute in "${REFERENCE_MINUTES[@]}"; do
      for pose in 0 1 2 3 4 5; do
        n=$((n + 1))
        "$SNAPSHOT" --time "$minute" --pose "$pose" --scale "$CLOCK_SCALE" --placement pinned \
          --wallpaper "$WORK/one-colour.bmp" --out "$WORK/pose.png" || return 1
        convert "$WORK/pose.png" -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' \
          -negate "$WORK/pose-mask-$n.png" || return 1
        echo "$WORK/pose-mask-$n.png $(masked_digest "$WORK/pose.png" "$WORK/pose-mask-$n.png")"
      done
    done >"$list.new" || return 1
    mv "$list.new" "$list"
  fi
  echo "$list"
}

masked_digest() {
  convert "$1" "$2" -compose multiply -composite -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

captured_pose_in() {
  local mask digest
  capture_client "$1" || return 1
  while read -r mask digest; do
    [ "$(masked_digest "$1" "$mask")" = "$digest" ] && return 0
  done <"$2"
  return 1
}

settings_file() { echo "$CONFIG/tessaline/morvane.ini"; }

# Presses the left button on a point of the window's client area and moves
# the pointer by DX, DY with the button held, until the window stands at its
# new place, DRAG_TO. A window manager moves it while holding the pointer;
# without one the window follows the pointer itself. Where a window manager
# runs, its events are watched from the press on (stop_watching ends it).
DRAG_TO=
hold_and_move() {
  local at x y
  at=$(window_position "$WINDOW")
  x=$((${at%,*} + 40)) y=$((${at#*,} + 120))
  DRAG_TO=$((${at%,*} + $1)),$((${at#*,} + $2))
  if window_manager_running; then
    watch_window "$x" "$y" || return 1
    press_at "$x" "$y"
    waitfor 5 event_seen 'mode NotifyGrab' && move_held "$x" "$y" "$1" "$2" "$DRAG_TO"
  else
    press_at "$x" "$y"
    # The window follows the pointer from where it is when the program takes
    # the press, which shows nowhere: the pointer rests a moment first.
    sleep 0.3
    move_held "$x" "$y" "$1" "$2" "$DRAG_TO"
  fi
}

# Drags the window by DX, DY (hold_and_move), and waits until it stands at
# its new place and the program has been told so: a window manager lets go
# of the pointer and then tells the program. The button is let go, and the
# watching ended, whatever happens.
drag_by() {
  local held=0
  hold_and_move "$@" || held=1
  xdotool mouseup 1
  if [ "$held" -eq 0 ] && [ -n "$EVENTS_PID" ]; then waitfor 5 told_place "$DRAG_TO" || held=1; fi
  [ -z "$EVENTS_PID" ] || stop_watching
  [ "$held" -eq 0 ]
}

# move_held X Y DX DY TO: the pointer goes from X, Y by DX, DY in steps, and
# the window comes to stand at TO.
move_held() {
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove $(($1 + $3 * i / 10)) $(($2 + $4 * i / 10)); done
  becomes 5 "$5" window_position "$WINDOW" && return 0
  echo "the window stands at $PRINTED, not $5"
  return 1
}

# Events as xev prints them, in $WORK/events, while EVENTS_PID runs.
EVENTS_PID=
start_watching() {
  xev "$@" >"$WORK/events" 2>&1 &
  EVENTS_PID=$!
}

# The clock window's events. xev is listening once the pointer coming into
# the window at X, Y shows there.
watch_window() {
  start_watching -id "$WINDOW" -event structure -event mouse
  waitfor 5 entering_seen "$1" "$2"
}

# What happens to the root window's children: their maps and unmaps. xev is
# listening once a mark put on the root window shows there.
watch_root() {
  start_watching -root -event substructure -event property
  waitfor 5 mark_seen
}
mark_seen() {
  xprop -root -f _MORVANE_TESTS 8s -set _MORVANE_TESTS watching
  event_seen '(_MORVANE_TESTS)'
}

# The window (a child of the root window) has been mapped.
map_seen() {
  awk -v window="window $(printf '0x%x' "$1")," '/^MapNotify/ { getline; if (index($0, window)) seen = 1 }
                                                 END { exit !seen }' "$WORK/events"
}

# The pointer comes in from just right of the window.
entering_seen() {
  xdotool mousemove $(($1 + 90)) "$2" mousemove "$1" "$2"
  event_seen '^EnterNotify'
}

event_seen() { grep -q "$1" "$WORK/events"; }

# The window manager has let the pointer go and then told the program that
# its window is at X,Y.
told_place() {
  awk -v at="($1)" '/mode NotifyUngrab/ { free = 1 }
                    free && /^ConfigureNotify/ { getline; if (index($0, at)) told = 1 }
                    END { exit !told }' "$WORK/events"
}

stop_watching() {
  kill "$EVENTS_PID" 2>/dev/null
  waitfor 5 gone "$EVENTS_PID"
  EVENTS_PID=
}


# put_characters N: N characters in the user's folder under $DATA, copies of
# the one the tests use (res/characters/tinker) under the ids c001 ... and
# the names "Robot 001" ... ("ロボット 001" ... in Japanese), so that the
# last of them is the last of the menu's list in either language.
put_characters() {
  local root=$DATA/morvane/characters n id
  mkdir -p "$root"
  for ((n = 1; n <= $1; n++)); do
    printf -v id 'c%03d' "$n"
    cp -r "$(dirname "${BASH_SOURCE[0]}")/../../res/characters/tinker" "$root/$id"
    rm "$root/$id/character.ini"
    sed -e "s/^Name=.*/Name=Robot ${id#c}/" -e "s/^Name\[ja\]=.*/Name[ja]=ロボット ${id#c}/" \
      "$(dirname "${BASH_SOURCE[0]}")/../../res/characters/tinker/character.ini" >"$root/$id/character.ini"
  done
}
