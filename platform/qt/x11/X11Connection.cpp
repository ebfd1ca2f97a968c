#include "platform/qt/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>

namespace {

int DisplayScreen() {
  int screen = 0;
  char* host = nullptr;
  int display = 0;
  if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) screen = 0;
  std::free(host);
  return screen;
}

const xcb_screen_t* ScreenOf(xcb_connection_t* connection, int number) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; it.rem; xcb_screen_next(&it), ++i)
    if (i == number) return it.data;
  return nullptr;
}

}  // namespace

TX11Connection::TX11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  FScreenNumber = DisplayScreen();
  FScreen = ScreenOf(x11->connection(), FScreenNumber);
  if (!FScreen) return;
  FConnection = x11->connection();
  FAtoms = InternAtoms(FConnection, FScreenNumber);
}

std::uint32_t TX11Connection::Root() const {
  return FScreen ? FScreen->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

std::vector<std::uint32_t> TX11Connection::Values(std::uint32_t window, std::uint32_t property,
                                                  std::uint32_t type, std::uint32_t most) const {
  const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      FConnection, xcb_get_property(FConnection, 0, window, property, type, 0, most), nullptr));
  if (!reply || reply->type != type || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

std::vector<std::uint32_t> TX11Connection::AtomList(std::uint32_t window,
                                                    std::uint32_t property) const {
  return Values(window, property, XCB_ATOM_ATOM, 1024);
}

void TX11Connection::SetAtomList(std::uint32_t window, std::uint32_t property,
                                 const std::vector<std::uint32_t>& atoms) const {
  xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

void TX11Connection::AddRootEvents(std::uint32_t mask) const {
  const TReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      FConnection, xcb_get_window_attributes(FConnection, Root()), nullptr));
  if (!attributes) return;
  const std::uint32_t wanted = attributes->your_event_mask | mask;
  xcb_change_window_attributes(FConnection, Root(), XCB_CW_EVENT_MASK, &wanted);
  xcb_flush(FConnection);
}

void TX11Connection::SendClientMessage(std::uint32_t destination, std::uint32_t eventMask,
                                       std::uint32_t window, std::uint32_t type,
                                       const std::array<std::uint32_t, 5>& values) const {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::copy(values.begin(), values.end(), message.data.data32);
  xcb_send_event(FConnection, 0, destination, eventMask, reinterpret_cast<const char*>(&message));
  xcb_flush(FConnection);
}

std::uint32_t TX11Connection::SelectionOwner(std::uint32_t selection) const {
  const TReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
      FConnection, xcb_get_selection_owner(FConnection, selection), nullptr));
  return reply ? reply->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}
