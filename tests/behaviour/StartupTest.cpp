// The clock as a user first meets it, and what a second start does.
#include "behaviour/ClockFixture.h"

namespace {

TEST_F(ClockTest, FirstStartWithNoSettings) {
  const int code = RunClock([&] {
    const TRect rect = Window().WindowRect();
    EXPECT_EQ(rect, Rect(500, 350, 500 + 81, 350 + 156));  // client 75 x 150 in a 3-pixel frame
    EXPECT_EQ(Window().ClientRectOnScreen(), Rect(503, 353, 578, 503));
    EXPECT_TRUE(Window().Showing());
    EXPECT_TRUE(Form().Visible());
    EXPECT_FALSE(Form().K1->Checked());
    EXPECT_TRUE(Form().K2->Checked());
    EXPECT_FALSE(Form().K3->Checked());
    EXPECT_EQ(Form().Show->Caption(), "非表示");  // the window is shown: choosing it hides

    // No taskbar button: the clock's window is owned by the hidden
    // application window.
    EXPECT_TRUE(Desktop.Windows().TaskbarEntries().empty());
    EXPECT_EQ(Window().Owner(), Application->Handle());

    ASSERT_TRUE(Desktop.Tray().Icon());
    const TNotifyIconData& icon = *Desktop.Tray().Icon();
    EXPECT_EQ(icon.Wnd, Form().Handle());
    EXPECT_EQ(icon.ID, 100u);
    EXPECT_EQ(icon.Flags, 7u);
    EXPECT_EQ(icon.CallbackMessage, 1025u);
    EXPECT_NE(icon.Icon, 0u);
    EXPECT_EQ(icon.Icon, Application->IconHandle());
    EXPECT_EQ(icon.Tip, DisplayName);

    // The labels are centred and show the time and the day over a pose.
    EXPECT_EQ(Form().BitmapLabel1->BoundsRect(), Rect(7, 102, 67, 128));
    EXPECT_EQ(Form().BitmapLabel2->BoundsRect(), Rect(25, 18, 49, 43));
    EXPECT_EQ(Form().BitmapLabel1->Caption(), "12:35");
    EXPECT_EQ(Form().BitmapLabel2->Caption(), "20");
    EXPECT_TRUE(Form().Image1->Visible());
    EXPECT_FALSE(Form().Image2->Visible());
    EXPECT_GE(PoseOnScreen(false), 0);

    // The vendor key exists from the first start on; the values come at exit.
    EXPECT_TRUE(Desktop.KeyStore().KeyExists(VendorKey));
    EXPECT_FALSE(Desktop.KeyStore().KeyExists(SectionKey));
    EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
  });
  EXPECT_EQ(code, 0);
}

TEST_F(ClockTest, ExitSavesTheSixValuesAndRemovesTheIcon) {
  RunClock([&] {
    ChooseFromTrayMenu({"終了"});
    EXPECT_FALSE(Desktop.Tray().Icon());
    EXPECT_TRUE(Desktop.Messages().QuitPosted());
  });
  EXPECT_EQ(Stored("X"), "500");
  EXPECT_EQ(Stored("Y"), "350");
  EXPECT_EQ(Stored("Visible"), "1");
  EXPECT_EQ(Stored("Top"), "0");
  EXPECT_EQ(Stored("Normal"), "1");
  EXPECT_EQ(Stored("Bottom"), "0");
  for (const char* name : {"X", "Y", "Visible", "Top", "Normal", "Bottom"})
    EXPECT_EQ(Desktop.KeyStore().Value(SectionKey, name)->Type, REG_SZ) << name;
}

TEST_F(ClockTest, NextStartComesUpWhereTheLastOneWasLeft) {
  RunClock([&] {
    const TPoint start = ClientCentre();
    Drag(start, {TPoint{start.X - 505, start.Y - 338}});
    ChooseFromTrayMenu({"ウィンドウ", "壁紙に貼り付ける"});
    Desktop.Tray().LeftClick();  // hide
    ChooseFromTrayMenu({"終了"});
  });
  EXPECT_EQ(Stored("X"), "-5");
  EXPECT_EQ(Stored("Y"), "12");
  EXPECT_EQ(Stored("Visible"), "0");
  EXPECT_EQ(Stored("Top"), "0");
  EXPECT_EQ(Stored("Normal"), "0");
  EXPECT_EQ(Stored("Bottom"), "1");

  RunClock([&] {
    EXPECT_EQ(Window().WindowRect().Left, -5);
    EXPECT_EQ(Window().WindowRect().Top, 12);
    EXPECT_FALSE(Window().Showing());
    EXPECT_FALSE(Form().Visible());
    EXPECT_TRUE(Form().K3->Checked());
    EXPECT_TRUE(Desktop.Tray().Icon());
  });
}

TEST_F(ClockTest, SecondStartOnlySaysTheClockIsRunning) {
  RunClock([&] {
    Desktop.Tray().LeftClick();  // the first clock is hidden
    const THandle first = Form().Handle();
    const auto trayBefore = *Desktop.Tray().Icon();
    std::vector<std::string> taskbarWhileOpen;
    Desktop.Dialogs().OnBox(
        [&](const TBoxRecord&) { taskbarWhileOpen = Desktop.Windows().TaskbarEntries(); });
    {
      TClockProcess second(Desktop);
      EXPECT_EQ(second.Main(), 0);
      EXPECT_EQ(MorvaneForm1, nullptr);  // no window in the second copy
    }
    Desktop.Dialogs().OnBox(nullptr);
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Text, "モルヴェーンはすでに起動されています");
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Caption, DisplayName);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Flags, MB_OK);  // no icon
    EXPECT_EQ(taskbarWhileOpen, std::vector<std::string>{DisplayName});
    EXPECT_TRUE(Desktop.Windows().TaskbarEntries().empty());

    // The first copy carries on unchanged.
    EXPECT_EQ(Form().Handle(), first);
    EXPECT_FALSE(Window().Showing());
    EXPECT_EQ(Desktop.Tray().Icon()->Wnd, trayBefore.Wnd);
    EXPECT_EQ(Desktop.Tray().Adds(), 1);
  });
}

TEST_F(ClockTest, AfterExitOrKillANewStartRuns) {
  RunClock([] {});  // ends without the close event, as when killed
  EXPECT_FALSE(Desktop.KeyStore().KeyExists(SectionKey));  // nothing was saved
  RunClock([&] {
    EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
    ChooseFromTrayMenu({"終了"});
  });
  RunClock([&] { EXPECT_TRUE(Desktop.Dialogs().Boxes().empty()); });
}

TEST_F(ClockTest, WithoutTheGuardTheClockStillStarts) {
  Desktop.Processes().SetMutexFailure(true);
  RunClock([&] {
    EXPECT_TRUE(Window().Showing());
    EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
  });
}

TEST_F(ClockTest, FailureWhileBuildingTheWindowShowsOneErrorAndEnds) {
  Art.Replace("CHARACTER", {'B', 'M', 0, 0});
  Desktop.SetResources(Art.Resources());
  bool storyRan = false;
  EXPECT_EQ(RunClock([&] { storyRan = true; }), 0);
  EXPECT_FALSE(storyRan);
  ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
  EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Text, "invalid BMP: not a BMP file.");
  EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Caption, DisplayName);
  EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Flags, MB_OK | MB_ICONERROR);
  EXPECT_FALSE(Desktop.Tray().Icon());
  EXPECT_EQ(Desktop.Tray().Adds(), 0);
}

}  // namespace

namespace {

TEST_F(ClockTest, WithoutATrayAHiddenClockStillComesOnScreenAndTheUsersChoiceIsKept) {
  Desktop.KeyStore().PutText(SectionKey, "Visible", "0");
  Desktop.Tray().SetAvailable(false);
  RunClock([&] {
    EXPECT_FALSE(Desktop.Tray().Icon());
    EXPECT_TRUE(Window().Showing());
    EXPECT_TRUE(Form().Visible());
    // Its own menu tells the truth, and hiding cannot be chosen: there would
    // be no way back.
    bool hideOffered = true;
    Desktop.Dialogs().OnMenu([&](TOpenMenu& menu) {
      ASSERT_TRUE(menu.Find({"非表示"}));
      hideOffered = menu.Find({"非表示"})->Enabled();
      menu.Choose({"非表示"});
    });
    Desktop.Pointer().RightClick(ClientCentre());
    Desktop.Dialogs().OnMenu(nullptr);
    EXPECT_FALSE(hideOffered);
    EXPECT_TRUE(Window().Showing());
    // A tray that comes up later gets the icon, and the clock goes back to
    // the user's choice.
    Desktop.RestartTray();
    ASSERT_TRUE(Desktop.Tray().Icon());
    EXPECT_EQ(Desktop.Tray().Icon()->Tip, DisplayName);
    EXPECT_FALSE(Window().Showing());
    EXPECT_FALSE(Form().Visible());
    Desktop.Tray().LeftClick();
    EXPECT_TRUE(Window().Showing());
    ChooseFromTrayMenu({"非表示"});
    ChooseFromTrayMenu({"終了"});
  });
  EXPECT_EQ(Stored("Visible"), "0");
}

TEST_F(ClockTest, WithoutATrayTheUsersHiddenChoiceIsWhatIsSaved) {
  // Also when the load stops at an error after Visible.
  Desktop.KeyStore().PutText(SectionKey, "Visible", "0");
  Desktop.KeyStore().PutValue(SectionKey, "Normal", REG_DWORD, std::string("\1\0\0\0", 4));
  Desktop.Tray().SetAvailable(false);
  RunClock([&] {
    EXPECT_TRUE(Window().Showing());
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    ChooseFromWindowMenu({"終了"});
  });
  EXPECT_EQ(Stored("Visible"), "0");
}

TEST_F(ClockTest, WithoutATrayTheWindowsOwnMenuReadsRight) {
  Desktop.Tray().SetAvailable(false);
  RunClock([&] {
    // The window is visible, so its menu offers to hide it, greyed out.
    Desktop.Dialogs().OnMenu([&](TOpenMenu& menu) {
      EXPECT_TRUE(menu.Find({"非表示"}));
      EXPECT_FALSE(menu.Find({"表示"}));
    });
    Desktop.Pointer().RightClick(ClientCentre());
    Desktop.Dialogs().OnMenu(nullptr);
    EXPECT_EQ(Desktop.Dialogs().MenusOpened(), 1);
  });
}

TEST_F(ClockTest, IconComesBackWhenTheTrayRestarts) {
  Desktop.KeyStore().PutText(SectionKey, "Visible", "0");
  RunClock([&] {
    ASSERT_FALSE(Window().Showing());  // with a tray, hidden stays hidden
    Desktop.RestartTray();
    EXPECT_EQ(Desktop.Tray().Adds(), 2);
    Desktop.Tray().LeftClick();
    EXPECT_TRUE(Window().Showing());
  });
}

// A panel that crashes takes the icon with it: the hidden clock comes
// within reach, and goes back to the user's choice when a tray comes again.
TEST_F(ClockTest, WhenTheTrayGoesTheClockComesWithinReachUntilATrayComesAgain) {
  for (const std::string visible : {"0", "1"}) {
    SCOPED_TRACE("Visible=" + visible);
    Desktop.Tray().Restart();
    Desktop.KeyStore().PutText(SectionKey, "Visible", visible);
    RunClock([&] {
      Desktop.StopTray();
      EXPECT_TRUE(Window().Showing());
      bool hideOffered = true;
      Desktop.Dialogs().OnMenu([&](TOpenMenu& menu) {
        ASSERT_TRUE(menu.Find({"非表示"}));
        hideOffered = menu.Find({"非表示"})->Enabled();
      });
      Desktop.Pointer().RightClick(ClientCentre());
      Desktop.Dialogs().OnMenu(nullptr);
      EXPECT_FALSE(hideOffered);

      Desktop.RestartTray();
      ASSERT_TRUE(Desktop.Tray().Icon());
      EXPECT_EQ(Window().Showing(), visible == "1");
      Desktop.Dialogs().OnMenu([&](TOpenMenu& menu) {
        const TMenuItem* show = menu.Find({"非表示"}) ? menu.Find({"非表示"}) : menu.Find({"表示"});
        ASSERT_TRUE(show);
        hideOffered = show->Enabled();
      });
      Desktop.Tray().RightClick();
      Desktop.Dialogs().OnMenu(nullptr);
      EXPECT_TRUE(hideOffered);
      ChooseFromTrayMenu({"終了"});
    });
    EXPECT_EQ(Stored("Visible"), visible);
  }
}

// What could not be kept when it changed is kept at the end of the session.
TEST_F(ClockTest, EndOfSessionSavesTheSettings) {
  RunClock([&] {
    Desktop.KeyStore().FailAt(TStoreStep::Set, "X");
    const TPoint start = ClientCentre();
    Drag(start, {TPoint{start.X - 377, start.Y}});
    ChooseFromTrayMenu({"ウィンドウ", "常に手前に表示"});
    EXPECT_EQ(Stored("X"), std::nullopt);
    Desktop.KeyStore().ClearFailures();
    Desktop.EndSession();
  });
  EXPECT_EQ(Stored("X"), "123");
  EXPECT_EQ(Stored("Top"), "1");
  EXPECT_EQ(Stored("Normal"), "0");
  EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());

  Desktop.KeyStore().FailAt(TStoreStep::Set, "Y");
  RunClock([&] { Desktop.EndSession(); });
  EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());  // no box holds up the end of the session
}

}  // namespace
