// The tray icon, the menu and its commands, as the user works them.
#include "behaviour/ClockFixture.h"

namespace {

struct TMenuView {
  std::string Show;
  bool K1, K2, K3;
  TPoint At;
};

TEST_F(ClockTest, TrayLeftClickHidesAndShows) {
  RunClock([&] {
    Desktop.Tray().LeftClick();
    EXPECT_FALSE(Window().Showing());
    EXPECT_FALSE(Form().Visible());
    EXPECT_EQ(Form().Show->Caption(), "表示");  // what choosing it would do now

    Desktop.Tray().LeftClick();
    EXPECT_TRUE(Window().Showing());
    EXPECT_TRUE(Form().Visible());
    EXPECT_EQ(Form().Show->Caption(), "非表示");
    EXPECT_EQ(Desktop.Windows().Active(), Form().Handle());
    EXPECT_GE(PoseOnScreen(false), 0);
    EXPECT_TRUE(Desktop.Windows().TaskbarEntries().empty());  // never a taskbar button
  });
}

TEST_F(ClockTest, TrayDoubleClickTogglesOnce) {
  RunClock([&] {
    Desktop.Tray().DoubleClick();
    EXPECT_FALSE(Window().Showing());
    // Moving over the icon and releasing buttons change nothing.
    for (unsigned msg :
         {WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP})
      Desktop.Tray().Message(msg);
    EXPECT_FALSE(Window().Showing());
    EXPECT_EQ(Desktop.Dialogs().MenusOpened(), 0);
  });
}

TEST_F(ClockTest, TrayCallbackIsHandledWhateverIdItCarries) {
  RunClock([&] {
    Desktop.Messages().Post(Form().Handle(), WM_TRAYNOTIFY, 7, WM_LBUTTONDOWN);
    Desktop.ProcessMessages();
    EXPECT_FALSE(Window().Showing());
  });
}

TEST_F(ClockTest, TrayRightClickOpensTheMenuWithTheCaptionCorrected) {
  RunClock([&] {
    std::vector<TMenuView> seen;
    Desktop.Dialogs().OnMenu([&](TOpenMenu& menu) {
      seen.push_back({Form().Show->Caption(), Form().K1->Checked(), Form().K2->Checked(),
                      Form().K3->Checked(), menu.At()});
      EXPECT_EQ(Desktop.Windows().Foreground(), Form().Handle());
    });
    Desktop.Tray().RightClick();
    Desktop.Tray().LeftClick();  // hidden now
    Desktop.Tray().RightClick();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Show, "非表示");
    EXPECT_EQ(seen[1].Show, "表示");
    EXPECT_TRUE(seen[0].K2 && !seen[0].K1 && !seen[0].K3);
    EXPECT_EQ(seen[0].At, TTray::IconPoint);
    EXPECT_EQ(Desktop.Dialogs().LastMenuPoint(), TTray::IconPoint);
    // Dismissing the menu did nothing.
    EXPECT_FALSE(Window().Showing());
  });
}

TEST_F(ClockTest, ShowFromTheMenuWhileHiddenAndWhileShown) {
  RunClock([&] {
    ChooseFromTrayMenu({"非表示"});
    EXPECT_FALSE(Window().Showing());
    EXPECT_EQ(Form().Show->Caption(), "表示");
    ChooseFromTrayMenu({"表示"});
    EXPECT_TRUE(Window().Showing());
    EXPECT_EQ(Form().Show->Caption(), "非表示");
  });
}

// Whichever way the window went, the window's own menu offers what its
// Show item does.
TEST_F(ClockTest, ShowCaptionFollowsTheWindowInTheWindowsOwnMenuToo) {
  RunClock([&] {
    ChooseFromTrayMenu({"非表示"});
    Desktop.Tray().LeftClick();  // shown again, by the icon
    ASSERT_TRUE(Window().Showing());
    std::string captionSeen;
    Desktop.Dialogs().OnMenu([&](TOpenMenu& menu) {
      captionSeen = Form().Show->Caption();
      menu.Choose({"非表示"});
    });
    Desktop.Pointer().RightClick(ClientCentre());  // the window's own menu
    EXPECT_EQ(captionSeen, "非表示");
    EXPECT_FALSE(Window().Showing());
  });
}

TEST_F(ClockTest, RightClickOnWindowPictureOrLabelOpensTheMenu) {
  RunClock([&] {
    const TRect client = Window().ClientRectOnScreen();
    const TPoint points[] = {{client.Left + 2, client.Top + 60},    // the picture
                             {client.Left + 30, client.Top + 110},  // the time label
                             {client.Left + 30, client.Top + 30}};  // the day label
    for (TPoint p : points) {
      const int before = Desktop.Dialogs().MenusOpened();
      Desktop.Pointer().RightClick(p);
      EXPECT_EQ(Desktop.Dialogs().MenusOpened(), before + 1);
      EXPECT_EQ(Desktop.Dialogs().LastMenuPoint(), p);
    }
    // Pinned, the picture is hidden and the bare window has the menu.
    ChooseFromWindowMenu({"ウィンドウ", "壁紙に貼り付ける"});
    const int before = Desktop.Dialogs().MenusOpened();
    Desktop.Pointer().RightClick(points[0]);
    EXPECT_EQ(Desktop.Dialogs().MenusOpened(), before + 1);
  });
}

TEST_F(ClockTest, PlacementCommandsSetTheChecksAndTheZOrder) {
  RunClock([&] {
    const THandle other = Desktop.AddForeignWindow(Rect(560, 300, 900, 600));  // overlaps the clock
    const THandle self = Form().Handle();

    ChooseFromWindowMenu({"ウィンドウ", "常に手前に表示"});
    EXPECT_TRUE(Form().K1->Checked() && !Form().K2->Checked() && !Form().K3->Checked());
    EXPECT_TRUE(Window().Topmost());
    Desktop.Pointer().LeftDown(TPoint{890, 590});  // the other window, activated, stays below
    Desktop.Pointer().LeftUp();
    EXPECT_EQ(Desktop.Windows().ZOrder().front(), self);

    ChooseFromWindowMenu({"ウィンドウ", "標準"});
    EXPECT_TRUE(!Form().K1->Checked() && Form().K2->Checked() && !Form().K3->Checked());
    EXPECT_FALSE(Window().Topmost());
    Desktop.Pointer().LeftDown(TPoint{890, 590});
    Desktop.Pointer().LeftUp();
    EXPECT_EQ(Desktop.Windows().ZOrder().front(), other);

    ChooseFromWindowMenu({"ウィンドウ", "壁紙に貼り付ける"});
    EXPECT_TRUE(!Form().K1->Checked() && !Form().K2->Checked() && Form().K3->Checked());
    EXPECT_EQ(Desktop.Windows().ZOrder().back(), self);
    EXPECT_FALSE(Form().Image1->Visible());

    // Choosing the active mode again repeats it.
    ChooseFromTrayMenu({"ウィンドウ", "壁紙に貼り付ける"});
    EXPECT_TRUE(Form().K3->Checked());
    EXPECT_EQ(Desktop.Windows().ZOrder().back(), self);
  });
}

TEST_F(ClockTest, PlacementWhileHiddenShowsTheWindowButNotTheFlag) {
  RunClock([&] {
    Desktop.Tray().LeftClick();
    ASSERT_FALSE(Window().Showing());
    ChooseFromTrayMenu({"ウィンドウ", "常に手前に表示"});
    EXPECT_TRUE(Window().Showing());
    EXPECT_FALSE(Form().Visible());
    // The menu still offers to show it, and the tray toggles by the flag.
    Desktop.Dialogs().OnMenu([&](TOpenMenu& menu) { EXPECT_TRUE(menu.Find({"表示"})); });
    Desktop.Tray().RightClick();
    Desktop.Dialogs().OnMenu(nullptr);
    Desktop.Tray().LeftClick();
    EXPECT_TRUE(Form().Visible());
    EXPECT_TRUE(Window().Showing());
  });
}

TEST_F(ClockTest, VersionBox) {
  RunClock([&] {
    ChooseFromTrayMenu({"バージョン情報"});
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    const TBoxRecord& box = Desktop.Dialogs().Boxes()[0];
    EXPECT_EQ(box.Caption, "モルヴェーン バージョン情報");
    EXPECT_EQ(box.Text, "  モルヴェーン ver1.10\n\nCopyright (C) Tessaline");
    EXPECT_EQ(box.Flags, 0x40u);
    EXPECT_EQ(box.Owner, Application->Handle());
    EXPECT_TRUE(Window().Showing());
  });
}

TEST_F(ClockTest, TicksGoOnWhileTheMenuAndTheBoxAreOpen) {
  Desktop.Clock().SetLocalTime(TDateTime{2026, 12, 20, 12, 35, 50, 0});
  RunClock([&] {
    Desktop.Dialogs().OnBox([&](const TBoxRecord&) { Desktop.Clock().AdvanceSeconds(15); });
    ChooseFromTrayMenu({"バージョン情報"});
    EXPECT_EQ(Form().BitmapLabel1->Caption(), "12:36");
    Desktop.Dialogs().OnBox(nullptr);
    Desktop.Dialogs().OnMenu([&](TOpenMenu&) { Desktop.Clock().AdvanceSeconds(60); });
    Desktop.Tray().RightClick();
    EXPECT_EQ(Form().BitmapLabel1->Caption(), "12:37");
  });
}

}  // namespace

namespace {

// A tray that shows the icon's menu itself tells the window what was chosen;
// the window runs it as from a menu of its own, errors shown in the box.
TEST_F(ClockTest, AnItemChosenInTheTraysOwnMenuRunsAsFromTheWindowsMenu) {
  Desktop.KeyStore().FailAt(TStoreStep::Set, "Visible");
  RunClock([&] {
    ASSERT_TRUE(Desktop.Tray().Icon());
    EXPECT_EQ(Desktop.Tray().Icon()->Menu, Form().PopupMenu1);
    Desktop.SendMessage(Form().Handle(), WM_MENUITEMCHOSEN, 0,
                        reinterpret_cast<std::intptr_t>(Form().K1));
    EXPECT_TRUE(Form().K1->Checked());
    Desktop.SendMessage(Form().Handle(), WM_MENUITEMCHOSEN, 0,
                        reinterpret_cast<std::intptr_t>(Form().Exit));
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Text, "'Visible' の設定に失敗しました.");
    EXPECT_FALSE(Desktop.Messages().QuitPosted());
    EXPECT_TRUE(Window().Showing());
  });
}

}  // namespace
