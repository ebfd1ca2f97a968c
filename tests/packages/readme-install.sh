#!/usr/bin/env bash
# The README's steps for installing from the build, as written, on a fresh
# copy of the sources with no build in it: `tools/run` builds the clock and
# starts it (on Xvfb here), the clock is ended, and `cmake --install
# build/linux-release` installs, into a clean root (DESTDIR) in place of /.
# Lists what landed there and checks it against the expected files.
#
# usage: readme-install.sh
# Prints "ok - ..." or "not ok - ..." per check, then "N passed, N failed".
set -uo pipefail
WORK=$(mktemp -d /var/tmp/morvane-readme.XXXXXX)
. "$(dirname "$0")/lib.sh"
src=$WORK/src root=$WORK/root

clock_pid=
cleanup() {
  [ -n "$clock_pid" ] && kill -KILL "$clock_pid" 2>/dev/null
  stop_display
  rm -rf "$WORK"
}
trap cleanup EXIT

# The sources without their build, as a fresh clone has them.
copy_sources() {
  mkdir -p "$src"
  tar -C "$SOURCE_ROOT" --exclude=./build --exclude=./.git -cf - . | tar -C "$src" -xf -
}

# tools/run builds, then becomes the clock; its settings go to the scratch
# folder. Waits for the window as long as the build takes, or until the
# script ends without one.
run_starts_the_clock() {
  mkdir -p -m 700 "$WORK/config" "$WORK/runtime"
  XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/runtime "$src/tools/run" >"$WORK/run.log" 2>&1 &
  clock_pid=$!
  local waited
  for ((waited = 0; waited < 9000; waited++)); do
    clock_window "$clock_pid" >/dev/null && return 0
    kill -0 "$clock_pid" 2>/dev/null || break
    sleep 0.1
  done
  tail -20 "$WORK/run.log" | sed 's/^/  /'
  return 1
}

end_clock() {
  kill -TERM "$clock_pid" && wait "$clock_pid"
  local status=$?
  clock_pid=
  is "$status" 0
}

install_into_root() {
  DESTDIR=$root cmake --install "$src/build/linux-release" >"$WORK/install.log" 2>&1 ||
    { sed 's/^/  /' "$WORK/install.log"; return 1; }
  echo "  landed in the root:"
  (cd "$root" && find . -type f | sed 's|^\./|    /|' | LC_ALL=C sort)
}

only_under_prefix() { is "$(cd "$root" && find . -mindepth 1 -maxdepth 2 | LC_ALL=C sort | tr '\n' ' ')" \
  "./usr ./usr/local "; }

echo "# the README's steps: tools/run, then cmake --install build/linux-release"
copy_sources
start_display "$SCREEN_GEOMETRY" "$WORK/xvfb.log" || exit 1
check "tools/run on a fresh copy builds the clock and starts it" run_starts_the_clock
check "the clock ends when told to" end_clock
check "cmake --install then finds every file it installs" install_into_root
check "everything landed under /usr/local" only_under_prefix
check "the program, its entries, icons, description and documents" same_files "$root/usr/local"
summary
