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
start_wine_display "$work/xvfb.log" || exit 1
# Its server stays up, as a running desktop's does.
new_prefix "$work/prefix" || exit 1

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
clock=() plain=()
# The driver ends each program it starts and waits for it; the next start
# waits until the ended clock's tray icon is cleared away too.
morvane_windows=$(winepath -w "$morvane") trivial_windows=$(winepath -w "$trivial")
for _ in $(seq "$runs"); do
  clock+=("$(timeout 60 wine "$driver" startup "$morvane_windows" MorvaneWindow 2>/dev/null)")
  becomes 10 0 fact icons tray-icons || echo "the ended clock's tray icon stays" >&2
  plain+=("$(timeout 60 wine "$driver" startup "$trivial_windows" TrivialWindow 2>/dev/null)")
done
echo "exe size: $(stat -c %s "$morvane") bytes"
echo "start to first frame, clock: $(printf '%s\n' "${clock[@]}" | median) ms (runs: ${clock[*]})"
echo "start to first frame, trivial Win32 program: $(printf '%s\n' "${plain[@]}" | median) ms (runs: ${plain[*]})"
