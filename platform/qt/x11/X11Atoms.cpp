#include "platform/qt/x11/X11Atoms.h"

#include <xcb/xcb.h>

#include <array>
#include <string>

#include "platform/qt/x11/X11Connection.h"

TX11Atoms InternAtoms(xcb_connection_t* connection, int screen) {
  struct TName {
    std::string Name;
    std::uint32_t TX11Atoms::*Atom;
  };
  const std::string onScreen = std::to_string(screen);
  const std::array<TName, 18> names = {{
      {"WM_STATE", &TX11Atoms::WmState},
      {"_NET_WM_WINDOW_TYPE", &TX11Atoms::NetWmWindowType},
      {"_NET_WM_WINDOW_TYPE_DESKTOP", &TX11Atoms::NetWmWindowTypeDesktop},
      {"_NET_WM_STATE", &TX11Atoms::NetWmState},
      {"_NET_WM_STATE_ABOVE", &TX11Atoms::NetWmStateAbove},
      {"_NET_WM_STATE_BELOW", &TX11Atoms::NetWmStateBelow},
      {"_NET_WM_STATE_SKIP_TASKBAR", &TX11Atoms::NetWmStateSkipTaskbar},
      {"_NET_WM_STATE_SKIP_PAGER", &TX11Atoms::NetWmStateSkipPager},
      {"_KDE_NET_WM_STATE_SKIP_SWITCHER", &TX11Atoms::KdeNetWmStateSkipSwitcher},
      {"_NET_CLIENT_LIST_STACKING", &TX11Atoms::NetClientListStacking},
      {"_XROOTPMAP_ID", &TX11Atoms::XRootPmapId},
      {"ESETROOT_PMAP_ID", &TX11Atoms::ESetRootPmapId},
      {"_NET_WM_CM_S" + onScreen, &TX11Atoms::NetWmCm},
      {"MANAGER", &TX11Atoms::Manager},
      {"_NET_SYSTEM_TRAY_S" + onScreen, &TX11Atoms::NetSystemTray},
      {"_NET_SYSTEM_TRAY_VISUAL", &TX11Atoms::NetSystemTrayVisual},
      {"_NET_SYSTEM_TRAY_OPCODE", &TX11Atoms::NetSystemTrayOpcode},
      {"_XEMBED_INFO", &TX11Atoms::XEmbedInfo},
  }};
  std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
  for (std::size_t i = 0; i < names.size(); ++i)
    cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(names[i].Name.size()),
                                 names[i].Name.c_str());
  TX11Atoms atoms;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookies[i], nullptr));
    if (reply) atoms.*names[i].Atom = reply->atom;
  }
  return atoms;
}
