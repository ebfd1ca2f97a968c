#include "platform/qt/tray/XEmbedTray.h"

#include <xcb/xcb.h>

#include <vector>

#include "platform/qt/x11/X11Connection.h"
#include "platform/qt/x11/X11Events.h"

TXEmbedTray::TXEmbedTray(const TX11Connection& x11) : FX11(x11) {
  if (!FX11.Open()) return;
  FX11.AddRootEvents(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

std::uint32_t TXEmbedTray::Manager() const {
  const std::uint32_t selection = FX11.Atoms().NetSystemTray;
  if (!FX11.Open() || selection == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
  return FX11.SelectionOwner(selection);
}

bool TXEmbedTray::Blends(std::uint32_t manager) const {
  if (!FX11.Open() || manager == XCB_WINDOW_NONE) return false;
  const std::vector<std::uint32_t> visualProperty =
      FX11.Values(manager, FX11.Atoms().NetSystemTrayVisual, XCB_ATOM_VISUALID, 1);
  if (visualProperty.empty()) return false;
  const xcb_visualid_t visual = visualProperty[0];
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(&FX11.Screen()); d.rem;
       xcb_depth_next(&d))
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
         xcb_visualtype_next(&v))
      if (v.data->visual_id == visual) return d.data->depth == 32;
  return false;
}

bool TXEmbedTray::IsAnnouncement(const void* xcbEvent) const {
  const std::uint32_t* data = ClientMessageData(xcbEvent, FX11.Root(), FX11.Atoms().Manager);
  return data && data[1] == FX11.Atoms().NetSystemTray;
}
