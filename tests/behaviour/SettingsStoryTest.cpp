// Saved settings, bad ones and failing ones, as the clock meets them.
#include "behaviour/ClockFixture.h"
#include "platform/headless/MemoryKeyStore.h"

namespace {

// Values go to the names by position, so a shorter list leaves the later ones absent and an empty
// one writes nothing. More than six would read past the end of the names.
void PutSettings(TMemoryKeyStore& store, std::initializer_list<const char*> values) {
  const char* const names[] = {"X", "Y", "Visible", "Top", "Normal", "Bottom"};
  int i = 0;
  for (const char* value : values) store.PutText(SectionKey, names[i++], value);
}

TEST_F(ClockTest, StartsHiddenWithOnlyTheTrayIcon) {
  // By position this is X 100, Y 200, hidden, and Normal as the one placement set.
  PutSettings(Desktop.KeyStore(), {"100", "200", "0", "0", "1", "0"});
  RunClock([&] {
    EXPECT_FALSE(Window().Showing());
    EXPECT_FALSE(Form().Visible());
    EXPECT_TRUE(Desktop.Tray().Icon());
    // The saved place is applied although the window is not shown, so the first click brings it up
    // there.
    EXPECT_EQ(Window().WindowRect().Left, 100);
    Desktop.Tray().LeftClick();
    EXPECT_TRUE(Window().Showing());
    EXPECT_GE(PoseOnScreen(false), 0);
  });
}

TEST_F(ClockTest, BadTextsReadAsTheirDefaults) {
  // Only X falls back to its default among the two places: the leading space in " 42" is skipped
  // and Y reads as 42.
  PutSettings(Desktop.KeyStore(), {"abc", " 42", "", "2", "x", "-1"});
  RunClock([&] {
    EXPECT_EQ(Window().WindowRect().Left, 500);
    EXPECT_EQ(Window().WindowRect().Top, 42);
    EXPECT_TRUE(Window().Showing());  // empty Visible: the default, shown
    // "2", "x" (the default) and "-1" all read as set: the load keeps Top
    // alone, as the placement at start takes it.
    EXPECT_TRUE(Form().K1->Checked());
    EXPECT_FALSE(Form().K2->Checked());
    EXPECT_FALSE(Form().K3->Checked());
    EXPECT_TRUE(Form().Image1->Visible());  // not pinned
    EXPECT_GE(PoseOnScreen(false), 0);
  });
}

TEST_F(ClockTest, NoFlagSetLoadsAsNormal) {
  PutSettings(Desktop.KeyStore(), {"500", "350", "1", "0", "0", "0"});
  RunClock([&] {
    const THandle other = Desktop.AddForeignWindow(Rect(0, 0, 50, 50));
    EXPECT_FALSE(Form().K1->Checked());
    EXPECT_TRUE(Form().K2->Checked());
    EXPECT_FALSE(Form().K3->Checked());
    EXPECT_TRUE(Form().Image1->Visible());  // not pinned: no wallpaper
    Drag(ClientCentre(), {TPoint{600, 450}});
    EXPECT_EQ(Desktop.Pointer().MoveLoops(), 1);  // dragging works
    // The client area starts as 503 to 578, so its centre is at 540; dragging that to 600 moves
    // the window by 60, from 500 to 560.
    EXPECT_EQ(Window().WindowRect().Left, 560);
    EXPECT_EQ(Desktop.Windows().ZOrder().front(), Form().Handle());  // no bottom guard
    (void)other;
  });
}

TEST_F(ClockTest, NumberValueForXStopsTheLoadWithAnErrorBox) {
  // The length is given because the bytes hold zeros: without it the string would end after the
  // first byte.
  Desktop.KeyStore().PutValue(SectionKey, "X", REG_DWORD, std::string("\x10\0\0\0", 4));
  PutSettings(Desktop.KeyStore(), {});
  // Y and Visible are good values that come after X. The window still at 26 and still showing
  // proves that the load never got to them.
  Desktop.KeyStore().PutText(SectionKey, "Y", "20");
  Desktop.KeyStore().PutText(SectionKey, "Visible", "0");
  RunClock([&] {
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Text, "'X' のﾃﾞｰﾀ型が不正です.");
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Caption, DisplayName);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Flags, MB_OK | MB_ICONERROR);
    // The window stays where the system put it and is shown, unpinned and
    // unchecked; the program runs on with its tray icon.
    EXPECT_EQ(Window().WindowRect().Left, 26);
    EXPECT_EQ(Window().WindowRect().Top, 26);
    EXPECT_TRUE(Window().Showing());
    EXPECT_FALSE(Form().K1->Checked() || Form().K2->Checked() || Form().K3->Checked());
    EXPECT_TRUE(Desktop.Tray().Icon());
    Desktop.Tray().LeftClick();
    EXPECT_FALSE(Window().Showing());
  });
}

// An error at any value stops the load there: what came before is applied.
TEST_F(ClockTest, LoadErrorAtEachValue) {
  const char* const names[] = {"X", "Y", "Visible", "Top", "Normal", "Bottom"};
  for (int failing = 0; failing < 6; ++failing) {
    // Each round has a desktop of its own, so neither the box count nor the failure set for one
    // name carries over to the next.
    THeadlessHost desktop;
    desktop.SetResources(Art.Resources());
    PutSettings(desktop.KeyStore(), {"10", "20", "1", "1", "1", "1"});
    desktop.KeyStore().FailAt(TStoreStep::Fetch, names[failing]);
    TClockProcess process(desktop);
    desktop.Messages().OnSession([&] {
      ASSERT_EQ(desktop.Dialogs().Boxes().size(), 1u) << names[failing];
      EXPECT_EQ(desktop.Dialogs().Boxes()[0].Text,
                std::string("'") + names[failing] + "' の取得に失敗しました.");
      // The window is looked up by its handle in this round's desktop, not in the fixture's.
      const THeadlessWindow& w = *desktop.Windows().Window(Form().Handle());
      // A value counts as applied when its index is below the failing one. With Top failing (3),
      // the window is at 10, 20 and nothing is ticked; with Y failing (1), Left is 10 but Top
      // stays 26.
      EXPECT_EQ(w.WindowRect().Left, failing > 0 ? 10 : 26) << names[failing];
      EXPECT_EQ(w.WindowRect().Top, failing > 1 ? 20 : 26) << names[failing];
      EXPECT_TRUE(w.Showing());
      EXPECT_EQ(Form().K1->Checked(), failing > 3) << names[failing];
      // With Bottom failing (5), K1 and K2 are both ticked: a load cut short does not get as far
      // as keeping Top alone.
      EXPECT_EQ(Form().K2->Checked(), failing > 4) << names[failing];
      EXPECT_FALSE(Form().K3->Checked());
      EXPECT_TRUE(desktop.Tray().Icon());
    });
    // A failed ASSERT leaves only the lambda, so the process still runs to its end and its code is
    // checked here.
    EXPECT_EQ(process.Main(), 0);
  }
}

TEST_F(ClockTest, SaveErrorKeepsTheClockRunning) {
  RunClock([&] {
    Desktop.KeyStore().FailAt(TStoreStep::Set, "Visible");
    ChooseFromTrayMenu({"終了"});
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Text, "'Visible' の設定に失敗しました.");
    // A failed save calls off the exit, so no quit is posted and the icon stays.
    EXPECT_FALSE(Desktop.Messages().QuitPosted());
    EXPECT_TRUE(Desktop.Tray().Icon());
    // The save writes in order and stops at the first failure without undoing anything: X and Y
    // are stored, Visible and what follows are not.
    EXPECT_EQ(Stored("X"), "500");
    EXPECT_EQ(Stored("Y"), "350");
    EXPECT_EQ(Stored("Visible"), std::nullopt);
    EXPECT_EQ(Stored("Bottom"), std::nullopt);
    // The window still draws its poses, and a later exit works.
    Desktop.Clock().AdvanceSeconds(60);
    EXPECT_GE(PoseOnScreen(false), 0);
    // The failure stays in force until it is cleared; otherwise the second exit would be held up
    // as the first was.
    Desktop.KeyStore().ClearFailures();
    ChooseFromTrayMenu({"終了"});
    EXPECT_TRUE(Desktop.Messages().QuitPosted());
    EXPECT_FALSE(Desktop.Tray().Icon());
  });
  EXPECT_EQ(Stored("Bottom"), "0");
}

TEST_F(ClockTest, SectionThatCannotBeCreatedStopsTheSave) {
  RunClock([&] {
    // The section is created by the save, not at start, so this failure shows only on exit, before
    // any value is written.
    Desktop.KeyStore().FailAt(TStoreStep::Create, SectionKey);
    ChooseFromTrayMenu({"終了"});
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Text, "ｷｰ Morvane の作成に失敗しました.");
    EXPECT_TRUE(Desktop.Tray().Icon());
  });
}

}  // namespace
