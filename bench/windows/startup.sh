#!/usr/bin/env bash
# Time from start to the first frame, under Wine on Xvfb, of the clock and
# of a trivial Win32 program of the same window, in one run: alternate
# starts in one fresh prefix, the median of each; and the size of the
# clock's .exe. Target: the .exe at most 400 KB (409600 bytes), as the
# project holds it; the start times are figures without a target. Exits 1
# when the target is missed or a start never showed its first frame.
# usage: startup.sh MORVANE_EXE TRIVIAL_EXE DRIVER_EXE [RUNS]
set -uo pipefail
morvane=$(realpath "$1") trivial=$(realpath "$2") driver=$(realpath "$3") runs=${4:-7}
. "$(dirname "$0")/../../tests/wine/lib.sh"
. "$(dirname "$0")/../lib.sh"
work=$(mktemp -d /tmp/morvane-bench.XXXXXX)
trap 'stop_prefix; stop_display; rm -rf "$work"' EXIT
start_wine_display "$work/xvfb.log" || exit 1
# Its server stays up, as a running desktop's does.
new_prefix "$work/prefix" || exit 1

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
clock=() plain=() failed=0
# One start: FRAME_MS is its milliseconds to the first frame; a start that
# never shows one is told and counted.
first_frame() {
  local ms
  ms=$(timeout 60 wine "$driver" startup "$1" "$2" 2>/dev/null)
  if [[ $ms =~ ^[0-9]+$ ]]; then
    FRAME_MS=$ms
    return 0
  fi
  echo "a start of $1 failed: ${ms:-no answer}" >&2
  failed=$((failed + 1))
  return 1
}
# The driver ends each program it starts and waits for it; the next start
# waits until the ended clock's tray icon is cleared away too.
morvane_windows=$(winepath -w "$morvane") trivial_windows=$(winepath -w "$trivial")
for _ in $(seq "$runs"); do
  first_frame "$morvane_windows" MorvaneWindow && clock+=("$FRAME_MS")
  becomes 10 0 fact icons tray-icons || echo "the ended clock's tray icon stays" >&2
  first_frame "$trivial_windows" TrivialWindow && plain+=("$FRAME_MS")
done
echo "start to first frame, clock: $(printf '%s\n' "${clock[@]}" | median) ms (runs: ${clock[*]})"
echo "start to first frame, trivial Win32 program: $(printf '%s\n' "${plain[@]}" | median) ms (runs: ${plain[*]})"
within_target "exe size in bytes" "$(stat -c %s "$morvane")" 409600
targets_met && [ "$failed" -eq 0 ]
