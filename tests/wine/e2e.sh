#!/usr/bin/env bash
# End-to-end runs of the Windows program under Wine on Xvfb, driven from
# outside: by the registry (wine reg), by the shell's tray messages and real
# pointer clicks (driver, xdotool), and compared with the frames the
# simulated desktop draws (snapshot). Every scenario runs in a fresh Wine
# prefix; the clock starts at a fixed time; every wait is for something the
# driver sees, with a deadline.
#
# usage: e2e.sh MORVANE_EXE DRIVER_EXE SNAPSHOT
# Prints "ok - ..." or "not ok - ..." per check, then "N passed, N failed".
set -uo pipefail
. "$(dirname "$0")/lib.sh"
begin_run e2e "$@" || exit 1

# drag FROM-X FROM-Y TO-X TO-Y [--moves]: the left button held from one
# point to the other, in steps, and let go whatever happens. With --moves
# the clock's move loop takes the pointer before it goes, and has let it go
# at the end. Either way the system has seen the press and the release.
drag() {
  local dx=$((($3 - $1) / 5)) dy=$((($4 - $2) / 5)) held=0
  xdotool mousemove "$1" "$2" mousedown 1
  becomes_fact 1 left-button pointer || held=1
  if [ "$held" -eq 0 ] && [ "${5:-}" = --moves ]; then becomes_fact 1 moving clock || held=1; fi
  if [ "$held" -eq 0 ]; then
    for _ in 1 2 3 4 5; do xdotool mousemove_relative -- "$dx" "$dy"; done
  fi
  xdotool mouseup 1
  [ "$held" -eq 0 ] && becomes_fact 0 left-button pointer && becomes_fact 0 moving clock
}

# A fresh prefix for a scenario.
fresh_prefix() {
  new_prefix "$work/prefix-$1" || return 1
  work_windows=$(winepath -w "$work")
}

reg_sz() { timeout 30 wine reg add 'HKCU\Software\Tessaline\Morvane' /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }

# Opens the clock's menu from the tray icon and clicks the item at the
# places given: item INDEX (of the MENU_ITEMS); with SUBINDEX, the item of
# the submenu that INDEX opens (of SUBMENU_ITEMS); with SUBSUBINDEX, the item
# of the submenu that one opens (of SUBSUBMENU_ITEMS). The pointer rests on
# an item to open its submenu. Without a character of one's own the menu is
# Show, the window's placements, the settings, the version box and Exit.
MENU_ITEMS=5 SUBMENU_ITEMS=3 SUBSUBMENU_ITEMS=4
menu() {
  drv tray right >/dev/null
  local counts=("$MENU_ITEMS" "$SUBMENU_ITEMS" "$SUBSUBMENU_ITEMS") depth=0 at index
  for index in "$@"; do
    at=($(drv menu $((depth + 1)) "${counts[depth]}" "$index")) || return 1
    depth=$((depth + 1))
    if [ "$depth" -lt $# ]; then
      xdotool mousemove "${at[1]}" "${at[2]}"
    else
      click "${at[1]}" "${at[2]}"
    fi
  done
  becomes_fact 0 menus menus >/dev/null
}

# The open box is at least as wide as its title bar needs for the caption.
box_fits_its_caption() {
  local facts width needed
  facts=$(drv box)
  width=$(sed -n 's/^width //p' <<<"$facts") needed=$(sed -n 's/^title-bar //p' <<<"$facts")
  echo "  the box is $width wide, its caption needs $needed"
  [ -n "$width" ] && [ -n "$needed" ] && [ "$needed" -le "$width" ]
}

first_start() {
  echo "# first start, tray and menu, exit"
  fresh_prefix first
  start_clock
  check "the window stands at (500, 350) with its frame" is "$(fact outer clock)" "500 350 581 506"
  check "the client area is 75 x 150 inside the frame" is "$(fact client clock)" "503 353 75 150"
  check "the window is shown" is "$(fact visible clock)" 1
  check "it is owned by the application's hidden window: no taskbar entry" \
    is "$(fact owned clock) $(fact owner-visible clock) $(fact appwindow clock)" "1 0 0"
  check "the application's window is titled" is "$(fact owner-text clock)" "モルヴェーン"
  check "the tray icon is there" is "$(fact icons tray-icons)" 1
  check "the vendor key exists, the section not yet" \
    bash -c "timeout 30 wine reg query 'HKCU\\Software\\Tessaline' >/dev/null 2>&1 &&
             ! timeout 30 wine reg query 'HKCU\\Software\\Tessaline\\Morvane' >/dev/null 2>&1"
  check "the client area is a reference frame of the time shown" matches_reference normal 500,350

  local icon
  icon=($(drv tray-icons | sed -n 's/^icon-at //p'))
  click "${icon[0]}" "${icon[1]}"
  check "a click on the tray icon hides the window" becomes_fact 0 visible clock
  drv tray left >/dev/null
  check "the left button on the icon shows it again" becomes_fact 1 visible clock
  drv tray double >/dev/null
  check "a double click toggles it once" becomes_fact 0 visible clock
  drv tray left >/dev/null
  becomes_fact 1 visible clock >/dev/null

  menu 0
  check "Show hides the shown window" becomes_fact 0 visible clock
  menu 1 0
  check "always on top: the window is topmost" becomes_fact 1 topmost clock
  check "and on screen, though Show still reads as hidden" becomes_fact 1 visible clock
  menu 3
  check "a box of the clock's stands above the clock on top" is "$(fact above-clock box)" 1
  drv box-ok >/dev/null
  menu 1 1
  check "normal: no longer topmost" becomes_fact 0 topmost clock

  menu 3
  check "the version box: caption" is "$(fact caption box)" "モルヴェーン バージョン情報"
  check "the version box: text in three lines" is "$(drv box | sed -n '/^text /,/^icons /p' | head -3 | tr '\n' '|')" \
    "text   モルヴェーン ver1.10||Copyright (C) Tessaline|"
  check "the version box: information icon, one OK" box_looks_like "モルヴェーン バージョン情報 1 1"
  check "the version box: as wide as its title bar needs for the caption" box_fits_its_caption
  drv box-ok >/dev/null
  check "once the box is gone the window takes input again" becomes_fact 1 enabled clock

  drag 540 430 640 480 --moves
  check "the left button drags the window" becomes_fact "600 400 681 556" outer clock

  menu 4
  check "Exit ends the program" ended
  check "the tray icon is gone" is "$(fact icons tray-icons)" 0
  check "six REG_SZ values, without terminating zeros" is "$(drv settings | sort | tr '\n' '|')" \
    "Bottom REG_SZ 2 0|Normal REG_SZ 2 1|Top REG_SZ 2 0|Visible REG_SZ 2 0|X REG_SZ 6 600|Y REG_SZ 6 400|"
}

second_start() {
  echo "# a second start"
  fresh_prefix second
  start_clock
  local first=$clock_pid
  menu 1 0
  becomes_fact 1 topmost clock >/dev/null
  launch_clock
  check "the second start says the clock runs" is "$(fact text box)" "モルヴェーンはすでに起動されています"
  check "its box stands above the clock on top" is "$(fact above-clock box)" 1
  check "its box: titled, no icon, one OK" box_looks_like "モルヴェーン 0 1"
  check "one clock only" is "$(fact clocks clock)" 1
  drv box-ok >/dev/null
  check "the second start ends once the box is dismissed" ended
  clock_pid=$first
  check "the first clock runs on" is "$(fact clocks clock)" 1
  drv taskbar-created >/dev/null
  # Posted messages are handled in order: once the tray click posted after
  # it has shown, the broadcast has been handled.
  drv tray left >/dev/null
  becomes_fact 0 visible clock >/dev/null
  check "after the taskbar comes up anew there is still one icon" is "$(fact icons tray-icons)" 1
  drv tray left >/dev/null
  becomes_fact 1 visible clock >/dev/null
  check "ending the session saves the settings" bash -c "
    timeout 60 wineboot -e >/dev/null 2>&1
    timeout 60 wine '$driver' settings 2>/dev/null | grep -q '^X REG_SZ 6 500'"
}

prepared_settings() {
  echo "# settings prepared in the registry"
  fresh_prefix hidden-pinned
  drv pattern "$(in_work wall.bmp)" 1024 768 >/dev/null
  timeout 30 wine reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /t REG_SZ /d "$(in_work wall.bmp)" /f >/dev/null 2>&1
  reg_sz X 100
  reg_sz Y 80
  reg_sz Visible 0
  reg_sz Top 0
  reg_sz Normal 0
  reg_sz Bottom 1
  start_clock
  check "a stored position is taken" is "$(fact outer clock)" "100 80 181 236"
  check "Visible 0: the window starts hidden" is "$(fact visible clock)" 0
  check "and the tray icon is there" is "$(fact icons tray-icons)" 1
  drv tray left >/dev/null
  check "the left button on the icon shows it" becomes_fact 1 visible clock
  check "pinned: where a pose is black the wallpaper shows" matches_reference pinned 100,80 "$work/wall.bmp"
  check "pinned: never topmost" is "$(fact topmost clock)" 0
  drag 140 150 200 200
  check "pinned: the left button does not drag" is "$(fact outer clock)" "100 80 181 236"

  fresh_prefix topmost
  reg_sz Top 1
  reg_sz Normal 0
  start_clock
  check "Top 1: the window starts topmost" becomes_fact 1 topmost clock

  fresh_prefix number
  timeout 30 wine reg add 'HKCU\Software\Tessaline\Morvane' /v X /t REG_DWORD /d 7 /f >/dev/null 2>&1
  start_clock
  check "X as a 32-bit number: the error box" becomes_fact "'X' のﾃﾞｰﾀ型が不正です." text box
  check "its box: titled, error icon, one OK" box_looks_like "モルヴェーン 1 1"
  drv box-ok >/dev/null
  check "the window is shown" becomes_fact 1 visible clock
  check "where the system put it" is "$(fact outer clock)" "0 0 81 156"
}

# The PNG files that every decoder refuses, with the same words everywhere.
refused_pngs=$(cd "$(dirname "$0")/../.." && pwd)/tests/fixtures/png/refused

# The character that comes with the clock, put in the user's characters
# folder of the prefix (user_characters); the menu then has six items, the
# characters' submenu third.
shipped=$(cd "$(dirname "$0")/../.." && pwd)/res/characters/tinker
put_character() {
  find_user_characters
  mkdir -p "$user_characters"
  cp -r "$shipped" "$user_characters/tinker"
  MENU_ITEMS=6
}
find_user_characters() {
  local folder
  folder=$(winepath -u "$(timeout 30 wine cmd /c echo "%APPDATA%" 2>/dev/null | tr -d '\r')")
  user_characters="$folder/Tessaline/Morvane/Characters"
}

characters() {
  echo "# characters of one's own"
  fresh_prefix character
  put_character
  drv pattern "$(in_work wall.bmp)" 1024 768 >/dev/null
  timeout 30 wine reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /t REG_SZ /d "$(in_work wall.bmp)" /f >/dev/null 2>&1
  reg_sz Character tinker
  start_clock
  REFERENCE_CHARACTER=$shipped
  check "the character the settings name shows its own frames" matches_reference normal 500,350
  MENU_ITEMS=6 SUBMENU_ITEMS=3
  menu 1 2
  check "and pinned, over the wallpaper, its own frames still" matches_reference pinned 500,350 "$work/wall.bmp"
  menu 1 1
  SUBMENU_ITEMS=2
  menu 2 0
  REFERENCE_CHARACTER=
  check "the menu switches to the built-in character" matches_reference normal 500,350
  check "and keeps the choice at once" is "$(drv settings | grep '^Character ')" "Character REG_SZ 0 "
  menu 2 1
  REFERENCE_CHARACTER=$shipped
  check "and back to the character" matches_reference normal 500,350
  REFERENCE_CHARACTER=
  menu 5
  check "Exit ends the program" ended
  check "the choice is saved" is "$(drv settings | grep '^Character ')" "Character REG_SZ 12 tinker"

  fresh_prefix broken-character
  put_character
  rm "$user_characters/tinker/digits.png"
  reg_sz Character tinker
  launch_clock
  local folder_windows
  folder_windows=$(winepath -w "$user_characters/tinker")
  check "a broken character: one box, naming the folder, the file and what is wrong" \
    bash -c "timeout 30 wine '$driver' box 2>/dev/null | grep -qF '$folder_windows\\digits.png: ファイルがありません'"
  check "its box: titled, a warning icon, one OK" box_looks_like "モルヴェーン 1 1"
  drv box-ok >/dev/null
  drv wait-clock 60 >/dev/null
  check "the clock starts with the built-in character" matches_reference normal 500,350
  MENU_ITEMS=6
  menu 5
  check "Exit ends the program" ended
  check "the setting is kept for the mended folder" is "$(drv settings | grep '^Character ')" \
    "Character REG_SZ 12 tinker"
  cp "$shipped/digits.png" "$user_characters/tinker/"
  start_clock
  REFERENCE_CHARACTER=$shipped
  check "mended, it is used at the next start" matches_reference normal 500,350
  REFERENCE_CHARACTER=
  MENU_ITEMS=5 SUBMENU_ITEMS=3

  local code=0
  timeout 60 wine "$exe" --check-character "$folder_windows" >"$work/check.txt" 2>/dev/null || code=$?
  check "the check of a good folder says so and exits 0" \
    is "$code $(cat "$work/check.txt")" "0 キャラクター「$folder_windows」に問題はありません: ティンカー"
  rm "$user_characters/tinker/icon.png"
  : >"$user_characters/tinker/poses.png"
  code=0
  timeout 60 wine "$exe" --check-character "$folder_windows" >"$work/check.txt" 2>/dev/null || code=$?
  check "the check of a broken folder tells each problem and exits 1" \
    is "$code $(cat "$work/check.txt")" "1 $folder_windows\\poses.png: PNG または BMP の画像として読めません (not a PNG file)"
  reg_sz Language en
  code=0
  timeout 60 wine "$exe" --check-character "$folder_windows" >"$work/check.txt" 2>/dev/null || code=$?
  check "the check speaks the language of the registry's settings" \
    is "$code $(cat "$work/check.txt")" "1 $folder_windows\\poses.png: Cannot be read as a PNG or BMP picture (not a PNG file)"
  timeout 30 wine reg delete 'HKCU\Software\Tessaline\Morvane' /v Language /f >/dev/null 2>&1
  # A PNG file damaged in one chunk is told in the words of the Linux
  # program, which the imaging component alone would have read.
  cp "$refused_pngs/crc-IDAT.png" "$user_characters/tinker/poses.png"
  code=0
  timeout 60 wine "$exe" --check-character "$folder_windows" >"$work/check.txt" 2>/dev/null || code=$?
  check "a bad CRC is refused, the chunk named as on Linux" is "$code $(cat "$work/check.txt")" \
    "1 $folder_windows\\poses.png: PNG または BMP の画像として読めません (invalid PNG: IDAT: bad CRC)"

  # Shipped beside the program, as the .zip and the installer put it, and as
  # the build puts it beside the program it builds: the menu lists it, and
  # switches to it.
  fresh_prefix beside
  local program=$exe
  exe=$built_exe
  start_clock
  check "with a character beside the program, the built-in one first" matches_reference normal 500,350
  MENU_ITEMS=6 SUBMENU_ITEMS=2
  menu 2 1
  REFERENCE_CHARACTER=$shipped
  check "the menu lists the character beside the program, and switches to it" \
    matches_reference normal 500,350
  REFERENCE_CHARACTER=
  menu 5
  check "Exit ends the program" ended
  exe=$program
  MENU_ITEMS=5 SUBMENU_ITEMS=3
}

# The Run value as the driver of the registry reads it: the text of its
# data, or nothing.
run_value() {
  timeout 30 wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Morvane \
    2>/dev/null | tr -d '\r' | sed -n 's/^ *Morvane *REG_SZ *//p'
}

# What the shell ran to open a folder was given, once it has run.
opened() { cat "$work/opened.txt" 2>/dev/null | tr -d '\r'; }

# The settings submenu (start at sign-in, size, the characters' folder,
# language) from the tray's menu. The shell opens a folder with the command
# the prefix gives folders: the driver's, which writes what it was given,
# in the place of Wine's file manager; as the driver answers no DDE, the
# prefix's DDE command for folders goes, or the shell would report the open
# as failed. What Wine cannot show: the marks of the menu, which a menu of
# another process does not give; the headless suites hold them.
settings_submenu() {
  echo "# the settings submenu"
  fresh_prefix settings
  timeout 30 wine reg delete 'HKCR\Folder\shell\open\ddeexec' /f >/dev/null 2>&1
  timeout 30 wine reg add 'HKCR\Folder\shell\open\command' /ve /t REG_SZ \
    /d "\"$(winepath -w "$driver")\" record-open \"$(in_work opened.txt)\" \"%1\"" /f >/dev/null 2>&1
  start_clock
  SUBMENU_ITEMS=4
  menu 2 0
  check "start at sign-in: the Run value, named and quoted as the installer writes it" \
    comes_to "\"$(winepath -w "$exe")\"" run_value
  menu 2 0
  check "chosen again, it is gone" comes_to "" run_value
  timeout 30 wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Morvane /t REG_SZ \
    /d '"C:\Apps\Morvane\morvane.exe"' /f >/dev/null 2>&1
  menu 2 0
  check "the installer's value is the start the menu shows: chosen, it goes" comes_to "" run_value

  SUBSUBMENU_ITEMS=4
  menu 2 1 2
  check "size 2x: twice as large at once, the corner where it was" becomes_fact "500 350 656 656" outer clock
  REFERENCE_SCALE=2
  check "and drawn at scale 2" matches_reference normal 500,350
  REFERENCE_SCALE=1
  check "Scale is kept at once" settings_come_to Scale=2
  menu 2 1 0
  check "automatic: the size of the monitor's density again" becomes_fact "500 350 581 506" outer clock
  check "and Scale is gone" comes_to "" setting Scale

  find_user_characters
  menu 2 2
  check "the characters' folder is made" waitfor 10 test -d "$user_characters"
  check "and the shell opens it" comes_to "$(winepath -w "$user_characters")" opened
  check "with no box of a failure" bash -c "! timeout 30 wine '$driver' box >/dev/null 2>&1"
  cp -r "$shipped" "$user_characters/tinker"
  MENU_ITEMS=6 SUBMENU_ITEMS=2
  menu 2 1
  REFERENCE_CHARACTER=$shipped
  check "a character copied in while the clock runs is in the menu at its next opening" \
    matches_reference normal 500,350
  REFERENCE_CHARACTER=

  SUBMENU_ITEMS=4 SUBSUBMENU_ITEMS=2
  menu 3 3 1
  check "English: kept at once" settings_come_to Language=en
  menu 4
  check "and spoken at once" is "$(fact caption box)" "About Morvane"
  drv box-ok >/dev/null
  menu 5
  check "Exit ends the program" ended
  MENU_ITEMS=5 SUBMENU_ITEMS=3 SUBSUBMENU_ITEMS=4
}

# The clock's own process: the child of what launched it.
clock_process() { pgrep -P "$clock_pid" | head -1; }

# A stored value as the driver reports it: NAME TYPE SIZE TEXT.
setting() { drv settings | tr -d '\0' | awk -v name="$1" '$1 == name'; }
settings_hold() {  # settings_hold NAME=TEXT...: each as the program writes it
  local pair name text
  for pair in "$@"; do
    name=${pair%%=*} text=${pair#*=}
    [ "$(setting "$name")" = "$name REG_SZ $((2 * ${#text})) $text" ] || return 1
  done
}
settings_come_to() { waitfor 10 settings_hold "$@" >/dev/null || { drv settings | sed 's/^/  /'; return 1; }; }

kept_changes() {
  echo "# what the user changes is kept as it settles"
  fresh_prefix killed
  start_clock
  check "the clock is shown" becomes_fact 1 visible clock
  drag 540 430 690 380 --moves
  check "a drag moves the window" becomes_fact "650 300 731 456" outer clock
  check "its place is on record once the button is up" settings_come_to X=650 Y=300 Visible=1
  menu 1 2
  check "pinned: on record at once" settings_come_to Bottom=1 Normal=0
  drv tray left >/dev/null
  check "hidden from the tray: on record at once" settings_come_to Visible=0
  local process
  process=$(clock_process)
  kill -KILL "$process"
  check "the process is killed" waitfor 20 gone "$process"
  wait "$clock_pid" 2>/dev/null
  check "the registry holds the run's place, placement and visibility" \
    settings_come_to X=650 Y=300 Visible=0 Top=0 Normal=0 Bottom=1

  fresh_prefix display-gone
  start_clock
  check "a clock on a new display is shown" becomes_fact 1 visible clock
  drag 540 430 440 480 --moves
  check "a second drag moves the window" becomes_fact "400 400 481 556" outer clock
  check "its place is on record" settings_come_to X=400 Y=400
  stop_display
  check "the clock ends with its display" ended
  start_wine_display "$work/xvfb-after.log"
  check "the dragged place is in the registry" settings_come_to X=400 Y=400 Visible=1 Normal=1
}

# menu_within_screen DEPTH: DEPTH menus are open, the newest wholly on the
# screen of 1024 x 768.
menu_within_screen() {
  local frame
  becomes 10 "$1" fact menus menus || { echo "  $1 menus are not open"; return 1; }
  frame=($(drv menu-frame "$1"))
  echo "  the menu: ${frame[*]:1}"
  test "${frame[1]:-0}" -ge 0 -a "${frame[2]:-0}" -ge 0 -a $((${frame[1]:-0} + ${frame[3]:-2000})) -le 1024 \
    -a $((${frame[2]:-0} + ${frame[4]:-2000})) -le 768
}

# Three hundred characters: the characters' submenu lists them in groups,
# it and the last group lie within the screen, and the pointer chooses the
# group's last entry where it first sees it; the clock keeps and wears it.
long_list_of_characters() {
  echo "# a long list of characters"
  fresh_prefix long-list
  find_user_characters
  local n folder
  for ((n = 1; n <= 300; n++)); do
    folder=$user_characters/$(printf 'tinker-%03d' "$n")
    mkdir -p "$folder"
    cp "$shipped"/*.png "$folder"
    printf '[Character]\nName=Tinker %03d\nName[ja]=ティンカー %03d\n' "$n" "$n" >"$folder/character.ini"
  done
  MENU_ITEMS=6
  start_clock
  drv tray right >/dev/null
  local at
  at=($(drv menu 1 "$MENU_ITEMS" 2))
  xdotool mousemove "${at[1]}" "${at[2]}"
  check "the characters' submenu lies within the screen" menu_within_screen 2
  # The built-in character, then 15 groups of 20: the last group, and its
  # last entry, seen and chosen with the pointer.
  at=($(drv menu 2 16 15))
  xdotool mousemove "${at[1]}" "${at[2]}"
  check "its last group lies within the screen" menu_within_screen 3
  at=($(drv menu 3 20 19))
  xdotool mousemove "${at[1]}" "${at[2]}" && sleep 0.3 && xdotool click 1
  check "the pointer chooses the group's last entry" becomes_fact 0 menus menus
  check "which is kept" is "$(drv settings | grep '^Character ' | awk '{ print $4 }')" tinker-300
  REFERENCE_CHARACTER=$user_characters/tinker-300
  check "and worn" matches_reference normal 500,350
  REFERENCE_CHARACTER=
  menu 5
  check "Exit ends the program" ended
}

# The stored place is whole and one of the two given, "X Y" each; the rest
# of the settings as the first run left them.
place_is_one_of() {
  local x y text
  for name in X Y; do
    setting "$name" | grep -qE "^$name REG_SZ [0-9]+ -?[0-9]+$" || { setting "$name"; return 1; }
  done
  x=$(setting X | awk '{print $4}') y=$(setting Y | awk '{print $4}')
  [ "$x $y" = "$1" ] || [ "$x $y" = "$2" ] || { echo "  X Y are $x $y, not $1 or $2"; return 1; }
  settings_hold Visible=1 Top=0 Normal=1 Bottom=0
}

# Round after round the clock is dragged, and killed as the button goes up
# or a few milliseconds later: the registry holds the place before the drag
# or the place after it, each value whole, and never anything else.
killed_after_drags() {
  echo "# a drag killed as it ends leaves the old place or the new one"
  fresh_prefix killed-drags
  local round old new outer delay process kept=0 rounds=12 pair wrong=
  for pair in X=500 Y=350 Visible=1 Top=0 Normal=1 Bottom=0; do reg_sz "${pair%%=*}" "${pair#*=}"; done
  for ((round = 0; round < rounds; round++)); do
    start_clock
    disown "$clock_pid"  # its end by the kill is no news
    outer=($(fact outer clock))
    old="${outer[0]} ${outer[1]}"
    local dx=$((round % 2 ? -120 : 120)) dy=$((round % 2 ? 40 : -40))
    new="$((outer[0] + dx)) $((outer[1] + dy))"
    xdotool mousemove $((outer[0] + 40)) $((outer[1] + 80)) mousedown 1
    becomes_fact 1 moving clock >/dev/null
    for _ in 1 2 3 4; do xdotool mousemove_relative -- $((dx / 4)) $((dy / 4)); done
    becomes_fact "$new $((outer[2] + dx)) $((outer[3] + dy))" outer clock >/dev/null
    delay=$((RANDOM % 41))
    process=$(clock_process)
    xdotool mouseup 1 && sleep "0.$(printf %03d "$delay")" && kill -KILL "$process"
    waitfor 20 gone "$clock_pid" >/dev/null
    if ! place_is_one_of "$old" "$new" >"$work/place.txt"; then
      wrong="round $round, killed $delay ms after the release: $(cat "$work/place.txt")"
      break
    fi
    [ "$(setting X | awk '{print $4}') $(setting Y | awk '{print $4}')" = "$new" ] && kept=$((kept + 1))
  done
  echo "  $kept of $rounds kept the new place"
  check "in each round every value is whole, and the place the old one or the new" is "$wrong" ""
}

start_wine_display "$work/xvfb.log" || exit 1
first_start
second_start
prepared_settings
characters
long_list_of_characters
settings_submenu
kept_changes
killed_after_drags
echo
summary
