// The clock window on the desktop: pinned to the wallpaper, dragged,
// activated, ticking.
#include <set>

#include "behaviour/ClockFixture.h"

namespace {

TEST_F(ClockTest, PinnedFrameShowsTheWallpaperWhereThePoseIsBlack) {
  RunClock([&] {
    ChooseFromWindowMenu({"ウィンドウ", "壁紙に貼り付ける"});
    const int pose = PoseOnScreen(true);
    EXPECT_GE(pose, 0);
    // Asking for the same pose without the wallpaper must fail. If it matched too, the reading
    // above would say nothing about the black parts.
    EXPECT_FALSE(FrameMatchesPose(pose, false));  // the wallpaper does show through

    // Moved elsewhere, the wallpaper stays lined up with the desktop.
    Form().SetLeft(300);
    Form().SetTop(200);
    // Both coordinates are set before the pending messages are handled, so the frame is compared
    // at 300, 200.
    Desktop.ProcessMessages();
    EXPECT_EQ(PoseOnScreen(true), pose);
  });
}

TEST_F(ClockTest, PinnedWindowKeepsItsPoseUntilTheMinuteOrAShow) {
  Desktop.Clock().SetLocalTime(TDateTime{2026, 12, 20, 12, 35, 0, 0});
  RunClock([&] {
    ChooseFromWindowMenu({"ウィンドウ", "壁紙に貼り付ける"});
    const int pose = PoseOnScreen(true);
    // Activation, deactivation, repaints and ticks in the minute redraw the
    // same pose.
    const THandle other = Desktop.AddForeignWindow(Rect(0, 0, 100, 100));
    // Five rounds of 5 seconds go from 12:35:00 to 12:35:25, so no change of minute can account
    // for a new pose.
    for (int i = 0; i < 5; ++i) {
      Desktop.Pointer().LeftDown(ClientCentre());
      Desktop.Pointer().LeftUp();
      Desktop.Pointer().LeftDown(TPoint{50, 50});
      Desktop.Pointer().LeftUp();
      Desktop.Clock().AdvanceSeconds(5);
      EXPECT_EQ(PoseOnScreen(true), pose);
    }
    // The last press was at 50, 50, on the other window. This shows that the presses do move the
    // activation, without which the loop would test little but the ticks.
    EXPECT_NE(Desktop.Windows().Active(), Form().Handle());
    (void)other;
  });
}

TEST_F(ClockTest, PinnedWindowNeitherDragsNorRises) {
  RunClock([&] {
    ChooseFromWindowMenu({"ウィンドウ", "壁紙に貼り付ける"});
    const THandle other = Desktop.AddForeignWindow(Rect(450, 300, 700, 600));
    const TRect before = Window().WindowRect();
    Drag(ClientCentre(), {TPoint{100, 100}});
    EXPECT_EQ(Desktop.Pointer().MoveLoops(), 0);
    EXPECT_EQ(Window().WindowRect(), before);
    EXPECT_EQ(Desktop.Windows().ZOrder().back(), Form().Handle());  // activated, yet at the bottom

    // Raising it from the tray or by a top call leaves it at the bottom.
    Desktop.Tray().LeftClick();
    // The first click hides the window and this one shows it again, so the order is checked after
    // a real show.
    Desktop.Tray().LeftClick();
    EXPECT_TRUE(Window().Showing());
    EXPECT_EQ(Desktop.Windows().ZOrder().back(), Form().Handle());
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros ignored, so the call asks for a new place in
    // the z-order and not for a move to 0, 0.
    SetWindowPos(Form().Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(Desktop.Windows().ZOrder().back(), Form().Handle());
    // A second window is needed here: with one window, front and back would be the same and the
    // checks of the back would prove nothing.
    EXPECT_EQ(Desktop.Windows().ZOrder().front(), other);
  });
}

TEST_F(ClockTest, DragMovesTheWindowAndExitSavesWhereItLanded) {
  RunClock([&] {
    const TPoint start = ClientCentre();
    // The points are the pointer's path, and the last one decides where the window lands: 620 left
    // and 360 up from the start. From 500, 350 that gives -120, -10, so negative coordinates are
    // covered as well.
    Drag(start, {TPoint{start.X - 300, start.Y + 40}, TPoint{start.X - 620, start.Y - 360}});
    EXPECT_EQ(Desktop.Pointer().MoveLoops(), 1);
    EXPECT_FALSE(Desktop.Pointer().Moving());
    EXPECT_EQ(Window().WindowRect().Left, 500 - 620);
    EXPECT_EQ(Window().WindowRect().Top, 350 - 360);
    EXPECT_EQ(Form().Left(), -120);
    EXPECT_GE(PoseOnScreen(false), 0);
    ChooseFromTrayMenu({"終了"});
  });
  // Read after RunClock has returned, since choosing the exit item is what saves the position.
  EXPECT_EQ(Stored("X"), "-120");
  EXPECT_EQ(Stored("Y"), "-10");
}

TEST_F(ClockTest, ActivationDrawsAFreshPoseWhenNotPinned) {
  RunClock([&] {
    Desktop.AddForeignWindow(Rect(0, 0, 100, 100));
    // The set gathers 24 readings, and three different poses among them are enough, so a pose
    // drawn twice in a row does not fail the test. A reading that matches no pose goes in as -1
    // and is caught below.
    std::set<int> poses;
    for (int i = 0; i < 12; ++i) {
      Desktop.Pointer().LeftDown(TPoint{50, 50});  // the other window: the clock deactivates
      Desktop.Pointer().LeftUp();
      poses.insert(PoseOnScreen(false));
      Desktop.Pointer().LeftDown(ClientCentre());  // activates and starts a drag of no distance
      Desktop.Pointer().LeftUp();
      poses.insert(PoseOnScreen(false));
    }
    EXPECT_EQ(poses.count(-1), 0u);
    EXPECT_GE(poses.size(), 3u);
    // A left press on the already active window changes nothing.
    const int presents = Window().Presents();
    Desktop.Pointer().LeftDown(ClientCentre());
    Desktop.Pointer().LeftUp();
    // The loop ended with a press on the clock, so it was already active and this press brings no
    // activation.
    EXPECT_EQ(Window().Presents(), presents);
  });
}

TEST_F(ClockTest, TicksWithinTheMinuteTouchNothing) {
  Desktop.Clock().SetLocalTime(TDateTime{2026, 12, 20, 12, 35, 0, 0});
  RunClock([&] {
    const int presents = Window().Presents();
    // Starting at second 0, 59 seconds end at 12:35:59, still the same minute. The one second
    // added below reaches 12:36:00.
    Desktop.Clock().AdvanceSeconds(59);
    EXPECT_EQ(Window().Presents(), presents);
    Desktop.Clock().AdvanceSeconds(1);
    EXPECT_GT(Window().Presents(), presents);
    EXPECT_EQ(Form().BitmapLabel1->Caption(), "12:36");
    EXPECT_EQ(Form().Show->Caption(), "非表示");
    EXPECT_GE(PoseOnScreen(false), 0);
  });
}

TEST_F(ClockTest, ADayOfTicksAcrossMidnight) {
  Desktop.Clock().SetLocalTime(TDateTime{2026, 12, 31, 12, 0, 0, 0});
  RunClock([&] {
    // From noon on the 31st, the twelfth round lands on 00:00, where the day label has to change
    // along with the time.
    for (int hour = 0; hour < 24; ++hour) {
      Desktop.Clock().AdvanceSeconds(3600);
      const TDateTime now = Desktop.LocalTime();
      EXPECT_EQ(Form().BitmapLabel1->Caption(), FormatDateTime("hh:nn", now));
      EXPECT_EQ(Form().BitmapLabel2->Caption(), FormatDateTime("dd", now));
    }
    // The loop compares the labels with FormatDateTime, so an error shared by both would pass
    // there. These literals do not depend on it: 24 hours after noon on 31 December is 12:00 on
    // the 1st.
    EXPECT_EQ(Form().BitmapLabel1->Caption(), "12:00");
    EXPECT_EQ(Form().BitmapLabel2->Caption(), "01");
    EXPECT_GE(PoseOnScreen(false), 0);
    EXPECT_EQ(Form().BitmapLabel1->BoundsRect(), Rect(7, 102, 67, 128));  // never moved
  });
}

TEST_F(ClockTest, NothingBreaksAfterTheCloseEvent) {
  RunClock([&] {
    // The body keeps running after the exit item is chosen, so what follows reaches a form that
    // has had its close event. The 120 seconds cross two minutes and so include ticks that would
    // change the caption.
    ChooseFromTrayMenu({"終了"});
    // Messages can still reach the window before it is destroyed.
    Desktop.Clock().AdvanceSeconds(120);
    Desktop.SendMessage(Form().Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    Desktop.SendMessage(Form().Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    Form().Invalidate();
    Desktop.ProcessMessages();
    Desktop.SendMessage(Form().Handle(), WM_PAINT, 0, 0);
    // An error raised while handling a message would show up as a box.
    EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
  });
}

}  // namespace
