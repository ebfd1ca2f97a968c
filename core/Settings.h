// The clock's settings: the window's position and visibility and the three
// placement check marks, kept as text values of the section "Morvane" under
// "Software\Tessaline". The window is the only state between a load and a
// save: each value is applied as it is read, and read from the window as it
// is written.
#pragma once

#include "core/Placement.h"

// What the settings read from and apply to the clock window.
class ISettingsWindow : public virtual IPlacementFlags {
 public:
  // The outer top-left corner in screen pixels; writing moves the window.
  virtual int Left() const = 0;
  virtual void SetLeft(int left) = 0;
  virtual int Top() const = 0;
  virtual void SetTop(int top) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

// Loads X, Y, Visible, Top, Normal and Bottom, in this order, from the
// host's key store into the window. A store error (ERegistryException)
// propagates with the values before it applied and the rest untouched.
void LoadSettings(ISettingsWindow& window);

// Writes the six values in the same order. A store error propagates with
// the values before it written and the rest not.
void SaveSettings(const ISettingsWindow& window);
