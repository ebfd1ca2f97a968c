# What the build and test scripts need of the system: the Debian packages
# of each job, and the functions that install them and build. Sourced.

# Installs the Debian packages given that are not installed yet, with sudo
# when not root.
ensure_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  # sudo resets the environment, so env sets the variable for apt-get itself.
  as_root apt-get update -qq &&
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Runs a command as root: with sudo when not root already.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The release build of the targets given, with what it needs installed
# first. It also holds the tests, so their libraries are wanted too. JOBS
# limits the parallel build (default: one job per core).
build_release() {
  ensure_packages "${BUILD_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" libgtest-dev libbenchmark-dev
  cmake --preset linux-release >/dev/null
  cmake --build --preset linux-release -j "${JOBS:-$(nproc)}" --target "$@"
}

# libpng reads the PNG files of characters on Linux, and in the tests.
BUILD_PACKAGES=(cmake ninja-build g++ make libpng-dev)
# The Windows program: the mingw-w64 cross compilers, for 32 and 64 bits.
WINDOWS_PACKAGES=(g++-mingw-w64-i686 g++-mingw-w64-x86-64)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev "${WINDOWS_PACKAGES[@]}")
# The Linux desktop program: Qt 6 Widgets, the X11 libraries it also talks
# to directly (the core protocol, and XInput for the pointer's buttons
# while a window manager holds the pointer), and a font for its Japanese
# texts.
DESKTOP_PACKAGES=(qt6-base-dev libxcb1-dev libxcb-xinput-dev pkg-config fonts-noto-cjk)
# Its end-to-end tests and figures: a virtual X server, a window manager, a
# tray, a compositing manager, input and capture tools, a pager's requests
# to the window manager (show the desktop), a wallpaper setter, xrandr to
# change the screen's size, xclock to compare with, and the check of the
# autostart entry the clock writes.
XVFB_TEST_PACKAGES=(xvfb openbox trayer xcompmgr xdotool x11-utils x11-xserver-utils x11-apps
                    imagemagick hsetroot wmctrl desktop-file-utils)
# The clock in Xfce's panel, whose tray shows StatusNotifierItems, on a
# session bus of the test's own; and Python with D-Bus and GLib for a tray's
# watcher that answers late.
PANEL_TEST_PACKAGES=(xfce4-panel xfconf dbus-daemon dbus-bin python3 python3-dbus python3-gi)
# The clock on GNOME Shell, headless on Wayland with the clock on its
# Xwayland: the shell, its AppIndicator extension for the tray, Xwayland
# (which the shell does not pull in), the buses, gsettings and gdbus, and
# EWMH's show desktop (wmctrl) and a window to cover the clock with (xlogo).
GNOME_TEST_PACKAGES=(gnome-shell gnome-shell-extension-appindicator xwayland dbus-daemon dbus-bin
                     libglib2.0-bin wmctrl x11-apps xdotool x11-utils imagemagick)
# The pinned clock over a desktop that has a window of its own (Xfce's, for
# its icons), under Xfce's window manager and under openbox.
DESKTOP_WINDOW_TEST_PACKAGES=(xfwm4 xfdesktop4 xfconf dbus-daemon dbus-bin)
# The clock on KDE Plasma, headless on Wayland: KWin with Xwayland and
# software rendering, Plasma's shell with the services a session starts
# (the tray's watcher lives in kded), the descriptions of KDE's Wayland
# protocols that the test's own client reads, Python with D-Bus for KWin's
# screenshots, and the X tools of the Xvfb suites.
PLASMA_TEST_PACKAGES=(kwin-wayland xwayland libgl1-mesa-dri plasma-workspace plasma-desktop qtwayland5
                      kactivitymanagerd kded5 plasma-wayland-protocols python3 python3-dbus
                      dbus-daemon dbus-bin procps xdotool x11-utils x11-apps imagemagick)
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
# .deb into, a virtual X server and Wine to start what they install, and
# systemd's reading of autostart entries.
PACKAGE_TEST_PACKAGES=(lintian appstream desktop-file-utils debootstrap unzip imagemagick xvfb
                       xdotool x11-utils systemd)

# Lets packages of the i386 architecture be installed (32-bit Wine).
enable_i386() {
  dpkg --print-foreign-architectures | grep -qx i386 && return 0
  as_root dpkg --add-architecture i386
}
