/*
 * Picks the scale for a window and the place where it may stand, by plain arithmetic on the
 * rectangles given, with no state kept between calls. The check for a reachable place first
 * measures how much of the window the work areas cover; only when that is too little does it clamp
 * the window into each work area and take the shortest move.
 */
#include "platform/rules/Screens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

std::int64_t Area(const TRect& r) {
  return r.IsEmpty() ? 0 : static_cast<std::int64_t>(r.Width()) * r.Height();
}

// The area of the window that some work area covers, each point counted
// once, also where work areas overlap (mirrored monitors).
std::int64_t CoveredArea(const TRect& window, std::span<const TMonitor> monitors) {
  // Cuts the window into a grid along the edges of every part, so that a cell lies wholly inside
  // or wholly outside each part and is added at most once. Two mirrored 100 x 100 areas under a
  // window of that size give 10000, not 20000.
  std::vector<TRect> parts;
  std::vector<int> xs{window.Left, window.Right};
  std::vector<int> ys{window.Top, window.Bottom};
  for (const TMonitor& m : monitors) {
    const TRect part = IntersectRect(window, m.WorkArea);
    if (part.IsEmpty()) continue;
    parts.push_back(part);
    xs.insert(xs.end(), {part.Left, part.Right});
    ys.insert(ys.end(), {part.Top, part.Bottom});
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  std::int64_t covered = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const TRect cell = Rect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
      // Edges that coincide leave cells of no width or height.
      if (cell.IsEmpty()) continue;
      const bool inside = std::any_of(parts.begin(), parts.end(), [&](const TRect& part) {
        return IntersectRect(part, cell) == cell;
      });
      if (inside) covered += Area(cell);
    }
  return covered;
}

// The gap between two rectangles, squared; 0 when they meet.
std::int64_t DistanceSquared(const TRect& a, const TRect& b) {
  const std::int64_t dx = std::max({0, b.Left - a.Right, a.Left - b.Right});
  const std::int64_t dy = std::max({0, b.Top - a.Bottom, a.Top - b.Bottom});
  return dx * dx + dy * dy;
}

// The low bound wins when the two cross: a window 1200 wide in an area from 0 to 1000 has a high
// bound of -200 and lands at 0, its left edge in view.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

TPoint Within(const TRect& window, const TRect& area) {
  return TPoint{Clamp(window.Left, area.Left, area.Right - window.Width()),
                Clamp(window.Top, area.Top, area.Bottom - window.Height())};
}

// The place wholly within one work area that is the shortest move away.
TPoint NearestWholePlace(const TRect& window, std::span<const TMonitor> monitors) {
  TPoint nearest{window.Left, window.Top};
  std::int64_t best = -1;
  for (const TMonitor& m : monitors) {
    const TPoint place = Within(window, m.WorkArea);
    const std::int64_t dx = place.X - window.Left;
    const std::int64_t dy = place.Y - window.Top;
    if (best < 0 || dx * dx + dy * dy < best) {
      nearest = place;
      best = dx * dx + dy * dy;
    }
  }
  return nearest;
}

const TMonitor* Nearest(const TRect& window, std::span<const TMonitor> monitors) {
  const TMonitor* nearest = nullptr;
  std::int64_t best = 0;
  for (const TMonitor& m : monitors) {
    const std::int64_t d = DistanceSquared(window, m.WorkArea);
    if (!nearest || d < best) {
      nearest = &m;
      best = d;
    }
  }
  return nearest;
}

}  // namespace

int WholeScale(double monitorScale, int fixedScale) {
  if (fixedScale >= 1 && fixedScale <= MaxFixedScale) return fixedScale;
  if (!(monitorScale >= 1)) return 1;  // below 1, or not a number
  // 1.5 gives 2 and 1.4 gives 1. The cap comes before the cast, so that even an infinite density
  // fits an int.
  return static_cast<int>(std::min(std::floor(monitorScale + 0.5), 64.0));
}

TPoint ProgramPixel(TPoint device, int scale) {
  // Rounds down rather than towards zero: at scale 2, -1 and -2 both give -1 and -3 gives -2,
  // where plain division would put -1 in pixel 0.
  const auto down = [scale](int v) { return v >= 0 ? v / scale : -((scale - 1 - v) / scale); };
  return TPoint{down(device.X), down(device.Y)};
}

const TMonitor* MonitorOf(const TRect& window, std::span<const TMonitor> monitors) {
  const TMonitor* most = nullptr;
  std::int64_t best = 0;
  for (const TMonitor& m : monitors) {
    const std::int64_t overlap = Area(IntersectRect(window, m.Bounds));
    // An equal overlap keeps the earlier monitor. The result points into the caller's array and
    // lives no longer than it.
    if (overlap > best) {
      most = &m;
      best = overlap;
    }
  }
  return most ? most : Nearest(window, monitors);
}

bool WhollyOnWorkAreas(const TRect& window, std::span<const TMonitor> monitors) {
  return CoveredArea(window, monitors) == Area(window);
}

TPoint ReachablePosition(const TRect& window, std::span<const TMonitor> monitors,
                         bool placedPartlyOff) {
  const TPoint here{window.Left, window.Top};
  if (monitors.empty()) return here;
  const std::int64_t covered = CoveredArea(window, monitors);
  // Doubling the covered area avoids a fraction, and exactly half is enough: 60000 of 120000 stays
  // put.
  if (covered == Area(window) || (placedPartlyOff && 2 * covered >= Area(window))) return here;
  return NearestWholePlace(window, monitors);
}

TPoint OnPrimaryMonitor(const TRect& window, std::span<const TMonitor> monitors) {
  if (monitors.empty()) return TPoint{window.Left, window.Top};
  const auto primary =
      std::find_if(monitors.begin(), monitors.end(), [](const TMonitor& m) { return m.Primary; });
  return Within(window, primary != monitors.end() ? primary->WorkArea : monitors.front().WorkArea);
}
