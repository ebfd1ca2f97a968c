#!/usr/bin/env bash
# Time from start to the first frame, under Wine on Xvfb, of the clock and
# of a trivial Win32 program of the same window, in one run: alternate
# starts in one fresh prefix, the median of each.
# usage: startup.sh MORVANE_EXE TRIVIAL_EXE DRIVER_EXE [RUNS]
set -uo pipefail
morvane=$(realpath "$1") trivial=$(realpath "$2") driver=$(realpath "$3") runs=${4:-7}
. "$(dirname "$0")/../../tests/wine/lib.sh"
work=$(mktemp -d /tmp/morvane-bench.XXXXXX)
trap 'stop_prefix; stop_display; rm -rf "$work"' EXIT
start_display "${BENCH_DISPLAY:-:74}" || exit 1
new_prefix "$work/prefix"
# A wineserver that stays up, as a running desktop has one.
wineserver -p 600

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
clock=() plain=()
# Each start is let to settle (the ended program's windows and tray icon
# cleared away) before the next.
for _ in $(seq "$runs"); do
  clock+=("$(timeout 60 wine "$driver" startup "$(winepath -w "$morvane")" MorvaneWindow 2>/dev/null)")
  sleep 2
  plain+=("$(timeout 60 wine "$driver" startup "$(winepath -w "$trivial")" TrivialWindow 2>/dev/null)")
  sleep 2
done
echo "exe size: $(stat -c %s "$morvane") bytes"
echo "start to first frame, clock: $(printf '%s\n' "${clock[@]}" | median) ms (runs: ${clock[*]})"
echo "start to first frame, trivial Win32 program: $(printf '%s\n' "${plain[@]}" | median) ms (runs: ${plain[*]})"
