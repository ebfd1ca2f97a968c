// What the Qt host asks of the X server directly, past what Qt offers: the
// desktop's wallpaper pixmap, whether a compositing manager runs, and the
// window states that keep a window off the taskbar and pager.
#pragma once

#include <cstdint>

#include "platform/Graphics.h"

struct xcb_connection_t;

class TX11Desktop {
 public:
  // The connection of the running Qt application; none when Qt does not run
  // on X11, and then every query answers as for a plain desktop.
  TX11Desktop();

  // A compositing manager blends windows with what lies beneath them.
  bool CompositorRunning() const;

  // Makes target the wallpaper beneath the screen rectangle area: the root window's background
  // pixmap (_XROOTPMAP_ID, else ESETROOT_PMAP_ID), tiled as the root window tiles it. False when
  // there is no such pixmap or it cannot be read; target is then unchanged.
  bool ReadWallpaper(const TRect& area, TBitmap& target) const;

  // Marks a window that is not mapped as one that taskbars and pagers leave
  // out; the window manager reads the states when the window is mapped.
  void SkipTaskbarAndPager(std::uint32_t window) const;

  // An XEmbed tray that comes up announces itself with a MANAGER message to
  // the root window: the connection is made to receive it, and
  // IsTrayAnnouncement tells an event of the connection that is one.
  void ListenForTrays();
  bool IsTrayAnnouncement(const void* xcbEvent) const;

  // The window of the XEmbed tray of the screen, 0 when there is none.
  std::uint32_t TrayManager() const;
  // The tray blends its icons' transparent pixels: it asks for icons of a
  // visual with an alpha channel.
  bool TrayBlends(std::uint32_t manager) const;
  // Asks the tray to take the icon window in, as XEmbed asks, and to be told
  // when the tray's window is destroyed (IsDestroyOf).
  void DockInTray(std::uint32_t manager, std::uint32_t icon) const;
  bool IsDestroyOf(const void* xcbEvent, std::uint32_t window) const;
  // The event tells that the window was taken into another window.
  bool IsReparentOf(const void* xcbEvent, std::uint32_t window) const;

 private:
  std::uint32_t Atom(const char* name) const;
  bool SelectionOwned(const char* prefix) const;
  std::uint32_t RootPixmap() const;
  bool ReadPixmapArea(std::uint32_t pixmap, const TRect& area, TBitmap& target, TPoint at) const;

  xcb_connection_t* FConnection = nullptr;
  std::uint32_t FRoot = 0;
  int FScreen = 0;
  std::uint32_t FManagerAtom = 0;
  std::uint32_t FTraySelection = 0;  // the atom of the tray's selection
};
