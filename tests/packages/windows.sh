#!/usr/bin/env bash
# The Windows packages: what the portable .zip holds, and the per-user
# installer run under Wine on Xvfb, in a fresh prefix, silently as a
# deployment would: it installs, the installed clock runs with its tray
# icon, an install over a running clock closes it first, and the
# uninstaller takes away everything the installer put, while the clock's
# settings stay.
#
# usage: windows.sh ZIP SETUP_EXE DRIVER_EXE BUILD_DIR
# Prints "ok - ..." or "not ok - ..." per check, then "N passed, N failed".
set -uo pipefail
zip=$(realpath "$1") setup=$(realpath "$2") driver=$(realpath "$3") build=$(realpath "$4")
WORK=$(mktemp -d /tmp/morvane-windows.XXXXXX)
. "$(dirname "$0")/lib.sh"
version=$(project_version "$build")
folder=$(basename "$zip" .zip)

clock_pid=
cleanup() {
  [ -n "$clock_pid" ] && kill -KILL "$clock_pid" 2>/dev/null
  stop_prefix
  stop_display
  rm -rf "$WORK"
}
trap cleanup EXIT

# --- the .zip and the installer file ---------------------------------------

zip_read_me() { unzip -p "$zip" "$folder/readme.txt"; }
read_me_for_notepad() {
  is "$(zip_read_me | head -c 3 | od -An -tx1 | tr -d ' ')" efbbbf || return 1
  [ "$(zip_read_me | tr -cd '\n' | wc -c)" = "$(zip_read_me | grep -c $'\r$')" ] ||
    { echo "  lines without CR"; return 1; }
  zip_read_me | head -1 | grep -q "ver$version"$'\r$'
}
zip_program_is_32_bit() {
  unzip -p "$zip" "$folder/morvane.exe" >"$WORK/zipped.exe"
  objdump -f "$WORK/zipped.exe" | grep -q 'file format pei-i386'
}
# The value that follows a name in the installer's version resource.
setup_version_of() { strings -el "$setup" | grep -A1 -x "$1" | sed -n 2p; }

echo "# $(basename "$zip"): $(stat -c %s "$zip") bytes; $(basename "$setup"): $(stat -c %s "$setup") bytes"
shipped="$folder/Characters/tinker/"
check "the .zip holds the program, its read-me and the second character, in one folder" \
  is "$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')" \
  "${shipped}character.ini ${shipped}character.png ${shipped}digits.png ${shipped}icon.png ${shipped}poses.png $folder/morvane.exe $folder/readme.txt "
check "its program is the 32-bit build" zip_program_is_32_bit
check "its read-me is for Notepad (UTF-8 with its mark, CRLF) and states ver$version" read_me_for_notepad
check "the installer asks for no administrator rights" grep -aq 'level="asInvoker"' "$setup"
check "the installer states the version" is "$(setup_version_of ProductVersion)" "$version"

# --- the installer under Wine -----------------------------------------------

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane'
settings_key='HKCU\Software\Tessaline\Morvane'

drv() { timeout 30 wine "$driver" "$@" 2>/dev/null; }
fact() {  # the value of one fact the driver reports
  local name=$1
  shift
  drv "$@" | sed -n "s/^$name //p" | head -1
}
windows_folder() { timeout 30 wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }

# A value as regedit exports it (UTF-16, the hive's name in full), unescaped.
reg_value() {  # reg_value KEY NAME
  rm -f "$WORK/export.reg"
  timeout 30 wine regedit /E "$(winepath -w "$WORK/export.reg")" "${1/#HKCU/HKEY_CURRENT_USER}" \
    >/dev/null 2>&1
  [ -f "$WORK/export.reg" ] || return 1
  iconv -f UTF-16 -t UTF-8 "$WORK/export.reg" | tr -d '\r' |
    sed -n "s/^\"$2\"=\(dword:\)\{0,1\}\"\{0,1\}\(.*\)/\2/p" | sed 's/"$//' |
    perl -pe 's/\\(.)/$1/g'
}
has_value() { timeout 30 wine reg query "$1" /v "$2" >/dev/null 2>&1; }
has_key() { timeout 30 wine reg query "$1" >/dev/null 2>&1; }

install() { timeout 120 wine "$setup" /S "$@" >/dev/null 2>&1; }

# The clock as sign-in starts it: the command of the Run entry.
start_clock_as_at_sign_in() {
  local command
  command=$(reg_value "$run_key" Morvane)
  command=${command#\"} command=${command%\"}
  timeout 300 wine "$command" >/dev/null 2>&1 &
  clock_pid=$!
  drv wait-clock 60 >/dev/null
}
start_installed_clock() {
  timeout 300 wine "$program_windows" >/dev/null 2>&1 &
  clock_pid=$!
  drv wait-clock 60 >/dev/null
}
clock_runs() { is "$(fact clocks clock)" 1; }
clock_ended() {
  for _ in $(seq 100); do
    kill -0 "$clock_pid" 2>/dev/null || { clock_pid=; return 0; }
    sleep 0.2
  done
  return 1
}

# What the installer puts and the uninstaller takes away.
installed() {
  [ -f "$program" ] && [ -f "$folder_unix/uninstall.exe" ] && [ -f "$shortcut" ] &&
    cmp -s "$folder_unix/Characters/tinker/poses.png" "$SOURCE_ROOT/res/characters/tinker/poses.png"
}
removed() {
  [ ! -e "$folder_unix" ] && [ ! -e "$shortcut" ] && ! has_key "$uninstall_key" &&
    ! has_value "$run_key" Morvane
}
uninstall_quietly() {
  local command
  command=$(reg_value "$uninstall_key" QuietUninstallString)
  [ "$command" = "\"$folder_windows\\uninstall.exe\" /S" ] || { echo "  command: $command"; return 1; }
  # The uninstaller goes on from a copy of itself; what it does is waited for.
  timeout 60 wine "$folder_windows\\uninstall.exe" /S >/dev/null 2>&1
  waitfor 60 removed
}
registration() {
  local name
  for name in DisplayName DisplayVersion Publisher InstallLocation DisplayIcon UninstallString; do
    echo "$name=$(reg_value "$uninstall_key" "$name")"
  done
}

start_display "$SCREEN_GEOMETRY" "$WORK/xvfb.log" || exit 1
new_prefix "$WORK/prefix"
local_folder=$(windows_folder LOCALAPPDATA)
folder_windows="$local_folder\\Programs\\Morvane"
folder_unix=$(winepath -u "$folder_windows")
program_windows="$folder_windows\\morvane.exe"
program=$folder_unix/morvane.exe
shortcut="$(winepath -u "$(windows_folder APPDATA)")/Microsoft/Windows/Start Menu/Programs/モルヴェーン.lnk"

echo "# installed silently, in a fresh prefix"
check "the installer runs silently and succeeds" install
check "the program, the uninstaller and the second character are in the user's programs folder, the shortcut in the Start menu" \
  installed
check "the Run entry starts the installed program at sign-in" \
  is "$(reg_value "$run_key" Morvane)" "\"$program_windows\""
check "the uninstaller is registered for the user" is "$(registration | tr '\n' '|')" \
  "DisplayName=モルヴェーン|DisplayVersion=$version|Publisher=Tessaline|InstallLocation=$folder_windows|DisplayIcon=$program_windows|UninstallString=\"$folder_windows\\uninstall.exe\"|"
check "the installed clock starts as at sign-in" start_clock_as_at_sign_in
check "and shows its tray icon" is "$(fact icons tray-icons)" 1

echo "# installed again over the running clock, without the start at sign-in"
check "the installer succeeds, and the clock that ran has ended" \
  eval 'clock_runs && install /AUTOSTART=0 && clock_ended'
check "which saved its settings as it closed" has_value "$settings_key" X
check "the Run entry is gone, the program is there" eval '! has_value "$run_key" Morvane && installed'

echo "# uninstalled over the running clock, as Windows' settings do it silently"
check "installed with the start at sign-in again" eval 'install && has_value "$run_key" Morvane'
check "the installed clock starts" eval 'start_installed_clock && clock_runs'
check "the uninstaller removes the program, the folder, the shortcut, the Run entry and its own entry" \
  uninstall_quietly
check "the clock that ran has ended" clock_ended
check "the clock's settings are still there" \
  is "$(drv settings | awk '$1 == "X" || $1 == "Y" {print $1 "=" $4}' | sort | tr '\n' ' ')" "X=500 Y=350 "

echo "# the registry as Wine keeps it on disk"
stop_prefix
timeout 60 wineserver -w 2>/dev/null
check "nothing of the clock for all users" eval '! grep -q -i -e morvane -e tessaline "$WINEPREFIX/system.reg"'
check "for the user, only the clock's settings" \
  is "$(grep -i -e morvane -e tessaline "$WINEPREFIX/user.reg" | grep '^\[' | sed 's/\] [0-9]*$/]/')" \
  '[Software\\Tessaline\\Morvane]'
summary
