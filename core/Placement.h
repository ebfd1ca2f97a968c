// The three placements of the clock window: always on top (K1), normal (K2)
// and pinned to the wallpaper (K3). The placement is nothing but the check
// marks of the three menu items; the commands keep exactly one of them set,
// while loaded settings may leave none or several set.
#pragma once

#include <cstdint>

// The check marks of the placement items.
class IPlacementFlags {
 public:
  virtual ~IPlacementFlags() = default;

  virtual bool K1Checked() const = 0;
  virtual void SetK1Checked(bool checked) = 0;
  virtual bool K2Checked() const = 0;
  virtual void SetK2Checked(bool checked) = 0;
  virtual bool K3Checked() const = 0;
  virtual void SetK3Checked(bool checked) = 0;
};

// What the placement commands drive on the clock window.
class IPlacementWindow : public virtual IPlacementFlags {
 public:
  virtual bool Visible() const = 0;
  // The z-order call on the window's own handle; position and size are
  // left alone by the flags.
  virtual void SetWindowPos(std::intptr_t insertAfter, unsigned flags) = 0;
  virtual void DrawPose() = 0;
  virtual void Invalidate() = 0;
};

// The menu commands: check the chosen item alone, move the window in the
// z-order (showing it, even when it is hidden), draw the pose, invalidate.
void PlaceOnTop(IPlacementWindow& window);
void PlaceNormal(IPlacementWindow& window);
void PlaceOnBottom(IPlacementWindow& window);

// The z-order call after the settings were loaded: Top when K1 is checked,
// else Normal when K2 is, else Bottom. It never shows a hidden window.
void ApplyInitialPlacement(IPlacementWindow& window);

// Whether the window is pinned to the wallpaper: exactly K3's check mark.
bool IsPinned(const IPlacementFlags& flags);
