#include "platform/qt/x11/X11Layers.h"

#include <xcb/xcb.h>

#include <QtGlobal>
#include <algorithm>
#include <vector>

#include "platform/qt/x11/X11Connection.h"
#include "platform/qt/x11/X11Events.h"

namespace {

constexpr std::uint32_t NetWmStateRemove = 0;
constexpr std::uint32_t NetWmStateAdd = 1;
constexpr std::uint32_t SourceApplication = 1;

}  // namespace

TX11Layers::TX11Layers(const TX11Connection& x11)
    : FX11(x11), FWaylandSession(qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
  if (!FX11.Open()) return;
  FX11.AddRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
}

void TX11Layers::Give(std::uint32_t window, TLayer layer) const {
  if (!FX11.Open()) return;
  const TX11Atoms& atoms = FX11.Atoms();
  const xcb_atom_t desktopType = atoms.NetWmWindowTypeDesktop;
  const xcb_atom_t typeProperty = atoms.NetWmWindowType;
  // The first type a window manager knows counts: the desktop's goes before
  // those Qt gave.
  std::vector<xcb_atom_t> types = FX11.AtomList(window, typeProperty);
  std::erase(types, desktopType);
  if (layer == TLayer::Desktop) types.insert(types.begin(), desktopType);
  FX11.SetAtomList(window, typeProperty, types);

  const xcb_atom_t above = atoms.NetWmStateAbove;
  const xcb_atom_t below = atoms.NetWmStateBelow;
  const xcb_atom_t stateProperty = atoms.NetWmState;
  std::vector<xcb_atom_t> states = FX11.AtomList(window, stateProperty);
  std::erase_if(states, [&](xcb_atom_t atom) { return atom == above || atom == below; });
  // KDE's window switcher lists windows that taskbars leave out, unless told.
  std::vector<xcb_atom_t> wanted = {atoms.NetWmStateSkipTaskbar, atoms.NetWmStateSkipPager,
                                    atoms.KdeNetWmStateSkipSwitcher};
  if (layer == TLayer::Above) wanted.push_back(above);
  if (layer == TLayer::Desktop) wanted.push_back(below);
  for (xcb_atom_t atom : wanted)
    if (std::find(states.begin(), states.end(), atom) == states.end()) states.push_back(atom);
  FX11.SetAtomList(window, stateProperty, states);
  xcb_flush(FX11.Connection());
}

// A mapped window's states are the window manager's: it is asked.
void TX11Layers::Change(std::uint32_t window, TLayer layer) const {
  if (!FX11.Open()) return;
  const std::uint32_t change = layer == TLayer::Above ? NetWmStateAdd : NetWmStateRemove;
  FX11.SendClientMessage(FX11.Root(),
                         XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                         window, FX11.Atoms().NetWmState,
                         {change, FX11.Atoms().NetWmStateAbove, 0, SourceApplication, 0});
}

bool TX11Layers::IsRestack(const void* xcbEvent) const {
  return IsPropertyChange(xcbEvent, FX11.Root(), FX11.Atoms().NetClientListStacking);
}

bool TX11Layers::OfType(std::uint32_t window, std::uint32_t type) const {
  const std::vector<xcb_atom_t> types = FX11.AtomList(window, FX11.Atoms().NetWmWindowType);
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The desktop layer is the lowest, so a window of it is covered by one of the
// desktop's own when that stands straight above it in the list.
bool TX11Layers::DesktopWindowAbove(std::uint32_t window) const {
  if (!FX11.Open()) return false;
  const std::vector<std::uint32_t> stack =
      FX11.Values(FX11.Root(), FX11.Atoms().NetClientListStacking, XCB_ATOM_WINDOW, 4096);
  const auto at = std::find(stack.begin(), stack.end(), window);
  if (at == stack.end() || at + 1 == stack.end()) return false;
  return OfType(at[1], FX11.Atoms().NetWmWindowTypeDesktop);
}
