# Installs the Debian packages given that are not installed yet, with sudo
# when not root. Sourced by the build and test scripts.
ensure_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake ninja-build g++ make)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
               g++-mingw-w64-i686 g++-mingw-w64-x86-64)
# The Linux desktop program: Qt 6 Widgets, the X11 libraries it also talks
# to directly (the core protocol, and XInput for the pointer's buttons
# while a window manager holds the pointer), and a font for its Japanese
# texts.
DESKTOP_PACKAGES=(qt6-base-dev libxcb1-dev libxcb-xinput-dev pkg-config fonts-noto-cjk)
# Its end-to-end tests and figures: a virtual X server, a window manager, a
# tray, a compositing manager, input and capture tools, a wallpaper setter,
# xrandr to change the screen's size, and xclock to compare with.
XVFB_TEST_PACKAGES=(xvfb openbox trayer xcompmgr xdotool x11-utils x11-xserver-utils x11-apps
                    imagemagick hsetroot)
# The clock in Xfce's panel, whose tray shows StatusNotifierItems, on a
# session bus of the test's own.
PANEL_TEST_PACKAGES=(xfce4-panel xfconf dbus-daemon dbus-bin)
# The Windows program's tests under Wine: 64- and 32-bit Wine (the 32-bit one
# from the i386 architecture), GoogleTest's sources to build it for Windows,
# a virtual X server, input and display tools, and the compiler's 32-bit
# libraries (the clock of a 32-bit Wine process is set by a library built
# for it).
WINE_TEST_PACKAGES=(wine wine64 wine32:i386 googletest xvfb xdotool x11-utils x11-xserver-utils
                    g++-multilib)

# Making the packages: dpkg-shlibdeps (dpkg-dev) and file for the .deb,
# makensis for the Windows installer, zip for the portable .zip.
PACKAGE_PACKAGES=(dpkg-dev file nsis zip)
# Checking them: Debian's own checkers, a minimal Debian root to install the
# .deb into, and a virtual X server and Wine to start what they install.
PACKAGE_TEST_PACKAGES=(lintian appstream desktop-file-utils debootstrap unzip imagemagick xvfb
                       xdotool x11-utils)

# Lets packages of the i386 architecture be installed (32-bit Wine).
enable_i386() {
  dpkg --print-foreign-architectures | grep -qx i386 && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" dpkg --add-architecture i386
}
