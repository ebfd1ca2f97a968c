/*
 * Maps each placement to its check marks and z-order call, and derives the call at start from the
 * same table.
 */
#include "core/Placement.h"

#include "platform/base/Messages.h"

namespace {

constexpr TPlacementCommand TopCommand{{true, false, false},
                                       {HWND_TOPMOST, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW}};
constexpr TPlacementCommand NormalCommand{
    {false, true, false}, {HWND_NOTOPMOST, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW}};
// Unlike the other two, this call carries SWP_NOACTIVATE, so sending the window to the bottom does
// not activate it.
constexpr TPlacementCommand BottomCommand{
    {false, false, true},
    {HWND_BOTTOM, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW}};

}  // namespace

const TPlacementCommand& PlacementCommand(TPlacement placement) {
  switch (placement) {
    case TPlacement::Top:
      return TopCommand;
    case TPlacement::Normal:
      return NormalCommand;
    case TPlacement::Bottom:
      break;
  }
  return BottomCommand;
}

TZOrderCall InitialPlacementCall(const TPlacementChecks& checks, bool visible) {
  const TZOrderCall& call = checks.K1   ? TopCommand.Call
                            : checks.K2 ? NormalCommand.Call
                                        : BottomCommand.Call;
  // All three table entries carry SWP_SHOWWINDOW, so it is masked out first and put back only for
  // a visible window.
  const unsigned show = visible ? SWP_SHOWWINDOW : 0;
  return TZOrderCall{call.InsertAfter, (call.Flags & ~SWP_SHOWWINDOW) | show};
}

bool IsPinned(const TPlacementChecks& checks) { return checks.K3; }
