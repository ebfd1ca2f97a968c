#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/rules/Screens.h"

namespace {

TMonitor Monitor(TRect bounds, TRect workArea, double scale = 1, bool primary = false) {
  return TMonitor{bounds, workArea, scale, primary};
}

TEST(Screens, WholeScaleIsTheNearestWholeNumberHalvesUp) {
  struct Case {
    double monitor;
    int fixed;
    int scale;
  };
  const Case cases[] = {
      {1.0, 0, 1},  {1.25, 0, 1}, {1.49, 0, 1}, {1.5, 0, 2}, {1.75, 0, 2}, {2.0, 0, 2},
      {2.49, 0, 2}, {2.5, 0, 3},  {3.49, 0, 3}, {3.5, 0, 4}, {0.75, 0, 1}, {0.0, 0, 1},
      {-2.0, 0, 1}, {1.5, 1, 1},  {1.0, 3, 3},  {2.0, 8, 8}, {2.0, 9, 2},  {2.0, -1, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WholeScale(c.monitor, c.fixed), c.scale) << c.monitor << " fixed " << c.fixed;
  EXPECT_EQ(WholeScale(std::nan("")), 1);
}

TEST(Screens, APixelOfTheWindowLiesInTheBlockOfAProgramPixel) {
  struct Case {
    TPoint device;
    int scale;
    TPoint program;
  };
  const Case cases[] = {
      {{0, 0}, 1, {0, 0}},         {{74, 149}, 1, {74, 149}},  {{1, 1}, 2, {0, 0}},
      {{2, 3}, 2, {1, 1}},         {{149, 299}, 2, {74, 149}}, {{-1, -2}, 2, {-1, -1}},
      {{-3, -4}, 2, {-2, -2}},     {{8, -1}, 3, {2, -1}},      {{-3, -4}, 3, {-1, -2}},
      {{599, 1199}, 8, {74, 149}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgramPixel(c.device, c.scale), c.program)
        << c.device.X << "," << c.device.Y << " at " << c.scale;
}

// A 1920 x 1080 primary with a taskbar of 40 at the bottom, and a 2560 x
// 1440 monitor at 200 % to its left.
const std::vector<TMonitor> TwoMonitors = {
    Monitor(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 1, true),
    Monitor(Rect(-2560, 0, 0, 1440), Rect(-2560, 0, 0, 1440), 2),
};

TEST(Screens, AWindowAtLeastHalfOnAWorkAreaStays) {
  struct Case {
    TRect window;
    TPoint position;
  };
  const Case cases[] = {
      {Bounds(500, 350, 81, 156), {500, 350}},     // inside the primary
      {Bounds(-300, 100, 162, 312), {-300, 100}},  // negative: on the left monitor
      {Bounds(-40, 100, 81, 156), {-40, 100}},     // across the two monitors
      {Bounds(1880, 500, 80, 100), {1880, 500}},   // exactly half on the right edge
      {Bounds(500, 1000, 80, 80), {500, 1000}},    // exactly half above the taskbar
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReachablePosition(c.window, TwoMonitors), c.position) << c.window.Left;
}

TEST(Screens, AWindowLessThanHalfOnAWorkAreaMovesTheShortestWayIntoTheNearest) {
  struct Case {
    TRect window;
    TPoint position;
  };
  const Case cases[] = {
      {Bounds(1890, 500, 80, 100), {1840, 500}},    // mostly off the right edge
      {Bounds(3000, 2000, 81, 156), {1839, 884}},   // far right and below
      {Bounds(500, 1020, 81, 156), {500, 884}},     // behind the taskbar
      {Bounds(-3000, 50, 81, 156), {-2560, 50}},    // far left: onto the left monitor
      {Bounds(-500, 1400, 81, 156), {-500, 1284}},  // below the left monitor's bottom
      {Bounds(100, -500, 81, 156), {100, 0}},       // above both
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReachablePosition(c.window, TwoMonitors), c.position) << c.window.Left;
}

// A place the user did not put partly off (the screens changed under it)
// is kept whole: the nearest whole place, on whichever monitor that is.
TEST(Screens, AWindowNotPutPartlyOffComesWhollyInside) {
  struct Case {
    TRect window;
    TPoint position;
  };
  const Case cases[] = {
      {Bounds(500, 350, 81, 156), {500, 350}},      // whole: stays
      {Bounds(-40, 100, 81, 156), {-40, 100}},      // whole across the two monitors
      {Bounds(1880, 500, 80, 100), {1840, 500}},    // half off the right edge
      {Bounds(500, 1000, 80, 80), {500, 960}},      // half behind the taskbar
      {Bounds(1700, 1000, 81, 156), {1700, 884}},   // a corner behind the taskbar
      {Bounds(-100, 1300, 81, 156), {-100, 1284}},  // below the left monitor only
      {Bounds(-30, 1030, 81, 156), {-81, 1030}},    // the left monitor is the shorter way
      {Bounds(3000, 2000, 81, 156), {1839, 884}},   // far off: as for any place
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReachablePosition(c.window, TwoMonitors, false), c.position)
        << c.window.Left << "," << c.window.Top;
}

TEST(Screens, AWindowIsWhollyOnTheWorkAreasWhenTheyCoverItTogether) {
  EXPECT_TRUE(WhollyOnWorkAreas(Bounds(0, 0, 81, 156), TwoMonitors));
  EXPECT_TRUE(WhollyOnWorkAreas(Bounds(-40, 1000, 81, 40), TwoMonitors));   // across both
  EXPECT_FALSE(WhollyOnWorkAreas(Bounds(-40, 1001, 81, 40), TwoMonitors));  // a corner below
  EXPECT_FALSE(WhollyOnWorkAreas(Bounds(1840, 0, 81, 156), TwoMonitors));   // one column off
  EXPECT_FALSE(WhollyOnWorkAreas(Bounds(0, 0, 81, 156), {}));
}

TEST(Screens, WorkAreasThatOverlapCountOnce) {
  // Two mirrored monitors: a window a third on them is not two thirds on.
  const std::vector<TMonitor> mirrored = {
      Monitor(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600), 1, true),
      Monitor(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600)),
  };
  EXPECT_EQ(ReachablePosition(Bounds(770, 100, 90, 50), mirrored), (TPoint{710, 100}));
}

TEST(Screens, AWindowLargerThanTheWorkAreaKeepsItsTopLeftInside) {
  const std::vector<TMonitor> small = {Monitor(Rect(0, 0, 100, 120), Rect(0, 20, 100, 120))};
  EXPECT_EQ(ReachablePosition(Bounds(200, 200, 162, 312), small), (TPoint{0, 20}));
}

TEST(Screens, NoMonitorsLeaveTheWindowWhereItIs) {
  EXPECT_EQ(ReachablePosition(Bounds(-5000, 9000, 81, 156), {}), (TPoint{-5000, 9000}));
  EXPECT_EQ(OnPrimaryMonitor(Bounds(-5000, 9000, 81, 156), {}), (TPoint{-5000, 9000}));
  EXPECT_EQ(MonitorOf(Bounds(0, 0, 10, 10), {}), nullptr);
}

TEST(Screens, TheFirstPlaceIsOnThePrimaryMonitor) {
  // The primary is the right one here: the default place lies on the left
  // monitor, and still the clock comes up on the primary.
  const std::vector<TMonitor> primaryRight = {
      Monitor(Rect(0, 0, 1280, 800), Rect(0, 0, 1280, 800)),
      Monitor(Rect(1280, 0, 2560, 800), Rect(1280, 30, 2560, 800), 1, true),
  };
  EXPECT_EQ(OnPrimaryMonitor(Bounds(500, 350, 81, 156), primaryRight), (TPoint{1280, 350}));
  EXPECT_EQ(OnPrimaryMonitor(Bounds(1500, 10, 81, 156), primaryRight), (TPoint{1500, 30}));
  // A place already inside it stays.
  EXPECT_EQ(OnPrimaryMonitor(Bounds(500, 350, 81, 156), TwoMonitors), (TPoint{500, 350}));
}

TEST(Screens, TheMonitorOfAWindowIsTheOneItOverlapsMostElseTheNearest) {
  EXPECT_EQ(MonitorOf(Bounds(-60, 100, 81, 156), TwoMonitors), &TwoMonitors[1]);
  EXPECT_EQ(MonitorOf(Bounds(-20, 100, 81, 156), TwoMonitors), &TwoMonitors[0]);
  EXPECT_EQ(MonitorOf(Bounds(5000, 100, 81, 156), TwoMonitors), &TwoMonitors[0]);
  EXPECT_EQ(MonitorOf(Bounds(-9000, 100, 81, 156), TwoMonitors), &TwoMonitors[1]);
}

}  // namespace
