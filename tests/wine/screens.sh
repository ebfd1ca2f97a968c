#!/usr/bin/env bash
# End-to-end runs of the Windows program under Wine on a screen of 192 dots
# per inch (LogPixels, as Wine reads it) and with stored positions off the
# screen: the window is drawn at scale 2, pixel for pixel the enlarged frame
# of the simulated desktop (snapshot --scale 2), its menu opens where it is
# clicked, and a window stored where no monitor is comes back onto the
# screen while its stored place stays; a smaller screen brings the clock
# wholly onto it and a larger one back. Wine has one density for all its
# monitors and never changes it while a program runs: moving between
# monitors of different densities is for the simulated desktop's tests.
#
# usage: screens.sh MORVANE_EXE DRIVER_EXE SNAPSHOT
# Prints "ok - ..." or "not ok - ..." per check, then "N passed, N failed".
set -uo pipefail
. "$(dirname "$0")/lib.sh"
begin_run screens "$@" || exit 1

is_one_of() {  # is_one_of VALUE CHOICE...
  local value=$1 choice
  shift
  for choice in "$@"; do [ "$value" = "$choice" ] && return 0; done
  echo "  expected one of '$*', got '$value'"
  return 1
}
field() { cut -d' ' -f"$1" <<<"$2"; }
# The top-left corner of the clock's window, with its frame.
corner() { field 1-2 "$(fact outer clock)"; }

# Puts the screen at a density: Wine reads it as a program starts; the
# desktop's own processes start anew with it.
set_density() {
  local key
  for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    timeout 30 wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  done
  timeout 20 wineserver -k
  timeout 60 wineserver -w
}

# The clock's settings: none but those given (NAME VALUE ...).
settings() {
  timeout 30 wine reg delete 'HKCU\Software\Tessaline\Morvane' /f >/dev/null 2>&1
  while [ $# -ge 2 ]; do
    timeout 30 wine reg add 'HKCU\Software\Tessaline\Morvane' /v "$1" /t REG_SZ /d "$2" /f \
      >/dev/null 2>&1
    shift 2
  done
}
# A stored value: its size in bytes and its text.
stored() { drv settings | tr -d '\0' | awk -v name="$1" '$1 == name { print $3, $4 }'; }

# The clock has ended and Wine has let go of it: the next start in this
# prefix is a first one again.
let_go() { ended && drv gone 20 >/dev/null; }
# Exit from the tray icon's menu, the last of its five items.
exit_clock() {
  drv tray right >/dev/null
  local at
  at=($(drv menu 1 5 4)) && click "${at[1]}" "${at[2]}"
  let_go
}

# The client area comes to equal a reference frame drawn at the scale; the
# snapshot's window stands where its client area meets the capture's (the
# simulated frame is 3 pixels times the scale).
shows_reference() {  # shows_reference SCALE PLACEMENT [WALLPAPER]
  local client
  client=$(fact client clock)
  REFERENCE_SCALE=$1
  matches_reference "$2" "$(($(field 1 "$client") - 3 * $1)),$(($(field 2 "$client") - 3 * $1))" \
    "${3:-}"
}

dense_screen() {
  echo "# a screen of 192 dots per inch"
  settings X 500 Y 350
  start_clock
  # Wine 8 knows no per-monitor v2 and takes the manifest's next choice.
  check "the manifest makes the window aware of each monitor's density" \
    is_one_of "$(fact awareness clock)" per-monitor-v2 per-monitor
  check "the window's density is 192" is "$(fact dpi clock)" 192
  local client
  client=$(fact client clock)
  check "the client area is 150 x 300" is "$(field 3-4 "$client")" "150 300"
  check "the window's top-left corner is the stored one" comes_to "500 350" corner
  check "each pixel is a 2 x 2 block: the frame of the simulated desktop at scale 2" \
    shows_reference 2 normal

  # The right button 20, 40 pixels into the client area: the program's
  # pixel 10, 20, which lies there on the screen again.
  local x=$(($(field 1 "$client") + 20)) y=$(($(field 2 "$client") + 40)) at
  click "$x" "$y" 3
  check "the menu opens where the right button was pressed" is "$(fact corner menu-corner)" "$x $y"
  at=($(drv menu 1 5 4)) && click "${at[1]}" "${at[2]}"
  check "its Exit ends the program" let_go
  check "the place saved is the stored one" is "$(stored X), $(stored Y)" "6 500, 6 350"
}

# Over a checker of single pixels, a pinned clock at scale 2 shows the
# wallpaper at the screen's own pixels where its pose is black: the
# simulated desktop's frame at scale 2 over the same checker.
pinned_dense_screen() {
  echo "# pinned, on a screen of 192 dots per inch"
  drv checker "$(in_work wall.bmp)" 1024 768 >/dev/null
  timeout 30 wine reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /t REG_SZ \
    /d "$(in_work wall.bmp)" /f >/dev/null 2>&1
  settings X 100 Y 80 Top 0 Normal 0 Bottom 1
  start_clock
  check "where a pose is black the wallpaper shows at the screen's own pixels" \
    shows_reference 2 pinned "$work/wall.bmp"
  exit_clock
  timeout 30 wine reg delete 'HKCU\Control Panel\Desktop' /v Wallpaper /f >/dev/null 2>&1
}

fixed_scale() {
  echo "# the scale fixed by the user"
  settings X 500 Y 350 Scale 1
  start_clock
  check "Scale 1 at 192 dots per inch: the client area is 75 x 150" \
    is "$(field 3-4 "$(fact client clock)")" "75 150"
  check "and the frame of scale 1" shows_reference 1 normal
  exit_clock
  # As reg add stored it, with a terminating zero, which the program never writes.
  check "the setting is read, never written" is "$(stored Scale)" "4 1"
}

# The window at scale 2 is 156 x 306 with Wine's frame of 3; the screen and
# its work area are 1024 x 768.
off_screen() {
  echo "# stored positions off the screen"
  local x y expected
  while read -r x y expected; do
    settings X "$x" Y "$y"
    start_clock
    check "stored at $x, $y: the window stands at $expected" comes_to "$expected" corner
    exit_clock
    # Written by the program at exit: UTF-16 without a terminating zero.
    check "and saved at exit as stored" is "$(stored X), $(stored Y)" \
      "$((2 * ${#x})) $x, $((2 * ${#y})) $y"
  done <<'EOF'
5000 4000 868 462
-3000 -2000 0 0
-60 100 -60 100
EOF
}

# A change of resolution (resize_screen); Wine tells the running programs
# nothing of it, so the driver sends what Windows would.
change_resolution() { resize_screen "$1" && drv display-change >/dev/null; }

# A smaller screen cuts off a clock that stood wholly on it: the clock
# comes wholly onto it at the nearest place, and goes back when the screen
# is large again. 156 wide at 700, it stands at 644 on a screen 800 wide.
smaller_screen() {
  echo "# a screen that grows smaller under the clock"
  settings X 700 Y 300
  start_clock
  check "it stands where it was put" comes_to "700 300" corner
  change_resolution 800
  check "Windows reports the smaller screen" is "$(fact monitor monitors | cut -d' ' -f1-4)" "0 0 800 768"
  check "the clock comes wholly onto it, at the nearest place" comes_to "644 300" corner
  change_resolution 1024
  check "and goes back when the screen is large again" comes_to "700 300" corner
  exit_clock
  check "the place saved is the user's" is "$(stored X), $(stored Y)" "6 700, 6 300"
}

start_wine_display "$work/xvfb.log" || exit 1
new_prefix "$work/prefix" || exit 1
work_windows=$(winepath -w "$work")
set_density 192
dense_screen
pinned_dense_screen
fixed_scale
off_screen
smaller_screen
echo
summary
