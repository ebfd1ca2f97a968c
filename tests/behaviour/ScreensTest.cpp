// The clock on the screens people use: monitors of any density side by
// side, taskbars on any edge, monitors that come and go, and a scale the user
// may fix. The window stays where the user put it as long as it can be
// reached there, and is drawn sharp at a whole-number scale.
#include <vector>

#include "behaviour/ClockFixture.h"

namespace {

TMonitor Monitor(TRect bounds, TRect workArea, double scale = 1, bool primary = false) {
  return TMonitor{bounds, workArea, scale, primary};
}

class ScreensTest : public ClockTest {
 protected:
  void PutPosition(int x, int y) {
    Desktop.KeyStore().PutText(SectionKey, "X", std::to_string(x));
    Desktop.KeyStore().PutText(SectionKey, "Y", std::to_string(y));
  }
  TPoint Corner() const {
    const TRect r = Window().WindowRect();
    return TPoint{r.Left, r.Top};
  }
  // The outer size of the window at a scale: the 75 x 150 client area and
  // the 3-pixel frame, each pixel s x s.
  static TPoint SizeAt(int s) { return TPoint{81 * s, 156 * s}; }
  TPoint Size() const {
    const TRect r = Window().WindowRect();
    return TPoint{r.Width(), r.Height()};
  }
};

TEST_F(ScreensTest, StartsWhereItCanBeReachedAtTheScaleOfItsMonitor) {
  struct Case {
    const char* layout;
    std::vector<TMonitor> monitors;
    bool saved;
    TPoint stored;
    TPoint corner;
    int scale;
  };
  const Case cases[] = {
      {"a single 100 % monitor",
       {Monitor(Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 728), 1, true)},
       true,
       {500, 350},
       {500, 350},
       1},
      {"a 200 % laptop",
       {Monitor(Rect(0, 0, 2560, 1600), Rect(0, 0, 2560, 1520), 2, true)},
       true,
       {500, 350},
       {500, 350},
       2},
      {"a 150 % laptop",
       {Monitor(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 1.5, true)},
       true,
       {500, 350},
       {500, 350},
       2},
      {"a 125 % monitor",
       {Monitor(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 1.25, true)},
       true,
       {500, 350},
       {500, 350},
       1},
      {"a 100 % monitor with a 200 % one to its left",
       {Monitor(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 1, true),
        Monitor(Rect(-2560, 0, 0, 1440), Rect(-2560, 0, 0, 1440), 2)},
       true,
       {-1000, 200},
       {-1000, 200},
       2},
      {"a taskbar on top",
       {Monitor(Rect(0, 0, 1920, 1080), Rect(0, 48, 1920, 1080), 1, true)},
       true,
       {300, -100},
       {300, 48},
       1},
      {"a taskbar on the left",
       {Monitor(Rect(0, 0, 1920, 1080), Rect(64, 0, 1920, 1080), 1, true)},
       true,
       {-40, 300},
       {64, 300},
       1},
      {"a lower resolution after saving near the bottom-right",
       {Monitor(Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 728), 1, true)},
       true,
       {1800, 1000},
       {943, 572},
       1},
      {"the first start, the primary monitor on the right",
       {Monitor(Rect(0, 0, 1280, 800), Rect(0, 0, 1280, 800)),
        Monitor(Rect(1280, 0, 2560, 800), Rect(1280, 30, 2560, 800), 1, true)},
       false,
       {},
       {1280, 350},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    Desktop.KeyStore().Clear();
    Desktop.Screen().SetMonitors(c.monitors);
    if (c.saved) PutPosition(c.stored.X, c.stored.Y);
    RunClock([&] {
      EXPECT_EQ(Corner(), c.corner);
      EXPECT_EQ(Window().Scale(), c.scale);
      EXPECT_EQ(Size(), SizeAt(c.scale));
      EXPECT_GE(PoseOnScreen(false), 0);
      ChooseFromTrayMenu({"終了"});
    });
    // The place saved is the user's: the one stored, or the first one.
    const TPoint saved = c.saved ? c.stored : c.corner;
    EXPECT_EQ(Stored("X"), std::to_string(saved.X));
    EXPECT_EQ(Stored("Y"), std::to_string(saved.Y));
    EXPECT_FALSE(Stored("Scale"));
  }
}

TEST_F(ScreensTest, AMonitorUnpluggedAndPluggedBackTakesTheClockAwayAndBack) {
  Desktop.Screen().SetMonitors({Monitor(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 1, true),
                                Monitor(Rect(1920, 0, 3840, 1080), Rect(1920, 0, 3840, 1080))});
  PutPosition(2500, 300);
  RunClock([&] {
    EXPECT_EQ(Corner(), (TPoint{2500, 300}));
    Desktop.Screen().RemoveMonitor(1);
    EXPECT_EQ(Corner(), (TPoint{1839, 300}));  // the nearest place on the primary
    EXPECT_GE(PoseOnScreen(false), 0);
    Desktop.Screen().AddMonitor(Monitor(Rect(1920, 0, 3840, 1080), Rect(1920, 0, 3840, 1080)));
    EXPECT_EQ(Corner(), (TPoint{2500, 300}));
    Desktop.Screen().RemoveMonitor(1);
    ChooseFromTrayMenu({"終了"});
  });
  EXPECT_EQ(Stored("X"), "2500");
  EXPECT_EQ(Stored("Y"), "300");
}

TEST_F(ScreensTest, AMonitorUnpluggedWhileTheClockIsHiddenLeavesItReachable) {
  // A hidden window that another owns is told nothing of the monitors; the
  // application's own window is, and hands it on.
  Desktop.Screen().SetMonitors({Monitor(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 1, true),
                                Monitor(Rect(1920, 0, 3840, 1080), Rect(1920, 0, 3840, 1080))});
  PutPosition(2500, 300);
  RunClock([&] {
    Desktop.Tray().LeftClick();
    ASSERT_FALSE(Window().Showing());
    Desktop.Screen().RemoveMonitor(1);
    Desktop.Tray().LeftClick();
    EXPECT_TRUE(Window().Showing());
    EXPECT_EQ(Corner(), (TPoint{1839, 300}));
  });
}

// After the screens or the work area change, the clock stands wholly on
// them at the nearest place, and goes back to the user's place once that
// is whole again. A place the user chose partly off them stays so while at
// least half of the clock shows.
TEST_F(ScreensTest, AfterAScreenChangeTheClockIsWholeAndGoesBackWhenItCan) {
  struct Step {
    TMonitor monitor;
    TPoint corner;
  };
  struct Case {
    const char* story;
    TMonitor monitor;
    TPoint stored;
    std::vector<Step> steps;
  };
  const auto screen = [](int width, int height, int workBottom) {
    return Monitor(Rect(0, 0, width, height), Rect(0, 0, width, workBottom), 1, true);
  };
  const Case cases[] = {
      {"a panel grows over the clock, further, then goes",
       screen(1024, 768, 768),
       {500, 600},
       {{screen(1024, 768, 680), {500, 524}},
        {screen(1024, 768, 560), {500, 404}},
        {screen(1024, 768, 768), {500, 600}}}},
      {"a 1920-wide screen shrunk to 1750 under a clock at 1700, and back",
       screen(1920, 1080, 1040),
       {1700, 300},
       {{screen(1750, 1080, 1040), {1669, 300}}, {screen(1920, 1080, 1040), {1700, 300}}}},
      {"put partly off the right edge: stays while half shows",
       screen(1024, 768, 768),
       {980, 300},
       {{screen(1024, 768, 700), {980, 300}},
        {screen(1000, 768, 768), {919, 300}},
        {screen(1024, 768, 768), {980, 300}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Desktop.KeyStore().Clear();
    Desktop.Screen().SetMonitors({c.monitor});
    PutPosition(c.stored.X, c.stored.Y);
    RunClock([&] {
      EXPECT_EQ(Corner(), c.stored);
      for (const Step& step : c.steps) {
        Desktop.Screen().SetMonitors({step.monitor});
        EXPECT_EQ(Corner(), step.corner);
      }
      ChooseFromTrayMenu({"終了"});
    });
    EXPECT_EQ(Stored("X"), std::to_string(c.stored.X));
  }
}

// Dragged partly off, the clock stays there; dragged whole, it is kept
// whole by a change as a loaded place is.
TEST_F(ScreensTest, ADraggedPlaceCountsAsALoadedOne) {
  RunClock([&] {
    const TPoint start = ClientCentre();
    Drag(start, {TPoint{start.X + 470, start.Y}});  // 970: 54 of 81 columns show
    EXPECT_EQ(Corner(), (TPoint{970, 350}));
    Desktop.Screen().ChangeMonitor(0,
                                   Monitor(Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), 1, true));
    EXPECT_EQ(Corner(), (TPoint{970, 350}));
    Drag(ClientCentre(), {TPoint{start.X + 400, start.Y}});  // 900: whole
    Desktop.Screen().ChangeMonitor(0, Monitor(Rect(0, 0, 960, 768), Rect(0, 0, 960, 740), 1, true));
    EXPECT_EQ(Corner(), (TPoint{879, 350}));
  });
}

TEST_F(ScreensTest, ADragWhileTheMonitorIsMissingIsTheNewPlace) {
  Desktop.Screen().SetMonitors({Monitor(Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), 1, true),
                                Monitor(Rect(1024, 0, 2048, 768), Rect(1024, 0, 2048, 768))});
  PutPosition(1500, 300);
  RunClock([&] {
    Desktop.Screen().RemoveMonitor(1);
    const TPoint start = ClientCentre();
    Drag(start, {TPoint{start.X - 400, start.Y + 50}});
    Desktop.Screen().AddMonitor(Monitor(Rect(1024, 0, 2048, 768), Rect(1024, 0, 2048, 768)));
    EXPECT_EQ(Corner(), (TPoint{543, 350}));  // the drag's place, not the old one
    ChooseFromTrayMenu({"終了"});
  });
  EXPECT_EQ(Stored("X"), "543");
  EXPECT_EQ(Stored("Y"), "350");
}

TEST_F(ScreensTest, ADragOntoADenserMonitorTakesItsScale) {
  Desktop.Screen().SetMonitors({Monitor(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 1, true),
                                Monitor(Rect(1920, 0, 4480, 1440), Rect(1920, 0, 4480, 1440), 2)});
  PutPosition(1700, 300);
  RunClock([&] {
    EXPECT_EQ(Window().Scale(), 1);
    const TPoint start = ClientCentre();
    Drag(start, [&] {
      Desktop.Pointer().MovePointer(TPoint{start.X + 150, start.Y});  // mostly on the 100 % one
      EXPECT_EQ(Window().Scale(), 1);
      Desktop.Pointer().MovePointer(TPoint{start.X + 200, start.Y});  // mostly on the 200 % one
      EXPECT_EQ(Window().Scale(), 2);
      Desktop.Pointer().MovePointer(TPoint{start.X + 400, start.Y});
      Desktop.Pointer().LeftUp();
    });
    EXPECT_EQ(Window().Scale(), 2);
    EXPECT_EQ(Corner(), (TPoint{2100, 300}));  // the top-left corner stays under the drag
    EXPECT_EQ(Size(), SizeAt(2));
    EXPECT_GE(PoseOnScreen(false), 0);
    ChooseFromTrayMenu({"終了"});
  });
  EXPECT_EQ(Stored("X"), "2100");
}

TEST_F(ScreensTest, TheUserChangingTheDensityRescalesTheClockInPlace) {
  RunClock([&] {
    Desktop.Screen().ChangeMonitor(
        0, Monitor(Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), 2.5, true));
    EXPECT_EQ(Window().Scale(), 3);
    EXPECT_EQ(Size(), SizeAt(3));
    // 468 high from 350 down is past the bottom: up the least way.
    EXPECT_EQ(Corner(), (TPoint{500, 768 - 468}));
    EXPECT_GE(PoseOnScreen(false), 0);
  });
}

TEST_F(ScreensTest, TheScaleSettingFixesTheScaleAndIsLeftAsTypedUntilChosen) {
  struct Case {
    const char* stored;  // the text of Scale, or none
    int scale;           // on a 200 % monitor
  };
  const Case cases[] = {{nullptr, 2}, {"1", 1},  {"3", 3},   {"8", 8}, {"0", 2},
                        {"9", 2},     {"-1", 2}, {"abc", 2}, {"", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    Desktop.KeyStore().Clear();
    Desktop.Screen().SetMonitors(
        {Monitor(Rect(0, 0, 2560, 1600), Rect(0, 0, 2560, 1600), 2, true)});
    PutPosition(100, 100);
    if (c.stored) Desktop.KeyStore().PutText(SectionKey, "Scale", c.stored);
    RunClock([&] {
      EXPECT_EQ(Window().Scale(), c.scale);
      EXPECT_GE(PoseOnScreen(false), 0);
      ChooseFromTrayMenu({"終了"});
    });
    const std::optional<std::string> after = Stored("Scale");
    EXPECT_EQ(after.has_value(), c.stored != nullptr);
    if (c.stored) {
      EXPECT_EQ(*after, c.stored);
    }
  }
}

TEST_F(ScreensTest, AScaleOfAnotherTypeIsAutomaticWithoutABox) {
  Desktop.Screen().SetMonitors({Monitor(Rect(0, 0, 2560, 1600), Rect(0, 0, 2560, 1600), 2, true)});
  Desktop.KeyStore().PutValue(SectionKey, "Scale", REG_DWORD, std::string("\3\0\0\0", 4));
  RunClock([&] {
    EXPECT_EQ(Window().Scale(), 2);
    EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
  });
}

TEST_F(ScreensTest,
       AtScaleTwoTheClockIsHitWhereItIsDrawnAndPinnedShowsTheWallpaperAtFullResolution) {
  Desktop.Screen().SetMonitors({Monitor(Rect(0, 0, 2048, 1536), Rect(0, 0, 2048, 1536), 2, true)});
  PutPosition(200, 100);
  RunClock([&] {
    // The menu opens where the pointer is, on the clock's own menu.
    const TRect client = Window().ClientRectOnScreen();
    const TPoint label{client.Left + 2 * 30, client.Top + 2 * 110};
    Desktop.Dialogs().OnMenu([](TOpenMenu& menu) {
      menu.Choose({"ウィンドウ", "壁紙に貼り付ける"});
    });
    Desktop.Pointer().RightClick(label);
    Desktop.Dialogs().OnMenu(nullptr);
    EXPECT_EQ(Desktop.Dialogs().LastMenuPoint(), label);
    EXPECT_TRUE(Form().K3->Checked());
    EXPECT_GE(PoseOnScreen(true), 0);
    // A drag starts from any point of the picture, its last row included.
    ChooseFromWindowMenu({"ウィンドウ", "標準"});
    Drag(TPoint{client.Left + 1, client.Bottom - 1}, {});
    EXPECT_EQ(Desktop.Pointer().MoveLoops(), 1);
  });
}

}  // namespace
