# What the end-to-end case scripts (tests/xvfb/run, tests/xvfb/panel) share:
# a case is a function run on its own, failing at its first failed check,
# with a settings folder of its own. Sourced after tests/xvfb/lib.sh.

passed=0 failed=0
# Each case runs with a fresh settings folder, data folder and runtime
# folder.
new_home() {
  CONFIG=$WORK/config-$1
  DATA=$WORK/data-$1
  RUNTIME=$WORK/runtime-$1
  mkdir -p "$CONFIG" "$DATA" "$RUNTIME"
  chmod 700 "$RUNTIME"
}

check() {
  if [ "$1" = "$2" ]; then return 0; fi
  echo "    expected $3: '$2', got '$1'"
  return 1
}

# comes_to WANT WHAT COMMAND...: the command comes to print WANT within five
# seconds, as the program and the window manager act in their own time.
comes_to() {
  becomes 5 "$1" "${@:3}" && return 0
  echo "    expected $2: '$1', got '$PRINTED'"
  return 1
}

# A case is a function; it fails at its first failed check.
run_case() {
  local name=$1
  printf '%-72s' "$name"
  ( set -e; "$name" ) >"$WORK/$name.log" 2>&1
  if [ $? -eq 0 ]; then
    echo ok
    passed=$((passed + 1))
  else
    echo FAILED
    sed 's/^/    /' "$WORK/$name.log"
    failed=$((failed + 1))
  fi
  stop_clocks
}

# Settings as a user left them: put_settings NAME=VALUE...
put_settings() {
  mkdir -p "$CONFIG/tessaline"
  printf '%s\n' '[Software\Tessaline\Morvane]' "$@" >"$(settings_file)"
}

# An xdg-open of the test's own, first on the clock's PATH: it writes what
# it is given to $WORK/opened-NAME.
fake_xdg_open() {
  mkdir -p "$WORK/bin-$1"
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$WORK/opened-$1" >"$WORK/bin-$1/xdg-open"
  chmod +x "$WORK/bin-$1/xdg-open"
  CLOCK_ENV=("PATH=$WORK/bin-$1:$PATH")
}

# The tallest of the windows: "WINDOW X Y WIDTH HEIGHT".
tallest_window() {
  local w
  for w in "$@"; do
    xwininfo -id "$w" | awk -v w="$w" '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
                                       /Width:/ {wd = $2} /Height:/ {h = $2} END {print w, x, y, wd, h}'
  done | sort -k5 -n | tail -1
}

# within_screen_in_one_column X Y WIDTH HEIGHT: a menu lies wholly on the
# screen of 1024 x 768, no wider than one column of names.
within_screen_in_one_column() {
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le 1024 ] && [ $(($2 + $4)) -le 768 ] ||
    { echo "the menu runs off the screen"; return 1; }
  [ "$3" -lt 400 ] || { echo "the menu is in columns"; return 1; }
}
