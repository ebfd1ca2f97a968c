/*
 * Sorts raw xcb events by their type and by the window, atom or format they name, and answers with
 * a yes or no or with a pointer into the event. Each test of a kind goes through Of, so an event
 * is read as a specific struct only after its type has matched.
 */
#include "platform/qt/x11/X11Events.h"

#include <xcb/xcb.h>

namespace {

// The event when it is of the kind, else null.
template <typename TEvent>
const TEvent* Of(const void* event, std::uint8_t kind) {
  const auto* generic = static_cast<const xcb_generic_event_t*>(event);
  // The top bit marks an event that a client sent; it is masked off, so 0x9C counts as a property
  // change (0x1C) too.
  return (generic->response_type & 0x7F) == kind ? static_cast<const TEvent*>(event) : nullptr;
}

}  // namespace

const void* X11Event(const QByteArray& eventType, const void* message) {
  return eventType == "xcb_generic_event_t" ? message : nullptr;
}

bool IsPropertyChange(const void* event, std::uint32_t window, std::uint32_t property) {
  const auto* notify = Of<xcb_property_notify_event_t>(event, XCB_PROPERTY_NOTIFY);
  // An atom that was never obtained is none and must match no event.
  return property != XCB_ATOM_NONE && notify && notify->window == window &&
         notify->atom == property;
}

bool IsMapOf(const void* event, std::uint32_t window) {
  const auto* notify = Of<xcb_map_notify_event_t>(event, XCB_MAP_NOTIFY);
  return window != XCB_WINDOW_NONE && notify && notify->window == window;
}

bool IsUnmapOf(const void* event, std::uint32_t window) {
  const auto* notify = Of<xcb_unmap_notify_event_t>(event, XCB_UNMAP_NOTIFY);
  // Of lets sent events through, so the bit is tested here: 0x12 passes, 0x92 does not.
  constexpr std::uint8_t Sent = 0x80;
  return window != XCB_WINDOW_NONE && notify && !(notify->response_type & Sent) &&
         notify->window == window;
}

bool IsDestroyOf(const void* event, std::uint32_t window) {
  const auto* notify = Of<xcb_destroy_notify_event_t>(event, XCB_DESTROY_NOTIFY);
  return window != XCB_WINDOW_NONE && notify && notify->window == window;
}

bool IsReparentOf(const void* event, std::uint32_t window, std::uint32_t root) {
  const auto* notify = Of<xcb_reparent_notify_event_t>(event, XCB_REPARENT_NOTIFY);
  return window != XCB_WINDOW_NONE && notify && notify->window == window && notify->parent != root;
}

const std::uint32_t* ClientMessageData(const void* event, std::uint32_t window,
                                       std::uint32_t type) {
  const auto* message = Of<xcb_client_message_event_t>(event, XCB_CLIENT_MESSAGE);
  if (type == XCB_ATOM_NONE || !message || message->window != window || message->type != type ||
      message->format != 32)
    return nullptr;
  // Points into the event itself, so it is valid only as long as the event is.
  return message->data.data32;
}
