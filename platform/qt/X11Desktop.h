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

 private:
  std::uint32_t Atom(const char* name) const;
  bool SelectionOwned(const char* prefix) const;
  std::uint32_t RootPixmap() const;
  bool ReadPixmapArea(std::uint32_t pixmap, const TRect& area, TBitmap& target, TPoint at) const;

  xcb_connection_t* FConnection = nullptr;
  std::uint32_t FRoot = 0;
  int FScreen = 0;
  std::uint32_t FManagerAtom = 0;
  std::uint32_t FTraySelection = 0;
};
