// The simulated desktop's screen: its monitors, the wallpaper (or the
// desktop's plain colour), and the picture of everything on it.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/Graphics.h"
#include "platform/rules/Screens.h"

class THeadlessWindow;
class TWindowStack;

// What changed in the monitors, for the messages a system sends about it.
struct TMonitorChange {
  bool Layout = false;    // a monitor came, went, moved or changed its size
  bool WorkArea = false;  // a work area changed
  bool Density = false;   // a density changed
};

// Who is told of a change of the monitors.
class TMonitorListener {
 public:
  virtual ~TMonitorListener() = default;
  virtual void MonitorsChanged(const TMonitorChange& change) = 0;
};

class TScreen {
 public:
  // The one monitor a desktop starts with.
  static constexpr int Width = 1024;
  static constexpr int Height = 768;

  TScreen(const TWindowStack& windows, TMonitorListener& listener);

  const std::vector<TMonitor>& Monitors() const { return FMonitors; }
  // The monitors now; the desktop tells its windows what changed.
  void SetMonitors(std::vector<TMonitor> monitors);
  void AddMonitor(const TMonitor& monitor);
  void RemoveMonitor(std::size_t index);
  void ChangeMonitor(std::size_t index, const TMonitor& monitor);
  double DensityAt(const TRect& rect) const;

  // The wallpaper, its (0,0) at the screen's (0,0); the desktop's colour
  // beyond it.
  void SetWallpaper(const TBitmap* wallpaper);
  // The desktop beneath an area of the screen, as picture.
  void PaintDesktop(const TRect& area, TBitmap& picture) const;
  // The screen's area (the primary monitor's bounds when none is given)
  // with the desktop and the shown windows, bottom first, each with its
  // frame; other programs' windows in one colour.
  void Compose(TBitmap& screen) const;
  void Compose(TBitmap& screen, const TRect& area) const;

 private:
  TPixel DesktopPixel(TPoint at) const;
  void DrawWindow(TCanvas& canvas, const THeadlessWindow& window, TPoint origin) const;

  const TWindowStack& FWindows;
  TMonitorListener& FListener;
  std::vector<TMonitor> FMonitors;
  std::unique_ptr<TBitmap> FWallpaper;
};
