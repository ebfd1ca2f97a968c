// The three placements of the clock window: always on top (K1), normal (K2)
// and pinned to the wallpaper (K3). The placement is nothing but the check
// marks of the three menu items; the commands keep exactly one of them set,
// while loaded settings may leave none or several set.
#pragma once

#include <cstdint>

enum class TPlacement { Top, Normal, Bottom };

// The check marks of K1, K2 and K3.
struct TPlacementChecks {
  bool K1 = false;
  bool K2 = false;
  bool K3 = false;
  friend bool operator==(const TPlacementChecks&, const TPlacementChecks&) = default;
};

// A z-order call on the window's own handle; position and size are left
// alone by the flags.
struct TZOrderCall {
  std::intptr_t InsertAfter = 0;
  unsigned Flags = 0;
  friend bool operator==(const TZOrderCall&, const TZOrderCall&) = default;
};

// A menu command: check the chosen item alone (K1, K2, K3 in this order),
// make the z-order call (which shows the window, even a hidden one), then
// draw the pose and invalidate.
struct TPlacementCommand {
  TPlacementChecks Checks;
  TZOrderCall Call;
};
const TPlacementCommand& PlacementCommand(TPlacement placement);

// The z-order call after the settings were loaded: Top when K1 is checked,
// else Normal when K2 is, else Bottom. It never shows a hidden window.
TZOrderCall InitialPlacementCall(const TPlacementChecks& checks, bool visible);

// Whether the window is pinned to the wallpaper: exactly K3's check mark.
bool IsPinned(const TPlacementChecks& checks);
