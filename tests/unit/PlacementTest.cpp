/*
 * Checks how the three placements and their check marks turn into window order calls. One table
 * covers the commands a user picks, another the first call made from stored marks, where several
 * marks or none may be set. The last case ties being pinned to the third mark alone.
 */
#include "core/Placement.h"

#include <gtest/gtest.h>

#include "platform/base/Messages.h"

namespace {

TEST(Placement, CommandsCheckOneItemAndShowTheWindowInTheirLayer) {
  struct Case {
    TPlacement placement;
    TPlacementChecks checks;
    TZOrderCall call;
  };
  const Case cases[] = {
      {TPlacement::Top, {true, false, false}, {HWND_TOPMOST, 0x43}},
      {TPlacement::Normal, {false, true, false}, {HWND_NOTOPMOST, 0x43}},
      {TPlacement::Bottom, {false, false, true}, {HWND_BOTTOM, 0x53}},
  };
  for (const Case& c : cases) {
    const TPlacementCommand& command = PlacementCommand(c.placement);
    EXPECT_EQ(command.Checks, c.checks);
    EXPECT_EQ(command.Call, c.call);
  }
}

TEST(Placement, InitialCallTakesTopThenNormalElseBottomAndNeverShowsAHiddenWindow) {
  struct Case {
    TPlacementChecks checks;
    bool visible;
    TZOrderCall call;
  };
  // The first mark set decides: all three give topmost, the last two give not topmost, and none at
  // all falls to the bottom. Hidden rows differ from visible ones only by lacking 0x40.
  const Case cases[] = {
      {{true, false, false}, true, {HWND_TOPMOST, 0x43}},
      {{true, true, true}, true, {HWND_TOPMOST, 0x43}},
      {{false, true, false}, true, {HWND_NOTOPMOST, 0x43}},
      {{false, true, true}, true, {HWND_NOTOPMOST, 0x43}},
      {{false, false, true}, true, {HWND_BOTTOM, 0x53}},
      {{false, false, false}, true, {HWND_BOTTOM, 0x53}},
      {{true, false, false}, false, {HWND_TOPMOST, 0x03}},
      {{false, true, false}, false, {HWND_NOTOPMOST, 0x03}},
      {{false, false, true}, false, {HWND_BOTTOM, 0x13}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InitialPlacementCall(c.checks, c.visible), c.call)
        << c.checks.K1 << c.checks.K2 << c.checks.K3 << c.visible;
}

TEST(Placement, PinnedIsExactlyTheBottomCheckMark) {
  // Counts through all eight combinations of the marks; bit 4 is K3, so 5 is pinned and 3 is not.
  for (int flags = 0; flags < 8; ++flags) {
    const TPlacementChecks checks{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
    EXPECT_EQ(IsPinned(checks), checks.K3) << flags;
  }
}

}  // namespace
