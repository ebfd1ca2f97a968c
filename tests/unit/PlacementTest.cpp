#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Placement.h"
#include "unit/RecordingWindow.h"

namespace {

using Log = std::vector<std::string>;

TEST(Placement, CommandsCheckOneItemThenMoveDrawAndInvalidate) {
  struct Case {
    void (*command)(IPlacementWindow&);
    Log steps;
  };
  const Case cases[] = {
      {PlaceOnTop, {"K1 1", "K2 0", "K3 0", "SetWindowPos -1 0x43", "DrawPose", "Invalidate"}},
      {PlaceNormal, {"K1 0", "K2 1", "K3 0", "SetWindowPos -2 0x43", "DrawPose", "Invalidate"}},
      {PlaceOnBottom, {"K1 0", "K2 0", "K3 1", "SetWindowPos 1 0x53", "DrawPose", "Invalidate"}},
  };
  for (const Case& c : cases) {
    // From every mode, the active one included, and from a hidden window:
    // the call shows the window all the same.
    for (void (*before)(IPlacementWindow&) : {PlaceOnTop, PlaceNormal, PlaceOnBottom}) {
      TRecordingWindow window;
      window.FVisible = false;
      before(window);
      window.Log.clear();
      c.command(window);
      EXPECT_EQ(window.Log, c.steps);
    }
  }
}

TEST(Placement, InitialCallTakesTopThenNormalElseBottomAndNeverShowsAHiddenWindow) {
  struct Case {
    bool k1, k2, k3, visible;
    const char* call;
  };
  const Case cases[] = {
      {true, false, false, true, "SetWindowPos -1 0x43"},
      {true, true, true, true, "SetWindowPos -1 0x43"},
      {false, true, false, true, "SetWindowPos -2 0x43"},
      {false, true, true, true, "SetWindowPos -2 0x43"},
      {false, false, true, true, "SetWindowPos 1 0x53"},
      {false, false, false, true, "SetWindowPos 1 0x53"},
      {true, false, false, false, "SetWindowPos -1 0x03"},
      {false, true, false, false, "SetWindowPos -2 0x03"},
      {false, false, true, false, "SetWindowPos 1 0x13"},
  };
  for (const Case& c : cases) {
    TRecordingWindow window;
    window.FK1 = c.k1;
    window.FK2 = c.k2;
    window.FK3 = c.k3;
    window.FVisible = c.visible;
    ApplyInitialPlacement(window);
    EXPECT_EQ(window.Log, Log{c.call}) << c.k1 << c.k2 << c.k3 << c.visible;
  }
}

TEST(Placement, PinnedIsExactlyTheBottomCheckMark) {
  for (int flags = 0; flags < 8; ++flags) {
    TRecordingWindow window;
    window.FK1 = flags & 1;
    window.FK2 = flags & 2;
    window.FK3 = flags & 4;
    EXPECT_EQ(IsPinned(window), window.FK3) << flags;
  }
}

}  // namespace
