// The atoms that the host's X11 parts name, interned once as the program
// starts, in one batch: every request goes out before the first answer is
// read.
#pragma once

#include <cstdint>

struct xcb_connection_t;

struct TX11Atoms {
  // The window manager's mark on a window it has taken in.
  std::uint32_t WmState = 0;
  // The types and states of windows (EWMH), and the stacking list.
  std::uint32_t NetWmWindowType = 0;
  std::uint32_t NetWmWindowTypeDesktop = 0;
  std::uint32_t NetWmState = 0;
  std::uint32_t NetWmStateAbove = 0;
  std::uint32_t NetWmStateBelow = 0;
  std::uint32_t NetWmStateSkipTaskbar = 0;
  std::uint32_t NetWmStateSkipPager = 0;
  std::uint32_t KdeNetWmStateSkipSwitcher = 0;
  std::uint32_t NetClientListStacking = 0;
  // The wallpaper's pixmap, and the compositing manager's selection.
  std::uint32_t XRootPmapId = 0;
  std::uint32_t ESetRootPmapId = 0;
  std::uint32_t NetWmCm = 0;
  // The system tray protocol and XEmbed.
  std::uint32_t Manager = 0;
  std::uint32_t NetSystemTray = 0;
  std::uint32_t NetSystemTrayVisual = 0;
  std::uint32_t NetSystemTrayOpcode = 0;
  std::uint32_t XEmbedInfo = 0;
};

// The selections of the compositing manager and of the tray are the
// screen's own.
TX11Atoms InternAtoms(xcb_connection_t* connection, int screen);
