// The monitors of a desktop, and the two rules that decide everything about
// screens: the scale a window is drawn at, and where a window may stand.
// The hosts feed them what the system reports and apply the answers.
#pragma once

#include <span>

#include "platform/base/Types.h"

struct TMonitor {
  // In the screen coordinates that the system gives windows.
  TRect Bounds;
  // The bounds less the taskbars and panels.
  TRect WorkArea;
  // The pixel density: 1 at 96 dots per inch, 1.5 at 144, 2 at 192.
  double Scale = 1;
  bool Primary = false;
  friend bool operator==(const TMonitor&, const TMonitor&) = default;
};

// The largest scale a user may fix.
inline constexpr int MaxFixedScale = 8;

// The whole-number scale a window is drawn at: the one fixed by the user
// (1 to MaxFixedScale), else the nearest whole number to the monitor's
// density, halves rounding up, and never below 1.
int WholeScale(double monitorScale, int fixedScale = 0);

// The pixel of the program's frame that a pixel of a window shown at the
// scale lies in, both counted from the client area's (0,0): the block it
// is part of, also left of or above the client area.
TPoint ProgramPixel(TPoint device, int scale);

// The monitor a window is on: the one it overlaps most, else the nearest
// one; none when there are no monitors.
const TMonitor* MonitorOf(const TRect& window, std::span<const TMonitor> monitors);

// Whether the monitors' work areas cover the whole window.
bool WhollyOnWorkAreas(const TRect& window, std::span<const TMonitor> monitors);

// Where a window at the user's place may stand. One wholly on the monitors'
// work areas stays where it is; so does one at least half on them, when the
// user put it partly off them (a place loaded, or dragged to). Otherwise it
// moves the shortest way to lie wholly within the work area of one monitor
// (as far as it fits, its top-left corner first). With no monitors it
// stays.
TPoint ReachablePosition(const TRect& window, std::span<const TMonitor> monitors,
                         bool placedPartlyOff = true);

// The shortest move that puts a window wholly within the primary monitor's
// work area (the first monitor when none is marked primary).
TPoint OnPrimaryMonitor(const TRect& window, std::span<const TMonitor> monitors);
