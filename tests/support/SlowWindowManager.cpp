// A window manager of the end-to-end tests that is slow to map, as Mutter is
// while it is busy: it takes a window in at once (WM_STATE says normal) and
// maps it only DELAY_MS later. Like Mutter, it misses the message by which a
// client withdraws a window it has taken in but not mapped yet: such a
// window is mapped all the same. A window unmapped once it is mapped is let
// go (WM_STATE deleted), LET_GO_MS later if that is given, as by a window
// manager that is slow at everything: a window asked to be mapped meanwhile
// is taken in anew as it is let go, and mapped DELAY_MS after that. Nothing
// else is managed; a window's own requests to move or resize are carried out
// as asked.
//
//   slow-window-manager DELAY_MS [LET_GO_MS]
//
// It prints "up" once it holds the screen, "map-request WINDOW" (in hex) as
// a window asks to be mapped and "let-go WINDOW" as it lets go of one, and
// runs until it is killed.
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::uint32_t NormalState = 1;

struct TFree {
  void operator()(void* p) const { std::free(p); }
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, TFree> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void Configure(xcb_connection_t* connection, const xcb_configure_request_event_t& request) {
  std::uint32_t values[7];
  int count = 0;
  const std::uint16_t mask = request.value_mask;
  if (mask & XCB_CONFIG_WINDOW_X) values[count++] = static_cast<std::uint32_t>(request.x);
  if (mask & XCB_CONFIG_WINDOW_Y) values[count++] = static_cast<std::uint32_t>(request.y);
  if (mask & XCB_CONFIG_WINDOW_WIDTH) values[count++] = request.width;
  if (mask & XCB_CONFIG_WINDOW_HEIGHT) values[count++] = request.height;
  if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) values[count++] = request.border_width;
  if (mask & XCB_CONFIG_WINDOW_SIBLING) values[count++] = request.sibling;
  if (mask & XCB_CONFIG_WINDOW_STACK_MODE) values[count++] = request.stack_mode;
  xcb_configure_window(connection, request.window, mask, values);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: slow-window-manager DELAY_MS [LET_GO_MS]\n");
    return 2;
  }
  const auto delay = std::chrono::milliseconds(std::atoi(argv[1]));
  const auto letGoDelay = std::chrono::milliseconds(argc == 3 ? std::atoi(argv[2]) : 0);
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "slow-window-manager: no display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::uint32_t events =
      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  const std::unique_ptr<xcb_generic_error_t, TFree> refused(xcb_request_check(
      connection,
      xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &events)));
  if (refused) {
    std::fprintf(stderr, "slow-window-manager: another window manager holds the screen\n");
    return 1;
  }
  const xcb_atom_t wmState = Atom(connection, "WM_STATE");
  std::printf("up\n");
  std::fflush(stdout);

  const auto setState = [&](xcb_window_t window) {
    const std::uint32_t state[] = {NormalState, XCB_WINDOW_NONE};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, state);
  };
  const auto letGo = [&](xcb_window_t window) {
    xcb_delete_property(connection, window, wmState);
    std::printf("let-go 0x%x\n", window);
    std::fflush(stdout);
  };
  std::map<xcb_window_t, TClock::time_point> toMap;
  std::map<xcb_window_t, TClock::time_point> toLetGo;
  pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
  for (;;) {
    int timeout = -1;  // nothing due: until the next event
    const auto now = TClock::now();
    for (const auto* due : {&toMap, &toLetGo})
      for (const auto& [window, when] : *due) {
        const auto left = std::max<std::int64_t>(
            0, std::chrono::ceil<std::chrono::milliseconds>(when - now).count());
        timeout = timeout < 0 ? static_cast<int>(left) : std::min(timeout, static_cast<int>(left));
      }
    poll(&descriptor, 1, timeout);
    for (auto it = toLetGo.begin(); it != toLetGo.end();) {
      if (it->second > TClock::now()) {
        ++it;
        continue;
      }
      letGo(it->first);
      if (toMap.count(it->first)) setState(it->first);
      it = toLetGo.erase(it);
    }
    for (auto it = toMap.begin(); it != toMap.end();) {
      if (it->second > TClock::now() || toLetGo.count(it->first)) {
        ++it;
        continue;
      }
      xcb_map_window(connection, it->first);
      it = toMap.erase(it);
    }
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection)) {
      const std::unique_ptr<xcb_generic_event_t, TFree> event(raw);
      const bool sent = (event->response_type & 0x80) != 0;
      switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
          const auto* request = reinterpret_cast<xcb_map_request_event_t*>(raw);
          setState(request->window);
          const auto letGoAt = toLetGo.find(request->window);
          toMap.emplace(request->window,
                        std::max(TClock::now(), letGoAt == toLetGo.end() ? TClock::time_point()
                                                                         : letGoAt->second) +
                            delay);
          std::printf("map-request 0x%x\n", request->window);
          std::fflush(stdout);
          break;
        }
        case XCB_DESTROY_NOTIFY:
          toMap.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(raw)->window);
          toLetGo.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(raw)->window);
          break;
        case XCB_UNMAP_NOTIFY: {
          const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(raw);
          if (sent) break;  // the message that a window not mapped yet is withdrawn: missed
          if (letGoDelay.count() > 0)
            toLetGo.emplace(unmap->window, TClock::now() + letGoDelay);
          else
            letGo(unmap->window);
          break;
        }
        case XCB_CONFIGURE_REQUEST:
          Configure(connection, *reinterpret_cast<xcb_configure_request_event_t*>(raw));
          break;
        default:
          break;
      }
    }
    xcb_flush(connection);
    if (xcb_connection_has_error(connection)) return 0;
  }
}
