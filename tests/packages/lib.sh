# Shared by the package tests: the checks that count and the Wine prefixes
# (from the Wine tests' library), the waits and the clock's window (from the
# Linux end-to-end tests' library), and what is the packages' own: the
# project's version and the expected list of installed files. Sourced; WORK
# is the caller's scratch folder.

PACKAGE_TESTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SOURCE_ROOT=$(cd "$PACKAGE_TESTS/../.." && pwd)
. "$SOURCE_ROOT/tests/wine/lib.sh"
. "$SOURCE_ROOT/tests/xvfb/lib.sh"

is() { [ "$1" = "$2" ] || { echo "  expected '$2', got '$1'"; return 1; }; }

# The version that the CMake project of a build states.
project_version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"; }

# The files an installation holds, relative to its prefix, one a line.
expected_files() { grep -v '^#' "$PACKAGE_TESTS/installed-files.txt" | LC_ALL=C sort; }
files_under() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }
same_files() {  # same_files PREFIX: the files there are the expected ones
  local diff
  diff=$(diff <(expected_files) <(files_under "$1")) && return 0
  sed 's/^/  /' <<<"$diff"
  return 1
}
