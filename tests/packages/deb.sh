#!/usr/bin/env bash
# The .deb, checked the way Debian checks a package, then installed on a
# fresh Debian 12: a minimal root (debootstrap, kept as a tarball in
# build/packages-cache, or the folder MORVANE_ROOT_CACHE names, for the next
# run) into which apt-get installs it without recommended packages, bringing
# what it depends on and nothing else, a font for every character of its
# texts among them; where the installed clock starts on Xvfb, and from which
# it is removed, and once installed again purged.
#
# usage: deb.sh DEB BUILD_DIR   (as root: debootstrap and chroot need it)
# Prints "ok - ..." or "not ok - ..." per check, then "N passed, N failed".
set -uo pipefail
deb=$(realpath "$1") build=$(realpath "$2")
WORK=$(mktemp -d /var/tmp/morvane-deb.XXXXXX)
. "$(dirname "$0")/lib.sh"
root=$WORK/root
version=$(project_version "$build")
icon_sizes=(16 22 24 32 48 64 128 256)

clock_pid=
cleanup() {
  [ -n "$clock_pid" ] && kill -KILL "$clock_pid" 2>/dev/null
  stop_display
  remove_root_work
}
trap cleanup EXIT

field() { dpkg-deb -f "$deb" "$1"; }
contents=$WORK/contents
dpkg-deb -x "$deb" "$contents"
prefix=$contents/usr

# --- the package as Debian checks it ------------------------------------

no_lintian_errors() {
  local report status=0
  report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
  grep -v -e '^running with root privileges' -e '^$' <<<"$report" | sed 's/^/  /'
  [ "$status" -eq 0 ]
}

validates() {  # validates COMMAND... FILE: the validator's report, indented
  local report
  report=$("$@" 2>&1) && return 0
  sed 's/^/  /' <<<"$report"
  return 1
}

# The colours of a picture, one #RRGGBBAA a line.
colours_of() { convert "$1" -alpha on -unique-colors txt:- | awk 'NR > 1 {print $3}' | sort -u; }

# Each size is what its folder says, and every pixel is one of the icon's
# own colours: no size is a blurred scaling of another.
icons_are_sharp() {
  local palette size file extra
  palette=$(colours_of "$SOURCE_ROOT/res/mainicon.ico")
  for size in "${icon_sizes[@]}"; do
    file=$prefix/share/icons/hicolor/${size}x${size}/apps/morvane.png
    is "$(identify -format %wx%h "$file")" "${size}x$size" || return 1
    extra=$(comm -13 <(echo "$palette") <(colours_of "$file"))
    [ -z "$extra" ] || { echo "  ${size} px: colours not in the icon:" $extra; return 1; }
  done
}

# The 32 px icon is the program's icon, and the larger ones repeat its pixels.
icons_repeat_the_pixels() {
  local size file
  for size in 32 64 128 256; do
    file=$prefix/share/icons/hicolor/${size}x${size}/apps/morvane.png
    convert "$file" -sample 32x32 "$WORK/sampled.png"
    is "$(compare -metric AE "$WORK/sampled.png" "$SOURCE_ROOT/res/mainicon.ico" null: 2>&1)" 0 ||
      { echo "  at $size px"; return 1; }
  done
}

# Every version that the package states: its own, the AppStream release's,
# the change log's and the manual page's.
stated_versions() {
  field Version
  sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
    "$prefix/share/metainfo/com.tessaline.Morvane.metainfo.xml"
  zcat "$prefix/share/doc/morvane/changelog.gz" | sed -n '1s/^morvane (\([^)]*\)).*/\1/p'
  zcat "$prefix/share/man/man1/morvane.1.gz" | sed -n 's/^\.TH .*"morvane \([^"]*\)".*/\1/p'
}

# The packages of the libraries the program links (from its NEEDED entries,
# looked up where this machine keeps them), and Qt's X11 plugin, which Qt
# loads when it starts and no link names.
needed_packages() {
  local multiarch lib
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  {
    for lib in $(objdump -p "$prefix/bin/morvane" | awk '$1 == "NEEDED" {print $2}'); do
      dpkg -S "*/$multiarch/$lib" | head -1 | sed 's/:.*//'
    done
    echo qt6-qpa-plugins
  } | sort -u | tr '\n' ' '
}
# What it depends on, one group of alternatives a line, without versions.
depends_groups() { field Depends | tr ',' '\n' | sed 's/([^)]*)//g; s/ //g'; }
depended_packages() { depends_groups | grep -v '^fonts-' | sort -u | tr '\n' ' '; }
font_alternatives() { depends_groups | grep '^fonts-' | tr '|' '\n'; }

echo "# $(basename "$deb"): $(stat -c %s "$deb") bytes, installed $(field Installed-Size) KiB"
check "lintian shows no error" no_lintian_errors
check "its files are compressed with xz, as Debian's own packages are" \
  is "$(ar t "$deb" | grep '^data\.')" data.tar.xz
check "the menu entry is valid" \
  validates desktop-file-validate "$prefix/share/applications/com.tessaline.Morvane.desktop"
check "the autostart entry is valid" \
  validates desktop-file-validate "$prefix/share/morvane/autostart/morvane.desktop"
check "the AppStream description is valid" \
  validates appstreamcli validate --no-net "$prefix/share/metainfo/com.tessaline.Morvane.metainfo.xml"
check "the AppStream id names the menu entry" grep -q \
  '<launchable type="desktop-id">com.tessaline.Morvane.desktop</launchable>' \
  "$prefix/share/metainfo/com.tessaline.Morvane.metainfo.xml"
check "it holds the program, its entries, icons, description and documents" same_files "$prefix"
check "the menu entry starts morvane with the icon installed" \
  grep -qx -e 'Exec=morvane' -e 'Icon=morvane' "$prefix/share/applications/com.tessaline.Morvane.desktop"
check "the icons are of their sizes, in the icon's own colours only" icons_are_sharp
check "the 32 px icon is the program's, the larger ones repeat its pixels" icons_repeat_the_pixels
check "every version it states is the project's ($version)" \
  is "$(stated_versions | sort -u)" "$version"
check "it depends on the packages of the linked libraries and Qt's X11 plugin" \
  is "$(depended_packages)" "$(needed_packages)"
check "and on one of several fonts" test "$(font_alternatives | wc -l)" -gt 1

# --- installed on a fresh Debian 12 ---------------------------------------

install_deb() {
  cp "$deb" "$root/tmp/"
  installed_packages >"$WORK/before"
  in_root apt-get update -qq >"$WORK/apt.log" 2>&1 &&
    in_root apt-get install -y --no-install-recommends "/tmp/$(basename "$deb")" >>"$WORK/apt.log" 2>&1 ||
    { tail -20 "$WORK/apt.log" | sed 's/^/  /'; return 1; }
  installed_packages >"$WORK/after"
  comm -13 "$WORK/before" "$WORK/after" >"$WORK/new"
  echo "  $(wc -l <"$WORK/new") packages installed," \
    "$(sed -n 's/^Need to get \(.*\) of archives.*/\1/p' "$WORK/apt.log") fetched"
}

# The new packages are the .deb's dependencies and theirs: none of the
# recommended ones (a font and Qt's themes) came along.
only_dependencies() {
  local closure
  closure=$(in_root apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
    --no-breaks --no-replaces --no-enhances morvane | grep -v '^ ' | sort -u)
  local extra
  extra=$(comm -23 "$WORK/new" <(echo "$closure"))
  [ -z "$extra" ] || { echo "  not needed:" $extra; return 1; }
  grep -qx morvane "$WORK/new"
}

# Each font it may depend on is a package of Debian 12, or one that a
# package of it provides.
fonts_known_to_apt() {
  local font status=0
  for font in $(font_alternatives); do
    in_root apt-cache showpkg "$font" 2>/dev/null |
      awk '/^Versions:/ { versions = 1; next } versions && NF { known = 1 } !NF { versions = 0 }
           /^Reverse Provides:/ { provided = 1; next } provided && NF { known = 1 }
           END { exit !known }' || { echo "  unknown to apt: $font"; status=1; }
  done
  return $status
}

# The characters beyond ASCII of the texts the clock shows (the string
# literals of its tables of texts, in both languages, and its settings'
# errors), as a fontconfig character set: hexadecimal code points.
text_characters() {
  grep -ohP '"[^"]*"' "$SOURCE_ROOT/ui/Texts.cpp" "$SOURCE_ROOT/platform/library/Registry.h" \
    "$SOURCE_ROOT/platform/library/Registry.cpp" |
    perl -CSD -ne 'printf "%x\n", ord for /[^\x00-\x7F]/g' | sort -u | tr '\n' ' '
}

# A font in the root has every one of them: fontconfig, which Qt asks for
# its fonts, finds one (its command-line tools are installed to ask it).
texts_have_a_font() {
  local characters families
  characters=$(text_characters)
  [ -n "$characters" ] || { echo "  no characters found in the texts"; return 1; }
  apt_get install --no-install-recommends fontconfig || return 1
  families=$(in_root fc-list ":charset=$characters" family | sort -u)
  [ -n "$families" ] || { echo "  no font has all $(wc -w <<<"$characters") characters"; return 1; }
  echo "  $(wc -w <<<"$characters") characters, all in $(wc -l <<<"$families") fonts:" \
    "$(head -2 <<<"$families" | tr '\n' ' ')..."
}

settings=$root/root/.config/tessaline/morvane.ini
clock_starts() {
  mkdir -p -m 700 "$root/run/user/0"
  # chroot and env hand over to the clock: its process is the one started.
  chroot "$root" "${root_env[@]}" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/run/user/0 morvane \
    >"$WORK/clock.log" 2>&1 &
  clock_pid=$!
  waitfor 30 clock_window "$clock_pid" || { sed 's/^/  /' "$WORK/clock.log"; return 1; }
}

clock_saves_at_its_end() {
  kill -TERM "$clock_pid" && wait "$clock_pid"
  local status=$?
  clock_pid=
  is "$status" 0 && grep -qx 'X=500' "$settings" && sha256sum "$settings" >"$WORK/settings.sum"
}

settings_kept() { sha256sum --quiet -c "$WORK/settings.sum"; }

# What dpkg says it installed, as files relative to /usr.
listed_files() {
  local path
  in_root dpkg -L morvane | while read -r path; do
    [ -f "$root$path" ] && echo "${path#/usr/}"
  done | LC_ALL=C sort
}

# dpkg holds nothing of it, not even its configuration.
not_installed() {
  local status
  status=$(in_root dpkg-query -W -f '${db:Status-Abbrev}' morvane 2>/dev/null)
  case "$status" in "" | un*) return 0 ;; esac
  echo "  dpkg says: $status"
  return 1
}
nothing_left() {
  local file
  for file in $(expected_files); do
    [ ! -e "$root/usr/$file" ] || { echo "  left: /usr/$file"; return 1; }
  done
}

if check "a minimal Debian 12 root is made" make_root &&
  check "apt-get installs the .deb there" install_deb; then
  check "and only what it depends on" only_dependencies
  check "each font it may depend on is known to Debian 12" fonts_known_to_apt
  check "a font with every character of the clock's texts came with it" texts_have_a_font
  check "dpkg lists the files of the package" is "$(listed_files)" "$(expected_files)"
  start_display "$SCREEN_GEOMETRY" "$WORK/xvfb.log"
  check "the installed clock starts on Xvfb" clock_starts
  check "it saves its settings file when it ends" clock_saves_at_its_end
  check "apt-get remove takes its files away" apt_get remove morvane
  check "nothing of it is left" nothing_left
  check "the user's settings file is as it was" settings_kept
  check "installed again, apt-get purge takes it away" eval 'apt_get install --no-install-recommends "/tmp/$(basename "$deb")" && apt_get purge morvane && not_installed'
  check "nothing of it is left after the purge" nothing_left
  check "the user's settings file is still as it was" settings_kept
fi
summary
