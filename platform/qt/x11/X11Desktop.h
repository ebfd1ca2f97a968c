// What the Qt host asks of the X server directly, past what Qt offers: the
// desktop's wallpaper pixmap, whether a compositing manager runs, and the
// types and states of windows that say where the window manager keeps them
// and that taskbars and pagers leave them out. Qt's own window flags are not
// used for these: Qt makes a new native window when they change.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Graphics.h"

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

  // Where the window manager keeps a window: above every normal window,
  // among them, or on the desktop itself, beneath them all and left in place
  // while the desktop is shown.
  enum class TLayer { Above, Normal, Desktop };

  // A window that goes to or from the desktop changes its type, which window
  // managers read only as they take a window in: it is mapped anew.
  static bool TypeDiffers(TLayer a, TLayer b) {
    return (a == TLayer::Desktop) != (b == TLayer::Desktop);
  }

  // Gives a window that is not mapped the type and the states of its layer,
  // and the states that keep it off taskbars, pagers and window switchers,
  // keeping what else the lists hold; the window manager reads them when the window is mapped.
  // A window manager clears a window's states as it lets go of it, so this
  // first waits, a moment at most, for the last unmap to be done with.
  void PrepareToMap(std::uint32_t window, TLayer layer) const;
  // A window manager takes a mapped window in before it maps it; unmapped
  // meanwhile, the window is told of it by a message alone, which Mutter
  // may miss: it maps the window all the same. This waits, a moment at
  // most, until a window asked to be mapped is mapped.
  void PrepareToUnmap(std::uint32_t window) const;

  // Moves a mapped window between the layers of one type.
  void ChangeLayer(std::uint32_t window, TLayer layer) const;

  // The window manager tells a new stacking order with the root window's
  // list of windows from bottom to top; IsRestack tells an event of the
  // connection that is one.
  bool IsRestack(const void* xcbEvent) const;
  // A window of the desktop's own, such as one for its icons, stands above a
  // window of the desktop layer.
  bool DesktopWindowAbove(std::uint32_t window) const;
  // A Wayland compositor's own windows are none of X11's: its desktop is in
  // no list that X11 clients can read.
  bool ListsEveryWindow() const { return !FWaylandSession; }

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
  // The 32-bit values of a window's property of the type, at most `most`
  // of them; none when it is missing or of another type.
  std::vector<std::uint32_t> Values(std::uint32_t window, std::uint32_t property,
                                    std::uint32_t type, std::uint32_t most) const;
  std::vector<std::uint32_t> Atoms(std::uint32_t window, std::uint32_t property) const;
  void SetAtoms(std::uint32_t window, std::uint32_t property,
                const std::vector<std::uint32_t>& atoms) const;
  bool Managed(std::uint32_t window) const;
  bool Mapped(std::uint32_t window) const;
  bool OfType(std::uint32_t window, std::uint32_t type) const;
  void AddRootEvents(std::uint32_t mask) const;
  void WaitUntilWithdrawn(std::uint32_t window) const;
  bool SelectionOwned(const char* prefix) const;
  std::uint32_t RootPixmap() const;
  bool ReadPixmapArea(std::uint32_t pixmap, const TRect& area, TBitmap& target, TPoint at) const;

  xcb_connection_t* FConnection = nullptr;
  std::uint32_t FRoot = 0;
  int FScreen = 0;
  std::uint32_t FManagerAtom = 0;
  std::uint32_t FTraySelection = 0;  // the atom of the tray's selection
  std::uint32_t FStackingAtom = 0;
  bool FWaylandSession = false;
};
