// What the user changes is kept as soon as it settles, however the run
// ends afterwards: a drag once it is over, a placement, showing or hiding.
// Nothing else writes, and the close saves and reports as it always did.
#include <functional>

#include "behaviour/ClockFixture.h"
#include "platform/rules/WindowPos.h"

namespace {

class SettingsKeptTest : public ClockTest {
 protected:
  // One save writes the six values.
  static constexpr int OneSave = 6;

  int Written() { return Desktop.KeyStore().ValuesWritten(); }
  TPoint Corner() const {
    const TRect r = Window().WindowRect();
    return TPoint{r.Left, r.Top};
  }
};

// Each change is on record the moment it is made, with one save; the run
// then ends without the close event, as a killed clock or a lost display
// ends it.
TEST_F(SettingsKeptTest, EachChangeIsKeptAtOnceWithOneSave) {
  struct Case {
    const char* change;
    std::function<void()> make;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"a drag, at its end",
       [this] {
         const TPoint start = ClientCentre();
         Drag(start, {TPoint{start.X - 100, start.Y}, TPoint{start.X - 200, start.Y + 30}});
       },
       "X", "300"},
      {"pinned from the menu",
       [this] {
         ChooseFromWindowMenu({"ウィンドウ", "壁紙に貼り付ける"});
       },
       "Bottom", "1"},
      {"always on top from the tray's menu",
       [this] {
         ChooseFromTrayMenu({"ウィンドウ", "常に手前に表示"});
       },
       "Top", "1"},
      {"hidden with Show", [this] { ChooseFromTrayMenu({"非表示"}); }, "Visible", "0"},
      {"hidden by a click on the tray icon", [this] { Desktop.Tray().LeftClick(); }, "Visible",
       "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Desktop.KeyStore().Clear();
    const int before = Written();
    RunClock([&] {
      c.make();
      EXPECT_EQ(Written() - before, OneSave);
      EXPECT_EQ(Stored(c.name), c.value);
    });
    EXPECT_EQ(Written() - before, OneSave);  // the run ended without a close
    EXPECT_EQ(Stored(c.name), c.value);
  }
  EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
}

// What the user sees is on record already: the window shown or hidden is
// kept before it comes or goes, however soon the run ends after.
TEST_F(SettingsKeptTest, TheVisibilityIsKeptBeforeTheWindowComesOrGoes) {
  RunClock([&] {
    std::optional<std::string> storedAsItChanged;
    Window().OnShowingChanged = [&] { storedAsItChanged = Stored("Visible"); };
    Desktop.Tray().LeftClick();
    EXPECT_EQ(storedAsItChanged, "0");
    Desktop.Tray().LeftClick();
    EXPECT_EQ(storedAsItChanged, "1");
    ChooseFromTrayMenu({"非表示"});
    EXPECT_EQ(storedAsItChanged, "0");
    ChooseFromTrayMenu({"表示"});
    EXPECT_EQ(storedAsItChanged, "1");
    Window().OnShowingChanged = nullptr;
  });
}

TEST_F(SettingsKeptTest, ShownAgainIsKeptToo) {
  Desktop.KeyStore().PutText(SectionKey, "Visible", "0");
  RunClock([&] {
    Desktop.Tray().LeftClick();
    EXPECT_EQ(Stored("Visible"), "1");
    ChooseFromTrayMenu({"非表示"});
    ChooseFromTrayMenu({"表示"});
    EXPECT_EQ(Written(), 3 * OneSave);
  });
  EXPECT_EQ(Stored("Visible"), "1");
}

// Ticks, a press that moves nothing, a choice that changes nothing, and the
// moves that only bring the clock back on screen write nothing; the user's
// place, chosen partly off the screen, stays what is on record and comes
// back.
TEST_F(SettingsKeptTest, WhatIsNotAChangeOfTheUsersWritesNothing) {
  const TMonitor second{Rect(1024, 0, 2048, 768), Rect(1024, 0, 2048, 768), 1, false};
  Desktop.Screen().SetMonitors(
      {TMonitor{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), 1, true}, second});
  Desktop.KeyStore().PutText(SectionKey, "X", "1990");  // 58 of its 81 columns show
  Desktop.KeyStore().PutText(SectionKey, "Y", "300");
  RunClock([&] {
    Desktop.Clock().AdvanceSeconds(3600);
    ChooseFromTrayMenu({"ウィンドウ", "標準"});
    Desktop.Screen().RemoveMonitor(1);
    EXPECT_EQ(Corner(), (TPoint{943, 300}));
    Drag(ClientCentre(), {});
    EXPECT_EQ(Desktop.Pointer().MoveLoops(), 1);
    Desktop.Screen().AddMonitor(second);
    EXPECT_EQ(Corner(), (TPoint{1990, 300}));
    Desktop.Screen().RemoveMonitor(1);
    EXPECT_EQ(Written(), 0);
  });
  EXPECT_EQ(Written(), 0);
  EXPECT_EQ(Stored("X"), "1990");
}

// A window shown only because there is no tray is not the user's choice:
// neither that nor its going back when a tray comes is written.
TEST_F(SettingsKeptTest, TheVisibilityForcedWithoutATrayIsNotWritten) {
  Desktop.KeyStore().PutText(SectionKey, "Visible", "0");
  Desktop.Tray().SetAvailable(false);
  RunClock([&] {
    ASSERT_TRUE(Window().Showing());
    ChooseFromWindowMenu({"ウィンドウ", "常に手前に表示"});
    EXPECT_EQ(Stored("Visible"), "0");
    EXPECT_EQ(Stored("Top"), "1");
    const int written = Written();
    Desktop.Tray().SetAvailable(true);
    Desktop.RestartTray();
    ASSERT_FALSE(Window().Showing());
    EXPECT_EQ(Written(), written);
  });
  EXPECT_EQ(Stored("Visible"), "0");
}

// A save between that fails says nothing and leaves the value for the
// next one; the close's save shows its box and keeps the clock, as ever.
TEST_F(SettingsKeptTest, AFailureBetweenIsSilentAndTheCloseStillReports) {
  RunClock([&] {
    Desktop.KeyStore().FailAt(TStoreStep::Set, "Top");
    ChooseFromTrayMenu({"ウィンドウ", "常に手前に表示"});
    EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
    EXPECT_EQ(Stored("Visible"), "1");  // written before the value that failed
    EXPECT_EQ(Stored("Top"), std::nullopt);
    ChooseFromTrayMenu({"終了"});
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Text, "'Top' の設定に失敗しました.");
    EXPECT_FALSE(Desktop.Messages().QuitPosted());
    EXPECT_TRUE(Desktop.Tray().Icon());
    // Once the store works again, the next change writes what was missing.
    Desktop.KeyStore().ClearFailures();
    ChooseFromTrayMenu({"非表示"});
    EXPECT_EQ(Stored("Top"), "1");
    EXPECT_EQ(Stored("Visible"), "0");
  });
}

// A drag is written once, when the button is let go, however far it goes.
TEST_F(SettingsKeptTest, ADragWritesOnceAtItsEnd) {
  RunClock([&] {
    const TPoint start = ClientCentre();
    Drag(start, [&] {
      for (int step = 1; step <= 20; ++step) {
        Desktop.Pointer().MovePointer(TPoint{start.X + 10 * step, start.Y + 5 * step});
        Desktop.Clock().AdvanceSeconds(1);
      }
      EXPECT_EQ(Written(), 0);
      Desktop.Pointer().LeftUp();
    });
    EXPECT_EQ(Written(), OneSave);
    EXPECT_EQ(Stored("X"), "700");
    EXPECT_EQ(Stored("Y"), "450");
  });
}

// A drag is kept as the button goes up, before the system's move loop
// returns, as a kill at that moment would find it; a last place that the
// system tells the window of before the loop returns, as a window manager
// does just after it lets the pointer go, is kept again as it comes.
TEST_F(SettingsKeptTest, ADragIsKeptAsTheButtonGoesUpAndAgainAtALastMoveBeforeTheLoopEnds) {
  RunClock([&] {
    const TPoint start = ClientCentre();
    Drag(start, [&] {
      Desktop.Pointer().MovePointer(TPoint{start.X + 100, start.Y + 50});
      EXPECT_EQ(Written(), 0);
      Desktop.Pointer().LeftUp();
      EXPECT_EQ(Written(), OneSave);
      EXPECT_EQ(Stored("X"), "600");
      EXPECT_EQ(Stored("Y"), "400");
      MoveByWindowPos(Window(), Window().Handle(), 604, 398);
      EXPECT_EQ(Written(), 2 * OneSave);
      EXPECT_EQ(Stored("X"), "604");
      EXPECT_EQ(Stored("Y"), "398");
    });
    EXPECT_EQ(Written(), 2 * OneSave);
    // A move once the loop has returned is no longer the user's.
    MoveByWindowPos(Window(), Window().Handle(), 620, 410);
    EXPECT_EQ(Written(), 2 * OneSave);
    EXPECT_EQ(Stored("X"), "604");
  });
}

}  // namespace
