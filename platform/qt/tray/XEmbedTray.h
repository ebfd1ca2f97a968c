// The screen's XEmbed tray as the system tray protocol of X11 finds it: the
// tray that owns the screen's tray selection, whether it blends its icons'
// transparent pixels, and the announcement of a tray that comes up.
#pragma once

#include <cstdint>

class TX11Connection;

class TXEmbedTray {
 public:
  // A tray that comes up announces itself with a MANAGER message to the
  // root window: the connection is made to receive it.
  explicit TXEmbedTray(const TX11Connection& x11);

  // The window of the screen's tray, 0 when there is none.
  std::uint32_t Manager() const;
  // The tray blends its icons' transparent pixels: it asks for icons of a
  // visual with an alpha channel.
  bool Blends(std::uint32_t manager) const;
  // The event is the announcement of a tray of the screen.
  bool IsAnnouncement(const void* xcbEvent) const;

 private:
  const TX11Connection& FX11;
};
