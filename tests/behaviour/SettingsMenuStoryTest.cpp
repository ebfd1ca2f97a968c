// The settings submenu as a user meets it: the start at log-in that the
// system keeps, the size applied at once, the characters' folder opened and
// read again at each opening of the menu, and the language.
#include "behaviour/ClockFixture.h"
#include "support/CharacterFolder.h"

namespace {

constexpr const char* UserFolder = "/home/user/.local/share/morvane/characters";

class SettingsMenuStory : public ClockTest {
 protected:
  SettingsMenuStory() { Desktop.SetCharacterFolders({UserFolder}); }

  TShell& Shell() { return Desktop.Shell(); }
  TMemoryFolders& Files() { return Desktop.MemoryFolders(); }

  // Opens the tray's menu and leaves it, as a look at it.
  void OpenAndLeaveMenu() { Desktop.Tray().RightClick(); }

  TPoint Corner() const {
    const TRect r = Window().WindowRect();
    return TPoint{r.Left, r.Top};
  }
  // Which of the size items are ticked: "自動", "1 倍"...
  std::vector<std::string> SizeTicks() const {
    std::vector<std::string> ticked;
    for (const TMenuItem* item : {Form().Z0, Form().Z1, Form().Z2, Form().Z3})
      if (item->Checked()) ticked.push_back(item->Caption());
    return ticked;
  }
  std::vector<std::string> CharacterCaptions() const {
    std::vector<std::string> captions;
    if (!Form().Characters) return captions;
    for (int i = 0; i < Form().Characters->Count(); ++i)
      captions.push_back(Form().Characters->Items(i)->Caption());
    return captions;
  }
  std::vector<std::string> MenuCaptions() const {
    std::vector<std::string> captions;
    const TMenuItem& root = *Form().PopupMenu1->Items();
    for (int i = 0; i < root.Count(); ++i) captions.push_back(root.Items(i)->Caption());
    return captions;
  }
  void RemoveCharacter(const std::string& folder) {
    for (const char* file : {"character.ini", "character.bmp", "poses.bmp", "digits.bmp"})
      Files().Remove(folder + "/" + file);
    Files().Remove(folder);
  }
};

// The tick is read from the system at each opening of the menu: an entry
// made or removed elsewhere shows as it is.
TEST_F(SettingsMenuStory, TheStartAtLogInTickIsTheSystemsAtEachOpening) {
  Shell().SetStartsAtLogIn(true);
  RunClock([&] {
    EXPECT_TRUE(Form().S1->Checked()) << "right before any menu opens";
    Shell().SetStartsAtLogIn(false);
    OpenAndLeaveMenu();
    EXPECT_FALSE(Form().S1->Checked());
    Shell().SetStartsAtLogIn(true);
    OpenAndLeaveMenu();
    EXPECT_TRUE(Form().S1->Checked());
    Form().Close();
  });
  EXPECT_TRUE(Shell().StartAtLogInChanges().empty()) << "looking changes nothing";
}

// Choosing it asks the system for the other state; nothing of it is in the
// settings.
TEST_F(SettingsMenuStory, ChoosingStartAtLogInAsksTheSystemAndKeepsNothingItself) {
  RunClock([&] {
    ChooseFromTrayMenu({"設定", "ログイン時に起動"});
    EXPECT_TRUE(Shell().StartsAtLogIn());
    EXPECT_TRUE(Form().S1->Checked());
    ChooseFromWindowMenu({"設定", "ログイン時に起動"});
    EXPECT_FALSE(Shell().StartsAtLogIn());
    EXPECT_FALSE(Form().S1->Checked());
    EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
    Form().Close();
  });
  EXPECT_EQ(Shell().StartAtLogInChanges(), (std::vector<bool>{true, false}));
  EXPECT_EQ(Desktop.KeyStore().ValueCount(SectionKey), 6) << "the six values and nothing more";
}

// A change the system refuses is told, and the tick stays what the system
// says.
TEST_F(SettingsMenuStory, AStartAtLogInTheSystemRefusesIsToldAndNotTicked) {
  Shell().FailStartAtLogInChanges(true);
  RunClock([&] {
    ChooseFromTrayMenu({"設定", "ログイン時に起動"});
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Text,
              "ログイン時に起動するかどうかを変更できませんでした。");
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Caption, DisplayName);
    EXPECT_FALSE(Form().S1->Checked());
    Form().Close();
  });
}

// Each size at once, on a monitor of 200 %: the window's scale, its corner
// where it was, its frame drawn anew, the tick on the size chosen, and the
// value kept as chosen (automatic: none at all).
TEST_F(SettingsMenuStory, EachSizeAppliesAtOnceAndIsKept) {
  Desktop.Screen().SetMonitors({TMonitor{Rect(0, 0, 2560, 1600), Rect(0, 0, 2560, 1600), 2, true}});
  const struct {
    const char* Item;
    int Scale;
    std::optional<std::string> Stored;
  } cases[] = {{"1 倍", 1, "1"}, {"3 倍", 3, "3"}, {"2 倍", 2, "2"}, {"自動", 2, std::nullopt}};
  RunClock([&] {
    EXPECT_EQ(SizeTicks(), std::vector<std::string>{"自動"});
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Item);
      ChooseFromTrayMenu({"設定", "大きさ", c.Item});
      EXPECT_EQ(Window().Scale(), c.Scale);
      EXPECT_EQ(Corner(), (TPoint{500, 350}));
      EXPECT_EQ(Window().WindowRect().Width(), 81 * c.Scale);
      EXPECT_GE(PoseOnScreen(false), 0);
      EXPECT_EQ(SizeTicks(), std::vector<std::string>{c.Item});
      EXPECT_EQ(Stored("Scale"), c.Stored) << "kept at once";
    }
    Form().Close();
  });
  EXPECT_FALSE(Stored("Scale"));
}

// Grown past the edge of the screen, the clock comes wholly onto it for the
// time being; the place kept is the user's, which it goes back to once it
// fits again.
TEST_F(SettingsMenuStory, ALargerSizeStaysOnScreenAndTheUsersPlaceIsKept) {
  Desktop.KeyStore().PutText(SectionKey, "X", "900");
  Desktop.KeyStore().PutText(SectionKey, "Y", "500");
  RunClock([&] {
    EXPECT_EQ(Corner(), (TPoint{900, 500}));
    ChooseFromTrayMenu({"設定", "大きさ", "3 倍"});
    EXPECT_EQ(Window().Scale(), 3);
    EXPECT_EQ(Corner(), (TPoint{TScreen::Width - 243, TScreen::Height - 468}));
    EXPECT_EQ(Stored("X"), "900");
    EXPECT_EQ(Stored("Y"), "500");
    ChooseFromTrayMenu({"設定", "大きさ", "1 倍"});
    EXPECT_EQ(Corner(), (TPoint{900, 500}));
    Form().Close();
  });
  EXPECT_EQ(Stored("X"), "900");
  EXPECT_EQ(Stored("Scale"), "1");
}

// A scale the menu does not offer, typed into the settings, is in force:
// no size is ticked, and automatic takes it away. One it offers is ticked,
// and stays as it was typed until a size is chosen.
TEST_F(SettingsMenuStory, AScaleTypedIntoTheSettingsShowsAsItIs) {
  Desktop.KeyStore().PutText(SectionKey, "Scale", "5");
  RunClock([&] {
    EXPECT_EQ(Window().Scale(), 5);
    EXPECT_TRUE(SizeTicks().empty());
    ChooseFromTrayMenu({"ウィンドウ", "常に手前に表示"});
    EXPECT_EQ(Stored("Scale"), "5") << "another change leaves it";
    ChooseFromTrayMenu({"設定", "大きさ", "自動"});
    EXPECT_EQ(Window().Scale(), 1);
    EXPECT_EQ(SizeTicks(), std::vector<std::string>{"自動"});
    EXPECT_FALSE(Stored("Scale"));
    Form().Close();
  });
  Desktop.KeyStore().PutText(SectionKey, "Scale", "0x2");
  RunClock([&] {
    EXPECT_EQ(SizeTicks(), std::vector<std::string>{"2 倍"});
    Form().Close();
  });
  EXPECT_EQ(Stored("Scale"), "0x2");
}

// The user's folder is made where it is missing and opened; a folder the
// system cannot open is told, by its name; without a user's folder the item
// is greyed.
TEST_F(SettingsMenuStory, TheCharactersFolderIsMadeAndOpenedOrTheFailureTold) {
  RunClock([&] {
    ChooseFromTrayMenu({"設定", "キャラクターのフォルダーを開く"});
    EXPECT_EQ(Shell().FoldersOpened(), std::vector<std::string>{UserFolder});
    EXPECT_TRUE(Files().SubFolders("/home/user/.local/share/morvane") ==
                std::vector<std::string>{"characters"})
        << "made";
    EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
    Shell().FailFolderOpening(true);
    ChooseFromTrayMenu({"設定", "キャラクターのフォルダーを開く"});
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[0].Text,
              "フォルダー「" + std::string(UserFolder) + "」を開けませんでした。");
    Form().Close();
  });
  Desktop.SetCharacterFolders({});
  RunClock([&] {
    OpenAndLeaveMenu();
    EXPECT_FALSE(Form().S3->Enabled());
    ChooseFromTrayMenu({"設定", "キャラクターのフォルダーを開く"});
    Form().Close();
  });
  EXPECT_EQ(Shell().FoldersOpened().size(), 2u) << "a greyed item opens nothing";
}

// A character copied into the folder while the clock runs is in the menu
// the next time it opens, the submenu with it, between ウィンドウ and 設定.
TEST_F(SettingsMenuStory, ACharacterCopiedInIsListedAtTheNextOpening) {
  RunClock([&] {
    EXPECT_EQ(Form().Characters, nullptr);
    PutCharacter(Files(), std::string(UserFolder) + "/neko", "Neko", "ねこ");
    ChooseFromWindowMenu({"キャラクター", "ねこ"});
    EXPECT_EQ(MenuCaptions(), (std::vector<std::string>{"非表示", "ウィンドウ", "キャラクター",
                                                        "設定", "バージョン情報", "終了"}));
    EXPECT_EQ(CharacterCaptions(), (std::vector<std::string>{"モルヴェーン", "ねこ"}));
    EXPECT_TRUE(Form().Characters->Items(1)->Checked());
    EXPECT_EQ(Stored("Character"), "neko");
    Form().Close();
  });
}

// One gone since is no longer listed; the one in force stays, ticked, and
// worn, until another is chosen; with none left the submenu goes.
TEST_F(SettingsMenuStory, OneGoneIsNoLongerListedButTheOneInForceStaysUntilAnotherIsChosen) {
  PutCharacter(Files(), std::string(UserFolder) + "/neko", "Neko", "ねこ");
  PutCharacter(Files(), std::string(UserFolder) + "/tora", "Tora", "とら");
  Desktop.KeyStore().PutText(SectionKey, "Character", "neko");
  RunClock([&] {
    EXPECT_EQ(CharacterCaptions(), (std::vector<std::string>{"モルヴェーン", "とら", "ねこ"}));
    RemoveCharacter(std::string(UserFolder) + "/tora");
    OpenAndLeaveMenu();
    EXPECT_EQ(CharacterCaptions(), (std::vector<std::string>{"モルヴェーン", "ねこ"}));
    RemoveCharacter(std::string(UserFolder) + "/neko");
    OpenAndLeaveMenu();
    EXPECT_EQ(CharacterCaptions(), (std::vector<std::string>{"モルヴェーン", "ねこ"}));
    EXPECT_TRUE(Form().Characters->Items(1)->Checked());
    EXPECT_EQ(Window().Presented().Pixel(40, 10), TestCharacterColour) << "still worn";
    ChooseFromTrayMenu({"キャラクター", "モルヴェーン"});
    EXPECT_EQ(Stored("Character"), "");
    OpenAndLeaveMenu();
    EXPECT_EQ(Form().Characters, nullptr);
    EXPECT_EQ(MenuCaptions(),
              (std::vector<std::string>{"非表示", "ウィンドウ", "設定", "バージョン情報", "終了"}));
    Form().Close();
  });
}

// Characters that come and go as the menu opens again and again leave the
// window with the items it had: none is kept once its character has gone.
TEST_F(SettingsMenuStory, CharactersThatComeAndGoLeaveNoItemsBehind) {
  const std::string neko = std::string(UserFolder) + "/neko";
  RunClock([&] {
    const int components = Form().ComponentCount();
    for (int round = 0; round < 20; ++round) {
      PutCharacter(Files(), neko, "Neko");
      PutCharacter(Files(), std::string(UserFolder) + "/c" + std::to_string(round % 3), "C");
      OpenAndLeaveMenu();
      ASSERT_NE(Form().Characters, nullptr);
      RemoveCharacter(neko);
      for (int i = 0; i < 3; ++i)
        RemoveCharacter(std::string(UserFolder) + "/c" + std::to_string(i));
      OpenAndLeaveMenu();
      ASSERT_EQ(Form().Characters, nullptr);
    }
    EXPECT_EQ(Form().ComponentCount(), components);
    Form().Close();
  });
}

// Chosen from the menu, a language speaks at once and is kept, its item
// ticked, in either language.
TEST_F(SettingsMenuStory, TheLanguageIsChosenFromTheMenuAndTicked) {
  RunClock([&] {
    EXPECT_TRUE(Form().L1->Checked());
    EXPECT_FALSE(Form().L2->Checked());
    ChooseFromTrayMenu({"設定", "言語 / Language", "English"});
    EXPECT_EQ(Form().Show->Caption(), "Hide");
    EXPECT_EQ(Form().Settings->Caption(), "Settings");
    EXPECT_TRUE(Form().L2->Checked());
    EXPECT_FALSE(Form().L1->Checked());
    EXPECT_EQ(Stored("Language"), "en");
    ChooseFromWindowMenu({"Settings", "言語 / Language", "日本語"});
    EXPECT_EQ(Form().Settings->Caption(), "設定");
    EXPECT_TRUE(Form().L1->Checked());
    EXPECT_EQ(Stored("Language"), "ja");
    Form().Close();
  });
}

}  // namespace
