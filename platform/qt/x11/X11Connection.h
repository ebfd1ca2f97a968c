// Qt's connection to the X server as the host's X11 parts share it: the
// screen the program is on and its root window, the events taken there,
// the atoms, a window's 32-bit property values, client messages, and a
// selection's owner.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/qt/x11/X11Atoms.h"

struct xcb_connection_t;
struct xcb_screen_t;

// xcb's replies are malloc'd and owned by the caller.
struct TFreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFreeReply>;

class TX11Connection {
 public:
  // The connection of the running Qt application; none when Qt does not run
  // on X11, and then every part answers as for a plain desktop.
  TX11Connection();
  TX11Connection(const TX11Connection&) = delete;
  TX11Connection& operator=(const TX11Connection&) = delete;

  bool Open() const { return FConnection != nullptr; }
  xcb_connection_t* Connection() const { return FConnection; }
  const xcb_screen_t& Screen() const { return *FScreen; }
  int ScreenNumber() const { return FScreenNumber; }
  std::uint32_t Root() const;

  const TX11Atoms& Atoms() const { return FAtoms; }
  // The 32-bit values of a window's property of the type, at most `most`
  // of them; none when it is missing or of another type.
  std::vector<std::uint32_t> Values(std::uint32_t window, std::uint32_t property,
                                    std::uint32_t type, std::uint32_t most) const;
  std::vector<std::uint32_t> AtomList(std::uint32_t window, std::uint32_t property) const;
  void SetAtomList(std::uint32_t window, std::uint32_t property,
                   const std::vector<std::uint32_t>& atoms) const;
  // Adds events to those this connection takes on the root window: what Qt
  // selected there stays selected.
  void AddRootEvents(std::uint32_t mask) const;
  // Sends a client message of the type about the window, with its five
  // 32-bit values, to the destination, for the clients that take the events
  // of the mask there (none: the destination's owner), and flushes.
  void SendClientMessage(std::uint32_t destination, std::uint32_t eventMask, std::uint32_t window,
                         std::uint32_t type, const std::array<std::uint32_t, 5>& values) const;
  // The window that owns the selection, 0 when none does.
  std::uint32_t SelectionOwner(std::uint32_t selection) const;

 private:
  xcb_connection_t* FConnection = nullptr;
  const xcb_screen_t* FScreen = nullptr;
  int FScreenNumber = 0;
  TX11Atoms FAtoms;
};
