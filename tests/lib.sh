# Shared by the end-to-end tests and the benchmarks that run on a virtual
# display: waiting for a condition with a deadline, an Xvfb on a display
# number it picks itself and a change of its screen's size, and the fixed
# time the clock under test starts at.
# Sourced, not run.

# waitfor SECONDS COMMAND...: runs the command until it succeeds; fails,
# saying so, once SECONDS (fractions allowed) have passed. POLL is the pause
# between tries. The last try starts once the time is over: a command that
# takes long on a busy machine still looks at least once after SECONDS.
POLL=0.05
waitfor() {
  local deadline last=
  deadline=$(($(microseconds) + $(to_microseconds "$1")))
  shift
  until "$@" >/dev/null 2>&1; do
    if [ -n "$last" ]; then
      echo "timed out: $*"
      return 1
    fi
    sleep "$POLL"
    [ "$(microseconds)" -lt "$deadline" ] || last=yes
  done
}

# becomes SECONDS VALUE COMMAND...: waits until the command prints VALUE;
# PRINTED holds what it printed last.
PRINTED=
becomes() {
  local seconds=$1 want=$2
  shift 2
  waitfor "$seconds" prints "$want" "$@" >/dev/null
}

prints() {
  local want=$1
  shift
  PRINTED=$("$@" 2>/dev/null)
  [ "$PRINTED" = "$want" ]
}

microseconds() { echo "${EPOCHREALTIME//[!0-9]/}"; }
to_microseconds() { awk -v s="$1" 'BEGIN { printf "%d", s * 1000000 }'; }

gone() { ! kill -0 "$1" 2>/dev/null; }

# start_display GEOMETRY LOG: Xvfb on a display that no other server holds;
# it names the display once it takes connections. Exports DISPLAY; XVFB_PID
# is the server.
XVFB_PID=
start_display() {
  local answer number=
  exec {answer}< <(exec Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>&1 >"$2" 2>&1)
  XVFB_PID=$!
  read -r -t 30 -u "$answer" number || number=
  exec {answer}<&-
  [ -n "$number" ] || { echo "Xvfb did not start (see $2)" >&2; return 1; }
  export DISPLAY=:$number
}

stop_display() {
  [ -n "$XVFB_PID" ] || return 0
  kill "$XVFB_PID" 2>/dev/null
  waitfor 10 gone "$XVFB_PID"
  XVFB_PID=
}

# resize_screen WIDTH: the display's screen made WIDTH x 768, as a user's
# change of resolution; Xvfb takes sizes no larger than it started with,
# as modes added for them.
resize_screen() {
  local mode=${1}x768
  xrandr | grep -q "^ *$mode " ||
    { xrandr --newmode "$mode" 0 "$1" 0 0 0 768 0 0 0 && xrandr --addmode screen "$mode"; } || return 1
  xrandr -s "$mode"
}

# The clock under test starts at this time (UTC), whatever the machine's
# clock says; its reference frames are made for that minute and the next
# one, which a slow case may reach.
START_TIME="2026-12-20 12:35:00"
START_SECONDS=$(date -u -d "$START_TIME" +%s)
REFERENCE_MINUTES=()
for minute in 0 1; do
  REFERENCE_MINUTES+=("$(date -u -d "@$((START_SECONDS + minute * 60))" +%Y-%m-%dT%H:%M)")
done
unset minute

# start_time_env FOLDER [-m32]: builds tests/support/StartTime.cpp, which
# starts a program's wall clock at START_TIME, into FOLDER for this system
# and, with -m32, for 32 bits too. START_TIME_ENV is then the environment
# that preloads it into a program and what that starts, in UTC; each
# process loads the library of its own width and passes over the other.
START_TIME_ENV=()
start_time_env() {
  local folder=$1 flags libraries=() library
  for flags in "" "${@:2}"; do
    library=$folder/start-time${flags}.so
    # shellcheck disable=SC2086
    g++ $flags -std=c++20 -O2 -Wall -Wextra -Werror -fPIC -shared \
      "$(dirname "${BASH_SOURCE[0]}")/support/StartTime.cpp" -o "$library" || return 1
    libraries+=("$library")
  done
  START_TIME_ENV=(TZ=UTC LD_PRELOAD="${libraries[*]}" START_TIME_SECONDS="$START_SECONDS")
  local shown
  shown=$(env "${START_TIME_ENV[@]}" date "+%F %T" 2>/dev/null)
  [[ "$shown" == "${START_TIME%:*}"* ]] || { echo "the start time is not set: date says $shown" >&2; return 1; }
}
