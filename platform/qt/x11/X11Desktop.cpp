#include "platform/qt/x11/X11Desktop.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// xcb replies are malloc'd and owned by the caller.
struct TFreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFreeReply>;

// More pieces than this means a tiny tile; such a wallpaper is not copied.
constexpr int MaxTilePieces = 64;

constexpr std::uint32_t WithdrawnState = 0;
constexpr std::uint32_t NetWmStateRemove = 0;
constexpr std::uint32_t NetWmStateAdd = 1;
constexpr std::uint32_t SourceApplication = 1;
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

// Pixels can be taken as 0x00RRGGBB words when the server sends 32-bit
// little-endian pixels of a visual with the usual masks.
bool PlainTrueColor(xcb_connection_t* connection, const xcb_screen_t& screen, int depth) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool thirtyTwoBits = false;
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem;
       xcb_format_next(&f))
    if (f.data->depth == depth) thirtyTwoBits = f.data->bits_per_pixel == 32;
  if (!thirtyTwoBits) return false;
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(&screen); d.rem;
       xcb_depth_next(&d))
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
         xcb_visualtype_next(&v))
      if (v.data->visual_id == screen.root_visual)
        return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
               v.data->blue_mask == 0xFF;
  return false;
}

}  // namespace

TX11Desktop::TX11Desktop() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  FScreen = DisplayScreen();
  const xcb_screen_t* screen = ScreenOf(x11->connection(), FScreen);
  if (!screen) return;
  FConnection = x11->connection();
  FRoot = screen->root;
  FTraySelection = Atom(("_NET_SYSTEM_TRAY_S" + std::to_string(FScreen)).c_str());
  FStackingAtom = Atom("_NET_CLIENT_LIST_STACKING");
  FWaylandSession = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
  AddRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
}

std::uint32_t TX11Desktop::Atom(const char* name) const {
  const auto cookie =
      xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(FConnection, cookie, nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool TX11Desktop::SelectionOwned(const char* prefix) const {
  if (!FConnection) return false;
  const std::string name = prefix + std::to_string(FScreen);
  const xcb_atom_t selection = Atom(name.c_str());
  if (selection == XCB_ATOM_NONE) return false;
  const TReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
      FConnection, xcb_get_selection_owner(FConnection, selection), nullptr));
  return reply && reply->owner != XCB_WINDOW_NONE;
}

bool TX11Desktop::CompositorRunning() const { return SelectionOwned("_NET_WM_CM_S"); }

std::uint32_t TX11Desktop::RootPixmap() const {
  for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
    const xcb_atom_t property = Atom(name);
    if (property == XCB_ATOM_NONE) continue;
    const std::vector<std::uint32_t> pixmap = Values(FRoot, property, XCB_ATOM_PIXMAP, 1);
    if (!pixmap.empty() && pixmap[0] != XCB_PIXMAP_NONE) return pixmap[0];
  }
  return XCB_PIXMAP_NONE;
}

bool TX11Desktop::ReadWallpaper(const TRect& area, TBitmap& target) const {
  if (!FConnection || area.IsEmpty()) return false;
  const std::uint32_t pixmap = RootPixmap();
  if (pixmap == XCB_PIXMAP_NONE) return false;
  const TReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, pixmap), nullptr));
  const xcb_screen_t* screen = ScreenOf(FConnection, FScreen);
  if (!geometry || !screen || geometry->width == 0 || geometry->height == 0 ||
      !PlainTrueColor(FConnection, *screen, geometry->depth))
    return false;
  const int tileWidth = geometry->width;
  const int tileHeight = geometry->height;
  const auto floorTo = [](int v, int step) {
    return (v >= 0 ? v / step : (v - step + 1) / step) * step;
  };
  const int firstX = floorTo(area.Left, tileWidth);
  const int firstY = floorTo(area.Top, tileHeight);
  const int pieces = ((area.Right - firstX + tileWidth - 1) / tileWidth) *
                     ((area.Bottom - firstY + tileHeight - 1) / tileHeight);
  if (pieces > MaxTilePieces) return false;

  TBitmap copy(area.Width(), area.Height());
  for (int tileY = firstY; tileY < area.Bottom; tileY += tileHeight)
    for (int tileX = firstX; tileX < area.Right; tileX += tileWidth) {
      const TRect piece = IntersectRect(area, Bounds(tileX, tileY, tileWidth, tileHeight));
      const TRect source =
          Bounds(piece.Left - tileX, piece.Top - tileY, piece.Width(), piece.Height());
      if (!ReadPixmapArea(pixmap, source, copy,
                          TPoint{piece.Left - area.Left, piece.Top - area.Top}))
        return false;
    }
  target.Assign(&copy);
  return true;
}

bool TX11Desktop::ReadPixmapArea(std::uint32_t pixmap, const TRect& area, TBitmap& target,
                                 TPoint at) const {
  const auto cookie = xcb_get_image(
      FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, static_cast<std::int16_t>(area.Left),
      static_cast<std::int16_t>(area.Top), static_cast<std::uint16_t>(area.Width()),
      static_cast<std::uint16_t>(area.Height()), ~0u);
  const TReply<xcb_get_image_reply_t> image(xcb_get_image_reply(FConnection, cookie, nullptr));
  const std::size_t rowBytes = static_cast<std::size_t>(area.Width()) * 4;
  if (!image || static_cast<std::size_t>(xcb_get_image_data_length(image.get())) <
                    rowBytes * static_cast<std::size_t>(area.Height()))
    return false;
  const std::uint8_t* data = xcb_get_image_data(image.get());
  for (int y = 0; y < area.Height(); ++y) {
    TPixel* row = target.ScanLine(at.Y + y) + at.X;
    std::memcpy(row, data + rowBytes * static_cast<std::size_t>(y), rowBytes);
    for (int x = 0; x < area.Width(); ++x) row[x] &= 0xFFFFFF;
  }
  return true;
}

std::vector<std::uint32_t> TX11Desktop::Values(std::uint32_t window, std::uint32_t property,
                                               std::uint32_t type, std::uint32_t most) const {
  const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      FConnection, xcb_get_property(FConnection, 0, window, property, type, 0, most), nullptr));
  if (!reply || reply->type != type || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

std::vector<std::uint32_t> TX11Desktop::Atoms(std::uint32_t window, std::uint32_t property) const {
  return Values(window, property, XCB_ATOM_ATOM, 1024);
}

void TX11Desktop::SetAtoms(std::uint32_t window, std::uint32_t property,
                           const std::vector<std::uint32_t>& atoms) const {
  xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

// A window manager that has taken a window in marks it as shown or iconic;
// once it has let go, the mark is gone or says withdrawn.
bool TX11Desktop::Managed(std::uint32_t window) const {
  const xcb_atom_t wmState = Atom("WM_STATE");
  const std::vector<std::uint32_t> state = Values(window, wmState, wmState, 1);
  return !state.empty() && state[0] != WithdrawnState;
}

// Mapped by the window manager or by the server itself, shown or not.
bool TX11Desktop::Mapped(std::uint32_t window) const {
  const TReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      FConnection, xcb_get_window_attributes(FConnection, window), nullptr));
  return !attributes || attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

void TX11Desktop::WaitUntilWithdrawn(std::uint32_t window) const {
  WaitWhile([&] { return Managed(window); });
}

void TX11Desktop::PrepareToUnmap(std::uint32_t window) const {
  if (FConnection) WaitWhile([&] { return !Mapped(window); });
}

void TX11Desktop::PrepareToMap(std::uint32_t window, TLayer layer) const {
  if (!FConnection) return;
  WaitUntilWithdrawn(window);
  const xcb_atom_t desktopType = Atom("_NET_WM_WINDOW_TYPE_DESKTOP");
  const xcb_atom_t typeProperty = Atom("_NET_WM_WINDOW_TYPE");
  // The first type a window manager knows counts: the desktop's goes before
  // those Qt gave.
  std::vector<xcb_atom_t> types = Atoms(window, typeProperty);
  std::erase(types, desktopType);
  if (layer == TLayer::Desktop) types.insert(types.begin(), desktopType);
  SetAtoms(window, typeProperty, types);

  const xcb_atom_t above = Atom("_NET_WM_STATE_ABOVE");
  const xcb_atom_t below = Atom("_NET_WM_STATE_BELOW");
  const xcb_atom_t stateProperty = Atom("_NET_WM_STATE");
  std::vector<xcb_atom_t> states = Atoms(window, stateProperty);
  std::erase_if(states, [&](xcb_atom_t atom) { return atom == above || atom == below; });
  // KDE's window switcher lists windows that taskbars leave out, unless told.
  std::vector<xcb_atom_t> wanted = {Atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                    Atom("_NET_WM_STATE_SKIP_PAGER"),
                                    Atom("_KDE_NET_WM_STATE_SKIP_SWITCHER")};
  if (layer == TLayer::Above) wanted.push_back(above);
  if (layer == TLayer::Desktop) wanted.push_back(below);
  for (xcb_atom_t atom : wanted)
    if (std::find(states.begin(), states.end(), atom) == states.end()) states.push_back(atom);
  SetAtoms(window, stateProperty, states);
  xcb_flush(FConnection);
}

// A mapped window's states are the window manager's: it is asked.
void TX11Desktop::ChangeLayer(std::uint32_t window, TLayer layer) const {
  if (!FConnection) return;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Atom("_NET_WM_STATE");
  message.data.data32[0] = layer == TLayer::Above ? NetWmStateAdd : NetWmStateRemove;
  message.data.data32[1] = Atom("_NET_WM_STATE_ABOVE");
  message.data.data32[3] = SourceApplication;
  xcb_send_event(FConnection, 0, FRoot,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(FConnection);
}

void TX11Desktop::ListenForTrays() {
  if (!FConnection) return;
  FManagerAtom = Atom("MANAGER");
  AddRootEvents(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

// The mask is this connection's own on the root window: what Qt selected
// there stays selected.
void TX11Desktop::AddRootEvents(std::uint32_t mask) const {
  const TReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      FConnection, xcb_get_window_attributes(FConnection, FRoot), nullptr));
  if (!attributes) return;
  const std::uint32_t wanted = attributes->your_event_mask | mask;
  xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &wanted);
  xcb_flush(FConnection);
}

bool TX11Desktop::IsTrayAnnouncement(const void* xcbEvent) const {
  const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
  if (!FManagerAtom || (event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto* message = static_cast<const xcb_client_message_event_t*>(xcbEvent);
  return message->window == FRoot && message->type == FManagerAtom && message->format == 32 &&
         message->data.data32[1] == FTraySelection;
}

std::uint32_t TX11Desktop::TrayManager() const {
  if (!FConnection || FTraySelection == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
  const TReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
      FConnection, xcb_get_selection_owner(FConnection, FTraySelection), nullptr));
  return reply ? reply->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

bool TX11Desktop::TrayBlends(std::uint32_t manager) const {
  if (!FConnection || manager == XCB_WINDOW_NONE) return false;
  const std::vector<std::uint32_t> visualProperty =
      Values(manager, Atom("_NET_SYSTEM_TRAY_VISUAL"), XCB_ATOM_VISUALID, 1);
  if (visualProperty.empty()) return false;
  const xcb_visualid_t visual = visualProperty[0];
  const xcb_screen_t* screen = ScreenOf(FConnection, FScreen);
  if (!screen) return false;
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem;
       xcb_depth_next(&d))
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
         xcb_visualtype_next(&v))
      if (v.data->visual_id == visual) return d.data->depth == 32;
  return false;
}

// The icon says it is to be shown (XEMBED_MAPPED in _XEMBED_INFO), then
// asks the tray with SYSTEM_TRAY_REQUEST_DOCK.
void TX11Desktop::DockInTray(std::uint32_t manager, std::uint32_t icon) const {
  if (!FConnection || manager == XCB_WINDOW_NONE) return;
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(FConnection, manager, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t info = Atom("_XEMBED_INFO");
  const std::uint32_t versionAndFlags[] = {0, 1};
  xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, icon, info, info, 32, 2, versionAndFlags);
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = manager;
  request.type = Atom("_NET_SYSTEM_TRAY_OPCODE");
  request.data.data32[0] = XCB_CURRENT_TIME;
  request.data.data32[1] = 0;  // SYSTEM_TRAY_REQUEST_DOCK
  request.data.data32[2] = icon;
  xcb_send_event(FConnection, 0, manager, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(FConnection);
}

bool TX11Desktop::IsDestroyOf(const void* xcbEvent, std::uint32_t window) const {
  const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
  if (window == XCB_WINDOW_NONE || (event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
    return false;
  return static_cast<const xcb_destroy_notify_event_t*>(xcbEvent)->window == window;
}

bool TX11Desktop::IsReparentOf(const void* xcbEvent, std::uint32_t window) const {
  const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
  if (window == XCB_WINDOW_NONE || (event->response_type & 0x7F) != XCB_REPARENT_NOTIFY)
    return false;
  const auto* reparent = static_cast<const xcb_reparent_notify_event_t*>(xcbEvent);
  return reparent->window == window && reparent->parent != FRoot;
}

bool TX11Desktop::IsRestack(const void* xcbEvent) const {
  const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
  if (!FStackingAtom || (event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
  const auto* notify = static_cast<const xcb_property_notify_event_t*>(xcbEvent);
  return notify->window == FRoot && notify->atom == FStackingAtom;
}

bool TX11Desktop::OfType(std::uint32_t window, std::uint32_t type) const {
  const std::vector<xcb_atom_t> types = Atoms(window, Atom("_NET_WM_WINDOW_TYPE"));
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The desktop layer is the lowest, so a window of it is covered by one of the
// desktop's own when that stands straight above it in the list.
bool TX11Desktop::DesktopWindowAbove(std::uint32_t window) const {
  if (!FConnection) return false;
  const std::vector<std::uint32_t> stack = Values(FRoot, FStackingAtom, XCB_ATOM_WINDOW, 4096);
  const auto at = std::find(stack.begin(), stack.end(), window);
  if (at == stack.end() || at + 1 == stack.end()) return false;
  return OfType(at[1], Atom("_NET_WM_WINDOW_TYPE_DESKTOP"));
}
