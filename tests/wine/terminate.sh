#!/usr/bin/env bash
# How the Windows program ends on an error it cannot go on from, under Wine
# in the display and prefix that run-suites.sh gives the suites: for each way
# of meeting one (tests/wine/TerminateProbe.cpp), a box titled as the clock's
# other boxes says so, with the exception's own text when it has one, an
# error icon and one OK; the program waits for the box, then ends with
# abort's code.
# usage: terminate.sh PROBE_EXE DRIVER_EXE
set -uo pipefail
probe=$1 driver=$2
. "$(dirname "$0")/lib.sh"

cannot_go_on="続行できないエラーが発生したため、モルヴェーンを終了します。"

# The open box's text, over as many lines as it has.
box_text() { drv box | sed -n '/^text /,/^icons /p' | sed '1s/^text //; $d'; }

ends_with_box() {  # ends_with_box HOW TEXT
  local how=$1 text=$2 pid code=0
  echo "# $how"
  timeout 60 wine "$probe" "$how" >/dev/null 2>&1 &
  pid=$!
  check "a box comes up" becomes_fact "モルヴェーン" caption box
  check "it says the clock cannot go on, and what happened" is "$(box_text)" "$text"
  check "an error icon, one OK" box_looks_like "モルヴェーン 1 1"
  check "the program waits for the box" kill -0 "$pid"
  drv box-ok >/dev/null
  wait "$pid" || code=$?
  check "then ends with abort's code" is "$code" 3
}

ends_with_box throw "$cannot_go_on

the probe's error"
ends_with_box terminate "$cannot_go_on"
ends_with_box not-std "$cannot_go_on"
ends_with_box long "$cannot_go_on

$(printf 'x%.0s' $(seq 400))"
ends_with_box from-loop "$cannot_go_on

時計の針が止まりました"
echo
summary
