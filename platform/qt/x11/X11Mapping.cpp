#include "platform/qt/x11/X11Mapping.h"

#include <xcb/xcb.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/qt/x11/X11Connection.h"

namespace {

constexpr std::uint32_t WithdrawnState = 0;
// How long a window manager may take to map a window asked to be mapped,
// or to let go of an unmapped one.
constexpr auto WindowManagerTimeout = std::chrono::milliseconds(500);

// Waits while `waiting` holds, for as long as a window manager may take.
template <typename TCondition>
void WaitWhile(TCondition waiting) {
  const auto deadline = std::chrono::steady_clock::now() + WindowManagerTimeout;
  while (waiting() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// A window manager that has taken a window in marks it as shown or iconic;
// once it has let go, the mark is gone or says withdrawn.
bool Managed(const TX11Connection& x11, std::uint32_t window) {
  const xcb_atom_t wmState = x11.Atoms().WmState;
  const std::vector<std::uint32_t> state = x11.Values(window, wmState, wmState, 1);
  return !state.empty() && state[0] != WithdrawnState;
}

// Mapped by the window manager or by the server itself, shown or not.
bool Mapped(const TX11Connection& x11, std::uint32_t window) {
  xcb_connection_t* connection = x11.Connection();
  const TReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, window), nullptr));
  return !attributes || attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

}  // namespace

void WaitUntilLetGo(const TX11Connection& x11, std::uint32_t window) {
  if (x11.Open()) WaitWhile([&] { return Managed(x11, window); });
}

void WaitUntilMapped(const TX11Connection& x11, std::uint32_t window) {
  if (x11.Open()) WaitWhile([&] { return !Mapped(x11, window); });
}
