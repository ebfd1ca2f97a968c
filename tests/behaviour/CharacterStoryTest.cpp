// Characters of one's own as a user meets them: dropped in a folder, chosen
// from the menu or named by the settings, and broken in every way a folder
// can be.
#include <cstdio>
#include <set>

#include "behaviour/ClockFixture.h"
#include "support/CharacterFolder.h"

namespace {

constexpr const char* UserFolder = "/home/user/.local/share/morvane/characters";
constexpr const char* SystemFolder = "/usr/share/morvane/characters";

// Each test fills the folders in memory, and the settings where it needs them, before RunClock,
// since the clock looks at both as it starts. The desktop outlives a run, so a test can read the
// settings afterwards or start the clock again.
class CharacterStory : public ClockTest {
 protected:
  CharacterStory() {
    // The order of the roots decides which one wins when both hold a folder of the same name, so
    // the user's comes first.
    Desktop.SetCharacterFolders({UserFolder, SystemFolder});
    Desktop.SetPngDecoder(Png.Decoder());
  }

  // A character of the other artwork, with an icon, in a folder.
  void PutNeko(const std::string& root = UserFolder) {
    // The folder's name is the ID that the Character setting stores; the menu shows the name from
    // the ini file instead.
    const std::string folder = root + std::string("/neko");
    Files().PutFile(folder + "/character.ini", CharacterIni("Neko", "ねこ"));
    Files().PutFile(folder + "/character.bmp", Bytes(Neko.CharacterFile()));
    Files().PutFile(folder + "/poses.bmp", Bytes(Neko.PosesFile()));
    Files().PutFile(folder + "/digits.bmp", Bytes(Neko.DigitsFile()));
    Files().PutFile(folder + "/icon.png", FakePng(24, 24, 0xFF336699));
  }

  TMemoryFolders& Files() { return Desktop.MemoryFolders(); }
  void Store(const char* name, const std::string& value) {
    Desktop.KeyStore().PutText(SectionKey, name, value);
  }

  // The captions of the items below the menu's root or an item of it.
  static std::vector<std::string> Captions(const TMenuItem& parent) {
    std::vector<std::string> captions;
    for (int i = 0; i < parent.Count(); ++i) captions.push_back(parent.Items(i)->Caption());
    return captions;
  }

  // Follows the handle in the tray to the picture the desktop keeps for it; a handle without a
  // picture counts as a mismatch. The tray must hold an icon, so this is for use while the clock
  // runs.
  bool IconIsNekos() const {
    const TBitmap* icon = Desktop.IconPicture(Desktop.Tray().Icon()->Icon);
    return icon && icon->Width() == 24 && icon->Pixel(5, 5) == RGBPixel(0x33, 0x66, 0x99);
  }
  bool IconIsTheApplications() { return Desktop.Tray().Icon()->Icon == Desktop.ApplicationIcon(); }

  // Variant 1 moves the character's blue from 20 to 120 and the poses' red from 200 to 100, so a
  // frame of one artwork cannot pass for the other in PoseOnScreen.
  TTestArtwork Neko{1};
  TFakePngDecoder Png;
};

TEST_F(CharacterStory, WithNoOtherCharacterTheMenuIsTodays) {
  Files().PutFolder(UserFolder);
  RunClock([&] {
    EXPECT_EQ(Form().Characters, nullptr);
    EXPECT_EQ(Captions(*Form().PopupMenu1->Items()),
              (std::vector<std::string>{"非表示", "ウィンドウ", "設定", "バージョン情報", "終了"}));
    Form().Close();
  });
}

TEST_F(CharacterStory, TheMenuListsTheBuiltInOneFirstThenTheOthersByNameGreyingTheBroken) {
  PutNeko();
  PutCharacter(Files(), std::string(SystemFolder) + "/abc", "Zz & Co");
  PutCharacter(Files(), std::string(SystemFolder) + "/broken", "Broken");
  Files().Remove(std::string(SystemFolder) + "/broken/poses.bmp");
  RunClock([&] {
    ASSERT_NE(Form().Characters, nullptr);
    EXPECT_EQ(Captions(*Form().PopupMenu1->Items()),
              (std::vector<std::string>{"非表示", "ウィンドウ", "キャラクター", "設定",
                                        "バージョン情報", "終了"}));
    const TMenuItem& menu = *Form().Characters;
    EXPECT_EQ(Captions(menu),
              (std::vector<std::string>{"モルヴェーン", "Broken", "Zz && Co", "ねこ"}));
    const std::vector<bool> enabled = {true, false, true, true};
    const std::vector<bool> checked = {true, false, false, false};
    for (int i = 0; i < menu.Count(); ++i) {
      EXPECT_EQ(menu.Items(i)->Enabled(), enabled[i]) << i;
      EXPECT_EQ(menu.Items(i)->Checked(), checked[i]) << i;
    }
    ChooseFromTrayMenu({"キャラクター", "Broken"});
    EXPECT_FALSE(Stored("Character")) << "a greyed character cannot be chosen";
    Form().Close();
  });
}

// Two broken copies of one character, and one named like the built-in
// character: each name that is not the only one comes with its folder's id.
TEST_F(CharacterStory, CharactersOfOneNameAreToldApartByTheirIds) {
  PutCharacter(Files(), std::string(UserFolder) + "/neko-a", "Neko");
  PutCharacter(Files(), std::string(SystemFolder) + "/neko-b", "Neko");
  Files().Remove(std::string(UserFolder) + "/neko-a/poses.bmp");
  Files().Remove(std::string(SystemFolder) + "/neko-b/digits.bmp");
  PutCharacter(Files(), std::string(SystemFolder) + "/fan & art", "モルヴェーン");
  PutCharacter(Files(), std::string(SystemFolder) + "/robo", "Robo");
  RunClock([&] {
    const TMenuItem& menu = *Form().Characters;
    EXPECT_EQ(Captions(menu),
              (std::vector<std::string>{"モルヴェーン", "Neko (neko-a)", "Neko (neko-b)", "Robo",
                                        "モルヴェーン (fan && art)"}));
    const std::vector<bool> enabled = {true, false, false, true, true};
    for (int i = 0; i < menu.Count(); ++i) EXPECT_EQ(menu.Items(i)->Enabled(), enabled[i]) << i;
    ChooseFromTrayMenu({"キャラクター", "モルヴェーン (fan && art)"});
    EXPECT_EQ(Stored("Character"), "fan & art");
    Form().Close();
  });
}

// Ink below a label's height in the stored layout never reaches the screen,
// and ink just above it does; such a strip is a character like any other,
// worn without a word.
TEST_F(CharacterStory, TheLabelsLeaveOutTheRowsOfTheStripBelowTheirHeights) {
  const int timeRows = StoredLabel("BitmapLabel1").Height;
  const int dayRows = StoredLabel("BitmapLabel2").Height;
  ASSERT_LT(dayRows, timeRows);
  ASSERT_LT(timeRows, 30);
  constexpr TPixel Above = RGBPixel(10, 200, 10), DayOnly = RGBPixel(200, 10, 10),
                   Neither = RGBPixel(10, 10, 200);
  TBitmap digits(132, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 132; ++x)
      digits.ScanLine(y)[x] = y == dayRows - 1 ? Above
                              : y >= timeRows  ? Neither
                              : y >= dayRows   ? DayOnly
                                               : Black;
  const std::string folder = std::string(UserFolder) + "/tall";
  PutCharacter(Files(), folder, "Tall");
  Files().PutFile(folder + "/digits.bmp", Bytes(EncodeBmp(digits, 24)));
  Store("Character", "tall");
  RunClock([&] {
    EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
    EXPECT_TRUE(Form().Characters->Items(1)->Checked());
    const auto colours = [&](const TBitmapLabel& label) {
      std::set<TPixel> seen;
      const TRect r = label.BoundsRect();
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) seen.insert(Frame().Pixel(x, y));
      return seen;
    };
    EXPECT_EQ(colours(*Form().BitmapLabel2), (std::set<TPixel>{Black, Above})) << "the day";
    EXPECT_EQ(colours(*Form().BitmapLabel1), (std::set<TPixel>{Black, Above, DayOnly}))
        << "the time";
    Form().Close();
  });
}

TEST_F(CharacterStory, TheSettingsCharacterShowsItsOwnFramesAndIcon) {
  PutNeko(SystemFolder);
  Store("Character", "neko");
  RunClock([&] {
    ExpectArtwork(Neko);
    EXPECT_GE(PoseOnScreen(false), 0);
    EXPECT_TRUE(IconIsNekos());
    EXPECT_TRUE(Form().Characters->Items(1)->Checked());
    EXPECT_FALSE(Form().Characters->Items(0)->Checked());
    EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
    ChooseFromWindowMenu({"ウィンドウ", "壁紙に貼り付ける"});
    EXPECT_GE(PoseOnScreen(true), 0) << "pinned, over the wallpaper";
    Form().Close();
  });
  EXPECT_EQ(Stored("Character"), "neko");
}

TEST_F(CharacterStory, TheUsersFolderWinsOverTheSystems) {
  PutNeko(UserFolder);
  PutCharacter(Files(), std::string(SystemFolder) + "/neko", "Other");
  Store("Character", "neko");
  RunClock([&] {
    ExpectArtwork(Neko);
    EXPECT_GE(PoseOnScreen(false), 0);
    Form().Close();
  });
}

// In every placement: the poses composed again, the labels' new strip,
// the window drawn anew, the tray icon; and back to the built-in one.
TEST_F(CharacterStory, ChoosingFromTheMenuSwitchesAtOnceAndIsKept) {
  PutNeko();
  for (const char* placement : {"常に手前に表示", "標準", "壁紙に貼り付ける"}) {
    SCOPED_TRACE(placement);
    // The key store belongs to the desktop and outlives each run; without this the next round
    // would start from the last one's placement and position.
    Desktop.KeyStore().Clear();
    ExpectArtwork(Art);
    RunClock([&] {
      const bool pinned = std::string(placement) == "壁紙に貼り付ける";
      ChooseFromWindowMenu({"ウィンドウ", placement});
      ChooseFromTrayMenu({"キャラクター", "ねこ"});
      ExpectArtwork(Neko);
      EXPECT_GE(PoseOnScreen(pinned), 0);
      EXPECT_TRUE(IconIsNekos());
      EXPECT_EQ(Stored("Character"), "neko") << "kept as it is chosen";
      // The store was emptied before the run and the form is still open, so X can only be here
      // because it was written during the run, not at its end.
      EXPECT_EQ(Stored("X"), "500") << "with the other values as they are";
      EXPECT_TRUE(Form().Characters->Items(1)->Checked());
      ChooseFromTrayMenu({"キャラクター", "モルヴェーン"});
      ExpectArtwork(Art);
      EXPECT_GE(PoseOnScreen(pinned), 0);
      EXPECT_TRUE(IconIsTheApplications());
      EXPECT_EQ(Stored("Character"), "");
      Form().Close();
    });
    // The run made an icon for the other character and then put it aside; it must be released,
    // with any others, by the time the process ends.
    EXPECT_EQ(Desktop.IconsAlive(), 0);
  }
}

TEST_F(CharacterStory, ATrayThatComesAgainGetsTheCharactersIcon) {
  PutNeko();
  Store("Character", "neko");
  RunClock([&] {
    Desktop.RestartTray();
    EXPECT_TRUE(IconIsNekos());
    Form().Close();
  });
}

// The built-in one instead, one box naming the folder, the file and what is
// wrong, and the setting kept for a mended folder; nothing else changes.
TEST_F(CharacterStory, ABrokenCharacterAtStartIsToldOnceAndTheSettingKept) {
  PutNeko();
  Files().PutFile(std::string(UserFolder) + "/neko/poses.bmp", SolidBmp(55, 299, 1));
  Files().Remove(std::string(UserFolder) + "/neko/digits.bmp");
  Store("X", "120");
  Store("Y", "80");
  Store("Visible", "1");
  Store("Character", "neko");
  RunClock([&] {
    EXPECT_GE(PoseOnScreen(false), 0) << "the built-in character";
    EXPECT_TRUE(IconIsTheApplications());
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    const TBoxRecord& box = Desktop.Dialogs().Boxes()[0];
    const std::string folder = std::string(UserFolder) + "/neko";
    EXPECT_EQ(box.Caption, DisplayName);
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONWARNING);
    // The missing digits are reported as digits.png although digits.bmp was removed: with neither
    // file there, the message names the PNG.
    EXPECT_EQ(box.Text, "キャラクター「" + folder +
                            "」を使えません。組み込みのキャラクターで続けます。\n\n" + folder +
                            "/poses.bmp: 大きさが 55 × 299 です。55 × 300 でなければなりません\n" +
                            folder + "/digits.png: ファイルがありません");
    EXPECT_TRUE(Form().Characters->Items(0)->Checked());
    EXPECT_FALSE(Form().Characters->Items(1)->Enabled());
    Form().Close();
  });
  EXPECT_EQ(Stored("Character"), "neko");
  EXPECT_EQ(Stored("X"), "120");
  PutNeko();
  Desktop.Dialogs().OnBox(nullptr);
  RunClock([&] {
    ExpectArtwork(Neko);
    EXPECT_GE(PoseOnScreen(false), 0) << "mended, it is used at the next start";
    // The list of boxes carries over from the first run, so a count of one means that none was
    // added.
    EXPECT_EQ(Desktop.Dialogs().Boxes().size(), 1u) << "no box this time";
    Form().Close();
  });
}

TEST_F(CharacterStory, AnIdNotFoundOrNotReadableIsTheBuiltInOneWithNoBox) {
  PutNeko();
  for (const bool text : {true, false}) {
    Desktop.KeyStore().Clear();
    // Text naming no folder, then a number where text belongs. The length is given with the bytes
    // because the string would otherwise end at its first zero.
    if (text)
      Store("Character", "gone");
    else
      Desktop.KeyStore().PutValue(SectionKey, "Character", REG_DWORD, std::string("\1\0\0\0", 4));
    ExpectArtwork(Art);
    RunClock([&] {
      EXPECT_GE(PoseOnScreen(false), 0);
      EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
      Form().Close();
    });
    const auto kept = Desktop.KeyStore().Value(SectionKey, "Character");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Type, text ? REG_SZ : REG_DWORD) << "left as it was";
    EXPECT_EQ(Stored("X"), "500");
  }
}

// Broken while the menu is open: the menu read it whole, the choice finds it
// broken.
TEST_F(CharacterStory, ACharacterBrokenSinceTheStartIsToldAndNotUsed) {
  PutNeko();
  RunClock([&] {
    Desktop.Dialogs().OnMenu([&](TOpenMenu& menu) {
      Files().PutFile(std::string(UserFolder) + "/neko/character.ini", "[Character]\n");
      menu.Choose({"キャラクター", "ねこ"});
    });
    Desktop.Tray().RightClick();
    Desktop.Dialogs().OnMenu(nullptr);
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_NE(Desktop.Dialogs().Boxes()[0].Text.find("character.ini: Name がないか、空です"),
              std::string::npos);
    EXPECT_GE(PoseOnScreen(false), 0) << "still the built-in one";
    EXPECT_TRUE(Form().Characters->Items(0)->Checked());
    EXPECT_FALSE(Stored("Character"));
    Form().Close();
  });
}

// The menu opened again and again reads only the folders changed since:
// the unchanged one's icon is not decoded again, the one copied in is
// listed, the one broken since greyed, the one chosen and gone since kept.
TEST_F(CharacterStory, EachOpeningOfTheMenuReadsOnlyWhatChangedSince) {
  PutNeko();
  RunClock([&] {
    ChooseFromTrayMenu({"キャラクター", "ねこ"});
    const int decodes = Png.Calls;
    const int reads = Files().Reads();
    Desktop.Tray().RightClick();
    Desktop.Tray().RightClick();
    EXPECT_EQ(Png.Calls, decodes) << "the icon decoded again";
    EXPECT_EQ(Files().Reads(), reads);
    PutCharacter(Files(), std::string(SystemFolder) + "/abc", "Abc");
    Desktop.Tray().RightClick();
    EXPECT_EQ(Captions(*Form().Characters),
              (std::vector<std::string>{"モルヴェーン", "Abc", "ねこ"}));
    EXPECT_EQ(Png.Calls, decodes);
    Files().Remove(std::string(SystemFolder) + "/abc/digits.bmp");
    Files().Remove(std::string(UserFolder) + "/neko");
    Desktop.Tray().RightClick();
    const TMenuItem& menu = *Form().Characters;
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"モルヴェーン", "Abc", "ねこ"}));
    EXPECT_FALSE(menu.Items(1)->Enabled()) << "broken since";
    EXPECT_TRUE(menu.Items(2)->Checked()) << "the one in force";
    Form().Close();
  });
}

TEST_F(CharacterStory, APngCharacterTakesItsTransparencyFromAlpha) {
  const std::string folder = std::string(UserFolder) + "/glass";
  Files().PutFile(folder + "/character.ini", CharacterIni("Glass"));
  // Alphas 127 and 128 stand on either side of the limit: the character's picture turns
  // see-through, the poses opaque. The folder has no icon.png, which does not keep it from being
  // used, and the digits may stay a BMP beside the PNGs.
  Files().PutFile(folder + "/character.png", FakePng(75, 150, RgbaOf(10, 200, 30, 127)));
  Files().PutFile(folder + "/poses.png", FakePng(55, 300, RgbaOf(200, 10, 30, 128)));
  Files().PutFile(folder + "/digits.bmp", Bytes(Art.DigitsFile()));
  Store("Character", "glass");
  // Pinned from the start, because see-through pixels show the wallpaper only in that placement.
  Store("Bottom", "1");
  Store("Normal", "0");
  RunClock([&] {
    const TBitmap& frame = Frame();
    // (2, 2) lies outside the cell pasted at (10, 45) to (65, 95), so it is the character's own
    // pixel, while (30, 60) lies inside it and between the two labels.
    EXPECT_EQ(frame.Pixel(2, 2), WallpaperPixel(Window().ClientToScreen(TPoint{2, 2})))
        << "less than half opaque: the wallpaper shows";
    EXPECT_EQ(frame.Pixel(30, 60), RGBPixel(200, 10, 30)) << "half opaque and more: the colour";
    Form().Close();
  });
}

// In Japanese Name[ja] where it is given, in English Name; the others by
// their names in the language in force, each item still choosing the
// character it names.
TEST_F(CharacterStory, TheSubmenuNamesAndOrdersTheCharactersInTheLanguage) {
  PutNeko();
  PutCharacter(Files(), std::string(SystemFolder) + "/zebra", "Zebra", "しまうま");
  PutCharacter(Files(), std::string(SystemFolder) + "/abc", "Aa");
  RunClock([&] {
    const TMenuItem& menu = *Form().Characters;
    EXPECT_EQ(menu.Caption(), "キャラクター");
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"モルヴェーン", "Aa", "しまうま", "ねこ"}));
    Form().SetLanguage(TLanguage::English);
    EXPECT_EQ(menu.Caption(), "Characters");
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Morvane", "Aa", "Neko", "Zebra"}));
    EXPECT_TRUE(menu.Items(0)->Checked());
    ChooseFromTrayMenu({"Characters", "Neko"});
    ExpectArtwork(Neko);
    EXPECT_GE(PoseOnScreen(false), 0);
    EXPECT_EQ(Stored("Character"), "neko");
    EXPECT_TRUE(menu.Items(2)->Checked());
    Form().SetLanguage(TLanguage::Japanese);
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"モルヴェーン", "Aa", "しまうま", "ねこ"}));
    EXPECT_TRUE(menu.Items(3)->Checked()) << "the tick moves with its character";
    EXPECT_FALSE(menu.Items(2)->Checked());
    ChooseFromTrayMenu({"キャラクター", "しまうま"});
    EXPECT_EQ(Stored("Character"), "zebra");
    Form().Close();
  });
}

// At the start, and when one broke since.
TEST_F(CharacterStory, ABrokenCharactersBoxSpeaksTheLanguage) {
  PutNeko();
  Files().Remove(std::string(UserFolder) + "/neko/digits.bmp");
  PutCharacter(Files(), std::string(SystemFolder) + "/zebra", "Zebra", "しまうま");
  Store("Character", "neko");
  Store("Language", "en");
  RunClock([&] {
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    const TBoxRecord& box = Desktop.Dialogs().Boxes()[0];
    const std::string folder = std::string(UserFolder) + "/neko";
    EXPECT_EQ(box.Caption, "Morvane");
    EXPECT_EQ(box.Text, "The character “" + folder +
                            "” cannot be used. The built-in character is used instead.\n\n" +
                            folder + "/digits.png: The file is missing");
    Desktop.Dialogs().OnMenu([&](TOpenMenu& menu) {
      Files().PutFile(std::string(SystemFolder) + "/zebra/character.ini", "[Character]\n");
      menu.Choose({"Characters", "Zebra"});
    });
    Desktop.Tray().RightClick();
    Desktop.Dialogs().OnMenu(nullptr);
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 2u);
    EXPECT_NE(Desktop.Dialogs().Boxes()[1].Text.find("character.ini: Name is missing or empty"),
              std::string::npos);
    EXPECT_EQ(Desktop.Dialogs().Boxes()[1].Caption, "Morvane");
    Form().Close();
  });
}

}  // namespace

// More characters than a menu of 20 holds are listed in groups of about
// one length, as few as keep each within 20 while there are not more than
// 20 groups; each group is named by its first and last. The built-in one
// stays first, outside them. The groups follow the folders as they come
// and go and the language as it changes, and each item still chooses the
// character it names.
class LongCharacterList : public CharacterStory {
 protected:
  static std::string Number(int i) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%03d", i);
    return digits;
  }
  void PutRobots(int from, int to) {
    for (int i = from; i <= to; ++i)
      PutCharacter(Files(), std::string(UserFolder) + "/c" + Number(i), "Robot " + Number(i),
                   "ロボット " + Number(i));
  }
  void RemoveRobots(int from, int to) {
    for (int i = from; i <= to; ++i) Files().Remove(std::string(UserFolder) + "/c" + Number(i));
  }

  // The lengths of the groups, none where the list is one menu; the
  // captions of every item in list order, groups left out; the groups'
  // captions; and those of the items ticked.
  struct TShape {
    std::vector<std::size_t> Groups;
    std::vector<std::string> Items;
    std::vector<std::string> GroupCaptions;
    std::vector<std::string> Checked;
  };
  TShape Shape() {
    TShape shape;
    const TMenuItem& menu = *Form().Characters;
    const auto take = [&](const TMenuItem& item) {
      shape.Items.push_back(item.Caption());
      if (item.Checked()) shape.Checked.push_back(item.Caption());
    };
    for (int i = 0; i < menu.Count(); ++i) {
      const TMenuItem& item = *menu.Items(i);
      if (item.Count() == 0) {
        take(item);
        continue;
      }
      shape.Groups.push_back(static_cast<std::size_t>(item.Count()));
      shape.GroupCaptions.push_back(item.Caption());
      for (int j = 0; j < item.Count(); ++j) take(*item.Items(j));
    }
    return shape;
  }
  // The built-in one, then the robots from and to the numbers given, in
  // Japanese or, with the word "Robot ", in English.
  static std::vector<std::string> Listed(int from, int to, const std::string& word = "ロボット ") {
    std::vector<std::string> captions = {word == "ロボット " ? "モルヴェーン" : "Morvane"};
    for (int i = from; i <= to; ++i) captions.push_back(word + Number(i));
    return captions;
  }
  void OpenMenu() { Desktop.Tray().RightClick(); }
};

TEST_F(LongCharacterList, GroupsOfAboutOneLengthNamedByTheirFirstAndLast) {
  PutRobots(1, 20);
  RunClock([&] {
    const struct {
      int robots;
      std::vector<std::size_t> groups;
    } cases[] = {
        {20, {}},
        {21, {11, 10}},
        {40, {20, 20}},
        {41, {14, 14, 13}},
        {300, std::vector<std::size_t>(15, 20)},
        {401, [] {
           std::vector<std::size_t> lengths(20, 20);
           lengths[0] = 21;
           return lengths;
         }()},
    };
    int robots = 20;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.robots);
      PutRobots(robots + 1, c.robots);
      robots = c.robots;
      OpenMenu();
      const TShape shape = Shape();
      EXPECT_EQ(shape.Groups, c.groups);
      EXPECT_EQ(shape.Items, Listed(1, c.robots)) << "every one, in order";
      EXPECT_EQ(shape.Checked, std::vector<std::string>{"モルヴェーン"});
      if (c.groups.empty()) continue;
      EXPECT_EQ(shape.GroupCaptions.front(),
                "ロボット 001 ～ ロボット " + Number(static_cast<int>(c.groups.front())));
      EXPECT_EQ(shape.GroupCaptions.back(),
                "ロボット " + Number(c.robots - static_cast<int>(c.groups.back()) + 1) +
                    " ～ ロボット " + Number(c.robots));
    }
    Form().Close();
  });
}

TEST_F(LongCharacterList, TheOneInForceIsChosenTickedAndKeptInItsGroup) {
  PutRobots(1, 300);
  RunClock([&] {
    ChooseFromTrayMenu({"キャラクター", "ロボット 281 ～ ロボット 300", "ロボット 300"});
    EXPECT_EQ(Stored("Character"), "c300");
    EXPECT_EQ(Shape().Checked, std::vector<std::string>{"ロボット 300"});
    const TMenuItem& last = *Form().Characters->Items(15);
    EXPECT_TRUE(last.Items(last.Count() - 1)->Checked()) << "the tick in the last group";

    // Its folder gone with most others, it stays listed, and ticked, in
    // groups still: 21 besides the built-in one.
    RemoveRobots(21, 300);
    OpenMenu();
    TShape shape = Shape();
    EXPECT_EQ(shape.Groups, (std::vector<std::size_t>{11, 10}));
    std::vector<std::string> listed = Listed(1, 20);
    listed.push_back("ロボット 300");
    EXPECT_EQ(shape.Items, listed);
    EXPECT_EQ(shape.Checked, std::vector<std::string>{"ロボット 300"});

    // In English, named and ordered anew.
    Form().SetLanguage(TLanguage::English);
    shape = Shape();
    EXPECT_EQ(shape.GroupCaptions,
              (std::vector<std::string>{"Robot 001 – Robot 011", "Robot 012 – Robot 300"}));
    listed = Listed(1, 20, "Robot ");
    listed.push_back("Robot 300");
    EXPECT_EQ(shape.Items, listed);
    ChooseFromTrayMenu({"Characters", "Robot 001 – Robot 011", "Robot 005"});
    EXPECT_EQ(Stored("Character"), "c005");

    // Fewer again, the list is one menu, the one in force ticked in it.
    RemoveRobots(6, 20);
    OpenMenu();
    shape = Shape();
    EXPECT_TRUE(shape.Groups.empty());
    EXPECT_EQ(shape.Items, Listed(1, 5, "Robot "));
    EXPECT_EQ(shape.Checked, std::vector<std::string>{"Robot 005"});
    ChooseFromTrayMenu({"Characters", "Morvane"});
    EXPECT_EQ(Stored("Character"), "");
    Form().Close();
  });
}

// Where the tray opens submenus inside their menus, a group would get only
// the room its parent leaves: the list stays one, which the tray scrolls.
// Another tray, such as one that comes after it, has groups at its next
// opening.
TEST_F(LongCharacterList, WhereSubmenusOpenInlineTheListIsOne) {
  Desktop.SetSubmenusInline(true);
  PutRobots(1, 30);
  RunClock([&] {
    OpenMenu();
    TShape shape = Shape();
    EXPECT_TRUE(shape.Groups.empty());
    EXPECT_EQ(shape.Items, Listed(1, 30));
    ChooseFromTrayMenu({"キャラクター", "ロボット 030"});
    EXPECT_EQ(Stored("Character"), "c030");
    Desktop.SetSubmenusInline(false);
    OpenMenu();
    shape = Shape();
    EXPECT_EQ(shape.Groups, (std::vector<std::size_t>{15, 15}));
    EXPECT_EQ(shape.Items, Listed(1, 30));
    EXPECT_EQ(shape.Checked, std::vector<std::string>{"ロボット 030"});
    Form().Close();
  });
}
