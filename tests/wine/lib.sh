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

# The driver (tests/wine/driver) at $driver, and the value of one fact that
# it reports ("visible 1" -> 1).
drv() { timeout 30 wine "$driver" "$@" 2>/dev/null; }
fact() {
  local name=$1
  shift
  drv "$@" | sed -n "s/^$name //p" | head -1
}
