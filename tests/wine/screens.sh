#!/usr/bin/env bash
# End-to-end runs of the Windows program under Wine on a screen of 192 dots
# per inch (LogPixels, as Wine reads it) and with stored positions off the
# screen: the window is drawn at scale 2, pixel for pixel the enlarged frame
# of the simulated desktop (snapshot --scale 2), its menu opens where it is
# clicked, and a window stored where no monitor is comes back onto the
# screen while its stored place stays. Wine has one density for all its
# monitors and never changes it while a program runs: moving between
# monitors of different densities is for the simulated desktop's tests.
#
# usage: screens.sh MORVANE_EXE DRIVER_EXE SNAPSHOT
# Prints "ok - ..." or "not ok - ..." per check, then "N passed, N failed".
set -uo pipefail
exe=$(realpath "$1") driver=$(realpath "$2") snapshot=$(realpath "$3")
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d /tmp/morvane-screens.XXXXXX)
screen_pid=
trap 'stop_prefix; [ -n "$screen_pid" ] && kill "$screen_pid" 2>/dev/null; rm -rf "$work"' EXIT

# A virtual screen of 1024 x 768 on a display number that Xvfb chooses.
start_screen() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  screen_pid=$!
  for _ in $(seq 100); do
    if [ -s "$work/display" ]; then
      export DISPLAY=":$(head -1 "$work/display")"
      return 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start"
  return 1
}

drv() { timeout 30 wine "$driver" "$@" 2>/dev/null; }
fact() {  # fact NAME DRIVER-ARGS...: the value of one fact the driver reports
  local name=$1
  shift
  drv "$@" | sed -n "s/^$name //p" | head -1
}
is() { [ "$1" = "$2" ] || { echo "  expected '$2', got '$1'"; return 1; }; }
is_one_of() {  # is_one_of VALUE CHOICE...
  local value=$1 choice
  shift
  for choice in "$@"; do [ "$value" = "$choice" ] && return 0; done
  echo "  expected one of '$*', got '$value'"
  return 1
}
field() { cut -d' ' -f"$1" <<<"$2"; }
click() { xdotool mousemove "$1" "$2" click "${3:-1}"; }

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

start_clock() {
  xdotool mousemove 300 200
  timeout 300 wine "$exe" >/dev/null 2>&1 &
  clock_pid=$!
  drv wait-clock 60 >/dev/null
}
# The clock's process ends, and Wine has let go of it: the next start is a
# first one again.
ended() {
  for _ in $(seq 100); do
    kill -0 "$clock_pid" 2>/dev/null || { drv gone 20 >/dev/null; return; }
    sleep 0.2
  done
  return 1
}
# Exit from the tray icon's menu, the fourth of its four items.
exit_clock() {
  drv tray right >/dev/null
  local at
  at=($(drv menu 1 4 3)) && click "${at[1]}" "${at[2]}"
  ended
}

# The capture of the client area equals, within ten seconds, the snapshot
# of one of the six poses for the time shown at the scale; the snapshot's
# window stands where its client area meets the capture's (the simulated
# frame is 3 pixels times the scale).
shows_reference() {  # shows_reference SCALE PLACEMENT [WALLPAPER]
  local scale=$1 placement=$2 wallpaper=${3:-} client at before after refs pose
  client=$(fact client clock)
  at="$(($(field 1 "$client") - 3 * scale)),$(($(field 2 "$client") - 3 * scale))"
  for _ in $(seq 10); do
    before=$(date +%Y-%m-%dT%H:%M)
    drv capture "$(winepath -w "$work/capture.bmp")" >/dev/null
    after=$(date +%Y-%m-%dT%H:%M)
    [ "$before" = "$after" ] || continue
    refs=()
    for pose in 0 1 2 3 4 5; do
      "$snapshot" --time "$before" --pose "$pose" --placement "$placement" --at "$at" \
        --scale "$scale" ${wallpaper:+--wallpaper "$wallpaper"} --out "$work/ref$pose.bmp" ||
        return 1
      refs+=("$(winepath -w "$work/ref$pose.bmp")")
    done
    drv match "$(winepath -w "$work/capture.bmp")" "${refs[@]}" >"$work/match" && return 0
    sleep 1
  done
  sed 's/^/  /' "$work/match"
  return 1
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
  check "the window's top-left corner is the stored one" is "$(field 1-2 "$(fact outer clock)")" \
    "500 350"
  check "each pixel is a 2 x 2 block: the frame of the simulated desktop at scale 2" \
    shows_reference 2 normal

  # The right button 20, 40 pixels into the client area: the program's
  # pixel 10, 20, which lies there on the screen again.
  local x=$(($(field 1 "$client") + 20)) y=$(($(field 2 "$client") + 40)) at
  click "$x" "$y" 3
  check "the menu opens where the right button was pressed" is "$(fact corner menu-corner)" "$x $y"
  at=($(drv menu 1 4 3)) && click "${at[1]}" "${at[2]}"
  check "its Exit ends the program" ended
  check "the place saved is the stored one" is "$(stored X), $(stored Y)" "6 500, 6 350"
}

pinned_dense_screen() {
  echo "# pinned, on a screen of 192 dots per inch"
  drv pattern "$(winepath -w "$work/wall.bmp")" 1024 768 >/dev/null
  timeout 30 wine reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /t REG_SZ \
    /d "$(winepath -w "$work/wall.bmp")" /f >/dev/null 2>&1
  settings X 100 Y 80 Top 0 Normal 0 Bottom 1
  start_clock
  check "where a pose is black the wallpaper shows, one pixel of it per 2 x 2 block" \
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
    check "stored at $x, $y: the window stands at $expected" \
      is "$(field 1-2 "$(fact outer clock)")" "$expected"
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

start_screen || exit 1
new_prefix "$work/prefix"
set_density 192
dense_screen
pinned_dense_screen
fixed_scale
off_screen
echo
summary
