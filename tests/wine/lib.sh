# Shared by the scripts that run the Windows program under Wine: checks that
# count, a virtual display and fresh Wine prefixes. Sourced, not run.

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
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

# Starts Xvfb on the display and waits until it answers; stop_display ends it.
start_display() {
  export DISPLAY=$1
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "Xvfb did not start on $DISPLAY"
  return 1
}

stop_display() { [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null; }

# Makes WINEPREFIX a fresh prefix at the path given, ending the wineserver of
# the one before.
new_prefix() {
  stop_prefix
  export WINEPREFIX=$1
  timeout 180 wineboot -i >/dev/null 2>&1
  timeout 60 wineserver -w
}

stop_prefix() { [ -n "${WINEPREFIX:-}" ] && timeout 20 wineserver -k >/dev/null 2>&1; }
