#include "platform/qt/x11/X11Mapping.h"

#include <xcb/xcb.h>

#include <vector>

#include "platform/qt/x11/X11Connection.h"
#include "platform/qt/x11/X11Events.h"

namespace {

constexpr std::uint32_t WithdrawnState = 0;
// How long a window manager may take to map a window asked to be mapped,
// or to let go of an unmapped one.
constexpr int WindowManagerTimeoutMs = 500;

}  // namespace

TX11Mapping::TX11Mapping(const TX11Connection& x11, TSteps steps)
    : FX11(x11), FSteps(std::move(steps)) {
  FBound.setSingleShot(true);
  FBound.setInterval(WindowManagerTimeoutMs);
  QObject::connect(&FBound, &QTimer::timeout, [this] {
    FOverdue = true;
    Advance();
  });
}

void TX11Mapping::Map(std::uint32_t window) {
  Track(window);
  FMapAhead = true;
  Advance();
}

void TX11Mapping::Unmap() {
  if (FMapAhead)
    FMapAhead = false;
  else if (FMapped)
    FUnmapAhead = true;
  Advance();
}

// A native window is looked at once, as it is first asked to be mapped;
// from then on its events tell.
void TX11Mapping::Track(std::uint32_t window) {
  if (window == FWindow) return;
  FWindow = window;
  FHeld = Held();
  FMapSeen = false;
}

// A window manager that has taken a window in marks it as shown or iconic;
// once it has let go, the mark is gone or says withdrawn.
bool TX11Mapping::Held() const {
  if (!FX11.Open()) return false;
  const std::uint32_t wmState = FX11.Atoms().WmState;
  const std::vector<std::uint32_t> state = FX11.Values(FWindow, wmState, wmState, 1);
  return !state.empty() && state[0] != WithdrawnState;
}

// Mapped by the window manager or by the server itself, shown or not.
bool TX11Mapping::MapDone() const { return FMapSeen || !FX11.Open(); }

void TX11Mapping::Notice(const void* xcbEvent) {
  if (!FWindow) return;
  if (IsMapOf(xcbEvent, FWindow))
    FMapSeen = true;
  else if (IsPropertyChange(xcbEvent, FWindow, FX11.Atoms().WmState))
    FHeld = Held();
  else
    return;
  // Carried out once the event is handled.
  if (!Settled())
    QMetaObject::invokeMethod(
        &FBound, [this] { Advance(); }, Qt::QueuedConnection);
}

// Each step is carried out as soon as it may; the program may ask again
// from within one.
void TX11Mapping::Advance() {
  for (;;) {
    if (FUnmapAhead) {
      if (!MapDone() && !FOverdue) return Wait();
      FUnmapAhead = false;
      Step(FSteps.Unmap, false);
    } else if (FMapAhead) {
      if (FHeld && !FOverdue) return Wait();
      FMapAhead = false;
      Step(FSteps.Map, true);
    } else {
      FOverdue = false;
      FBound.stop();
      return;
    }
  }
}

void TX11Mapping::Step(const std::function<void()>& step, bool mapped) {
  FBound.stop();
  FOverdue = false;
  FMapSeen = false;
  FMapped = mapped;
  step();
}

void TX11Mapping::Wait() {
  if (!FBound.isActive()) FBound.start();
}
