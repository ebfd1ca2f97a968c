#!/usr/bin/env bash
# Runs the Windows test suites of a build under Wine, on a virtual display,
# in one fresh prefix.
# usage: run-suites.sh BUILD_DIR
set -uo pipefail
build=$1
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d /tmp/morvane-suites.XXXXXX)
trap 'stop_prefix; stop_display; rm -rf "$work"' EXIT
start_wine_display "$work/xvfb.log" || exit 1
new_prefix "$work/prefix"
ctest --test-dir "$build" --output-on-failure
