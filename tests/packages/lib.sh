# Shared by the package tests: the checks that count and the Wine prefixes
# (from the Wine tests' library), the waits and the clock's window (from the
# Linux end-to-end tests' library), and what is the packages' own: the
# project's version, the expected list of installed files and a fresh
# Debian 12 root to install into. Sourced; WORK is the caller's scratch
# folder, root the root's folder in it.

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

# --- a fresh Debian 12 ------------------------------------------------------

# The mirror that this machine's apt takes its packages from.
debian_mirror() {
  local mirror
  mirror=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1)
  [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
  echo "${mirror:-http://deb.debian.org/debian}"
}

# A minimal Debian 12 at $root (in $WORK), as debootstrap makes it, with
# /proc mounted: from the tarball of an earlier run when there is one, kept
# in build/packages-cache or the folder MORVANE_ROOT_CACHE names. As root.
make_root() {
  local cache=${MORVANE_ROOT_CACHE:-$SOURCE_ROOT/build/packages-cache}/bookworm-minbase.tar
  if [ ! -s "$cache" ]; then
    mkdir -p "$(dirname "$cache")" "$WORK/bootstrap"
    debootstrap --variant=minbase bookworm "$WORK/bootstrap" "$(debian_mirror)" \
      >"$WORK/debootstrap.log" 2>&1 || { tail -5 "$WORK/debootstrap.log"; return 1; }
    tar -C "$WORK/bootstrap" -cf "$cache.part" . && mv "$cache.part" "$cache" || return 1
    rm -rf --one-file-system "$WORK/bootstrap"
  fi
  mkdir "$root" && tar -C "$root" -xf "$cache" || return 1
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # A root that goes at the end of the test needs no file synced to disk.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
  mount -t proc proc "$root/proc"
}

# Commands in the root as its root user, with nothing of this machine's
# environment.
root_env=(/usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
          DEBIAN_FRONTEND=noninteractive)
in_root() { chroot "$root" "${root_env[@]}" "$@"; }
installed_packages() { in_root dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}' | sort; }
apt_get() { in_root apt-get -y "$@" >>"$WORK/apt.log" 2>&1 || { tail -5 "$WORK/apt.log"; false; }; }

# Takes $WORK away with the root in it once nothing is mounted there; a root
# with anything still mounted in it is left where it is.
remove_root_work() {
  umount "$root/proc" 2>/dev/null
  if grep -q " $WORK/" /proc/mounts; then
    echo "still mounted under $WORK: left in place"
  else
    rm -rf --one-file-system "$WORK"
  fi
}
