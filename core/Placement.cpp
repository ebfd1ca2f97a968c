#include "core/Placement.h"

#include "platform/Messages.h"

namespace {

struct TPlacementMode {
  bool K1;
  bool K2;
  bool K3;
  std::intptr_t InsertAfter;
  unsigned Flags;
};

constexpr TPlacementMode TopMode{true, false, false, HWND_TOPMOST,
                                 SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW};
constexpr TPlacementMode NormalMode{false, true, false, HWND_NOTOPMOST,
                                    SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW};
constexpr TPlacementMode BottomMode{false, false, true, HWND_BOTTOM,
                                    SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW};

void Place(IPlacementWindow& window, const TPlacementMode& mode) {
  window.SetK1Checked(mode.K1);
  window.SetK2Checked(mode.K2);
  window.SetK3Checked(mode.K3);
  window.SetWindowPos(mode.InsertAfter, mode.Flags);
  window.DrawPose();
  window.Invalidate();
}

}  // namespace

void PlaceOnTop(IPlacementWindow& window) { Place(window, TopMode); }

void PlaceNormal(IPlacementWindow& window) { Place(window, NormalMode); }

void PlaceOnBottom(IPlacementWindow& window) { Place(window, BottomMode); }

void ApplyInitialPlacement(IPlacementWindow& window) {
  const TPlacementMode& mode = window.K1Checked()   ? TopMode
                               : window.K2Checked() ? NormalMode
                                                    : BottomMode;
  const unsigned show = window.Visible() ? SWP_SHOWWINDOW : 0;
  window.SetWindowPos(mode.InsertAfter, (mode.Flags & ~SWP_SHOWWINDOW) | show);
}

bool IsPinned(const IPlacementFlags& flags) { return flags.K3Checked(); }
