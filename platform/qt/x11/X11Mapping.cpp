#include "platform/qt/x11/X11Mapping.h"

#include <xcb/xcb.h>

#include <utility>
#include <vector>

#include "platform/qt/x11/X11Connection.h"
#include "platform/qt/x11/X11Events.h"

namespace {

constexpr std::uint32_t WithdrawnState = 0;
// How long a map waits for the window manager to let go of the window: one
// that never does (it ended while it held the window) must not keep it off
// the screen.
constexpr int LetGoMs = 500;

}  // namespace

TX11Mapping::TX11Mapping(const TX11Connection& x11, TSteps steps)
    : FX11(x11), FSteps(std::move(steps)) {
  FLetGoBound.setSingleShot(true);
  FLetGoBound.setInterval(LetGoMs);
  QObject::connect(&FLetGoBound, &QTimer::timeout, &FContext, [this] {
    FLetGoOverdue = true;
    Advance();
  });
}

void TX11Mapping::Map(std::uint32_t window) {
  Track(window);
  FWanted = true;
  Advance();
}

void TX11Mapping::Unmap() {
  FWanted = false;
  Advance();
}

// A native window is looked at once, as it is first asked to be mapped;
// from then on its events tell. A new one is not mapped yet.
void TX11Mapping::Track(std::uint32_t window) {
  if (window == FWindow) return;
  FWindow = window;
  FHeld = Held();
  FOnScreen = false;
  FUnmapSent = false;
}

// A window manager that has taken a window in marks it as shown or iconic;
// once it has let go, the mark is gone or says withdrawn.
bool TX11Mapping::Held() const {
  if (!FX11.Open()) return false;
  const std::uint32_t wmState = FX11.Atoms().WmState;
  const std::vector<std::uint32_t> state = FX11.Values(FWindow, wmState, wmState, 1);
  return !state.empty() && state[0] != WithdrawnState;
}

// A map, by whoever made it, is the end of any unmap before it.
void TX11Mapping::Notice(const void* xcbEvent) {
  if (!FWindow) return;
  if (IsMapOf(xcbEvent, FWindow)) {
    FOnScreen = true;
    FUnmapSent = false;
  } else if (IsUnmapOf(xcbEvent, FWindow)) {
    FOnScreen = false;
    FUnmapSent = false;
  } else if (IsPropertyChange(xcbEvent, FWindow, FX11.Atoms().WmState)) {
    FHeld = Held();
  } else {
    return;
  }
  // Carried out once the event is handled, by Qt too.
  if (std::exchange(FAdvancePosted, true)) return;
  QMetaObject::invokeMethod(
      &FContext,
      [this] {
        FAdvancePosted = false;
        Advance();
      },
      Qt::QueuedConnection);
}

// Each step is carried out as soon as it may; the program may ask again
// from within one.
void TX11Mapping::Advance() {
  for (;;) {
    if (!FWanted && FMapped) {
      Step(FSteps.Unmap, false);
    } else if (FWanted && !FMapped && !FOnScreen && (!FHeld || FLetGoOverdue)) {
      Step(FSteps.Map, true);
    } else {
      break;
    }
  }
  if (!FMapped && FOnScreen) UnmapAgain();
  if (FWanted && !FMapped && FHeld && !FLetGoOverdue) {
    if (!FLetGoBound.isActive()) FLetGoBound.start();
  } else {
    FLetGoBound.stop();
  }
}

void TX11Mapping::Step(const std::function<void()>& step, bool mapped) {
  FMapped = mapped;
  FLetGoOverdue = false;
  if (!mapped) FUnmapSent = FOnScreen;
  step();
}

// The window manager mapped the window after its unmap: the server is asked
// directly, as the toolkit counts the window as hidden already.
void TX11Mapping::UnmapAgain() {
  if (FUnmapSent || !FX11.Open()) return;
  FUnmapSent = true;
  xcb_unmap_window(FX11.Connection(), FWindow);
  xcb_flush(FX11.Connection());
}
