#!/usr/bin/env bash
# Runs the Windows test suites of a build under Wine, on a virtual display,
# in one fresh prefix.
# usage: run-suites.sh BUILD_DIR
set -uo pipefail
build=$1
display=${SUITES_DISPLAY:-:72}
work=$(mktemp -d /tmp/morvane-suites.XXXXXX)
export DISPLAY=$display WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX=$work/prefix
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'timeout 20 wineserver -k >/dev/null 2>&1; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
timeout 180 wineboot -i >/dev/null 2>&1
timeout 60 wineserver -w
ctest --test-dir "$build" --output-on-failure
