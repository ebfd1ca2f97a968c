/*
 * Keeps the monitors and the wallpaper, and builds pictures of the desktop from them and the
 * window stack. Changes to the monitors all pass through SetMonitors, which works out what
 * differs, stores the new list and then tells the listener. Compose fills the picture with the
 * desktop first and draws the shown windows over it, shifting screen coordinates by the area's
 * top-left corner.
 */
#include "platform/headless/Screen.h"

#include <algorithm>

#include "platform/headless/WindowStack.h"
#include "platform/rules/Desktop.h"
#include "platform/rules/DialogFrame.h"

namespace {

constexpr TColor ForeignColor = 0xA09090;

// Compares monitors by their place in the list, so a mere reordering can count as a change.
// Monitors without a counterpart affect Layout only: going from one monitor to two, with the first
// unchanged, sets Layout and leaves WorkArea and Density false.
TMonitorChange ChangeBetween(const std::vector<TMonitor>& before,
                             const std::vector<TMonitor>& after) {
  TMonitorChange change;
  change.Layout = before.size() != after.size();
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    change.Layout |= before[i].Bounds != after[i].Bounds || before[i].Primary != after[i].Primary;
    change.WorkArea |= before[i].WorkArea != after[i].WorkArea;
    change.Density |= before[i].Scale != after[i].Scale;
  }
  return change;
}

}  // namespace

TScreen::TScreen(const TWindowStack& windows, TMonitorListener& listener)
    : FWindows(windows),
      FListener(listener),
      FMonitors{TMonitor{Rect(0, 0, Width, Height), Rect(0, 0, Width, Height), 1, true}} {}

void TScreen::SetMonitors(std::vector<TMonitor> monitors) {
  const TMonitorChange change = ChangeBetween(FMonitors, monitors);
  // The comparison needs the old list, so it comes before this; the listener is called after it
  // and reads the new monitors.
  FMonitors = std::move(monitors);
  FListener.MonitorsChanged(change);
}

void TScreen::AddMonitor(const TMonitor& monitor) {
  std::vector<TMonitor> monitors = FMonitors;
  monitors.push_back(monitor);
  SetMonitors(std::move(monitors));
}

void TScreen::RemoveMonitor(std::size_t index) {
  std::vector<TMonitor> monitors = FMonitors;
  monitors.erase(monitors.begin() + static_cast<std::ptrdiff_t>(index));
  SetMonitors(std::move(monitors));
}

void TScreen::ChangeMonitor(std::size_t index, const TMonitor& monitor) {
  std::vector<TMonitor> monitors = FMonitors;
  // An index out of range throws here, while FMonitors is still untouched.
  monitors.at(index) = monitor;
  SetMonitors(std::move(monitors));
}

double TScreen::DensityAt(const TRect& rect) const {
  const TMonitor* monitor = MonitorOf(rect, FMonitors);
  // A rectangle for which no monitor is found counts as density 1.
  return monitor ? monitor->Scale : 1;
}

void TScreen::SetWallpaper(const TBitmap* wallpaper) {
  if (!wallpaper) {
    FWallpaper.reset();
    return;
  }
  if (!FWallpaper) FWallpaper = std::make_unique<TBitmap>();
  FWallpaper->Assign(wallpaper);
}

TPixel TScreen::DesktopPixel(TPoint at) const {
  if (FWallpaper && FWallpaper->BoundsRect().Contains(at)) return FWallpaper->Pixel(at.X, at.Y);
  return ColorToPixel(DesktopColor);
}

void TScreen::PaintDesktop(const TRect& area, TBitmap& picture) const {
  picture.SetSize(area.Width(), area.Height());
  for (int y = 0; y < picture.Height(); ++y) {
    TPixel* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x)
      row[x] = DesktopPixel(TPoint{area.Left + x, area.Top + y});
  }
}

void TScreen::Compose(TBitmap& screen) const {
  const auto primary =
      std::find_if(FMonitors.begin(), FMonitors.end(), [](const TMonitor& m) { return m.Primary; });
  Compose(screen, primary != FMonitors.end() ? primary->Bounds : Rect(0, 0, Width, Height));
}

void TScreen::Compose(TBitmap& screen, const TRect& area) const {
  screen.SetSize(area.Width(), area.Height());
  for (int y = 0; y < area.Height(); ++y)
    for (int x = 0; x < area.Width(); ++x)
      screen.ScanLine(y)[x] = DesktopPixel(TPoint{area.Left + x, area.Top + y});
  const TPoint origin{area.Left, area.Top};
  const std::vector<THandle> shown = FWindows.ZOrder();
  // ZOrder lists the top window first, so it is walked backwards to let upper windows cover lower
  // ones.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    DrawWindow(screen.Canvas(), *FWindows.Window(*it), origin);
}

// A window as on the screen: its frame drawn at its laid-out size and
// enlarged to its scale, then what its client area shows.
void TScreen::DrawWindow(TCanvas& canvas, const THeadlessWindow& w, TPoint origin) const {
  TRect rect = w.WindowRect();
  OffsetRect(rect, -origin.X, -origin.Y);
  if (w.Foreign()) {
    canvas.Brush().Color = ForeignColor;
    canvas.Brush().Style = bsSolid;
    canvas.FillRect(rect);
    return;
  }
  if (w.FrameWidth() > 0) {
    // The frame is drawn small and then enlarged: a window 300 pixels wide at scale 2 gets a frame
    // 150 wide, stretched back to 300.
    TBitmap frame(rect.Width() / w.Scale(), rect.Height() / w.Scale());
    DrawDialogFrame(frame.Canvas(), frame.BoundsRect());
    TBitmap enlarged;
    EnlargeNearest(frame, frame.BoundsRect(), w.Scale(), enlarged);
    canvas.Draw(rect.Left, rect.Top, enlarged);
  }
  // This rectangle is still in screen coordinates, unlike rect, so the origin is taken off when
  // drawing. Coming after the frame, the client picture covers the frame's middle.
  const TRect client = w.ClientRectOnScreen();
  canvas.Draw(client.Left - origin.X, client.Top - origin.Y, w.Presented());
}
