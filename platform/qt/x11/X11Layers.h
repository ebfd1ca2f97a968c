// The layers a window manager keeps windows in, as a window's EWMH type and
// states tell it, with the states that keep the window off taskbars,
// pagers and window switchers: given to a window before it is mapped,
// changed on a mapped one, and the restacks that may cover a window of the
// desktop's layer with one of the desktop's own. Qt's own window flags are
// not used for these: Qt makes a new native window when they change.
#pragma once

#include <cstdint>

class TX11Connection;

class TX11Layers {
 public:
  // Above every normal window, among them, or on the desktop itself,
  // beneath them all and left in place while the desktop is shown.
  enum class TLayer { Above, Normal, Desktop };

  // Hears of restacks from then on.
  explicit TX11Layers(const TX11Connection& x11);

  // A window that goes to or from the desktop changes its type, which window
  // managers read only as they take a window in: it is mapped anew.
  static bool TypeDiffers(TLayer a, TLayer b) {
    return (a == TLayer::Desktop) != (b == TLayer::Desktop);
  }

  // Gives a window that is not mapped the type and the states of its layer,
  // and the states that keep it off taskbars, pagers and window switchers,
  // keeping what else the lists hold; the window manager reads them when the
  // window is mapped.
  void Give(std::uint32_t window, TLayer layer) const;
  // Moves a mapped window between the layers of one type.
  void Change(std::uint32_t window, TLayer layer) const;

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

 private:
  bool OfType(std::uint32_t window, std::uint32_t type) const;

  const TX11Connection& FX11;
  bool FWaylandSession = false;
};
