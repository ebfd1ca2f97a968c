#!/usr/bin/env bash
# What a user downloads: one .exe of at most 400 KB that needs no DLL beyond
# Windows' own, with its icon, pictures and manifest as resources; the
# manifest makes it aware of each monitor's density, and the functions of
# newer Windows for it are looked up as it runs, so that it starts on
# Windows 7. Its own end on an error it cannot go on from stands in for the
# runtime's, which would bring in the symbol demangler and printf.
# usage: check-exe.sh MORVANE_EXE
set -uo pipefail
exe=$1
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
. "$(dirname "$0")/lib.sh"

headers=$("$objdump" -p "$exe")
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr '[:lower:]' '[:upper:]' | sort)
# OLE32 for the imaging component, which reads the characters' PNG files.
system_dlls="ADVAPI32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL SHELL32.DLL USER32.DLL"
only_system_dlls() {
  local dll
  for dll in $imports; do
    [[ " $system_dlls " == *" $dll "* ]] || { echo "  imports $dll"; return 1; }
  done
}
# The resource directory as objdump lists it, named entries as "]: NAME, ".
has_resources() {
  local name
  for name in "$@"; do grep -q "]: $name, " <<<"$headers" || return 1; done
}

echo "# $exe: $(stat -c %s "$exe") bytes; imports" $imports
check "at most 400 KB (409600 bytes)" test "$(stat -c %s "$exe")" -le 409600
check "imports only Windows' own DLLs" only_system_dlls
check "a GUI program" grep -q "Subsystem.*(Windows GUI)" <<<"$headers"
check "the icon group MAINICON" has_resources MAINICON
check "the pictures CHARACTER, POSES, DIGITS" has_resources CHARACTER POSES DIGITS
check "the manifest (resource type 24)" grep -q "Entry: ID: 0x000018" <<<"$headers"
# The manifest is kept as its text.
declares() { grep -aqF "$1" "$exe"; }
check "the manifest declares per-monitor awareness v2, then per-monitor" declares \
  '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>'
check "and for older Windows per-monitor, else system-aware" declares \
  '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>'
newer_functions="GetDpiForWindow GetDpiForMonitor AdjustWindowRectExForDpi"
imports_no_newer_functions() {
  local name
  for name in $newer_functions; do
    ! grep -qw "$name" <<<"$headers" || { echo "  imports $name"; return 1; }
  done
}
check "imports none of $newer_functions" imports_no_newer_functions
# Texts of the runtime's handler and of the demangler, kept as they stand.
lacks() { ! grep -aqF "$1" "$exe"; }
check "without the runtime's terminate handler" lacks "terminate called after throwing"
check "without the symbol demangler" lacks "typeinfo name for "
check "without the library's older strings and the random device" lacks "random_device"
summary
