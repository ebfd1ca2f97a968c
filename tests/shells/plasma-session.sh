#!/usr/bin/env bash
# The session that KWin runs for the Plasma suite (its --exit-with-session
# program): it says where KWin's displays are, then stays until the suite
# ends it; KWin ends with it. The suite starts Plasma's own services itself,
# so that a case can stop and start them as a crash or a late start would.
# MORVANE_PLASMA_WORK is the suite's work folder.
set -u
folder=$MORVANE_PLASMA_WORK
printf 'export DISPLAY=%q WAYLAND_DISPLAY=%q\n' "$DISPLAY" "$WAYLAND_DISPLAY" >"$folder/session.env.new"
echo $$ >"$folder/session"
mv "$folder/session.env.new" "$folder/session.env"
exec sleep infinity
