// The clock in Japanese or English: a change of language reaches every text
// at once, and is kept; the boxes opened later speak it too.
#include "behaviour/ClockFixture.h"
#include "ui/Version.h"

namespace {

using TCaptions = std::vector<std::string>;

const TCaptions JapaneseMenu = {"非表示",
                                "ウィンドウ",
                                "ウィンドウ/常に手前に表示",
                                "ウィンドウ/標準",
                                "ウィンドウ/壁紙に貼り付ける",
                                "設定",
                                "設定/ログイン時に起動",
                                "設定/大きさ",
                                "設定/大きさ/自動",
                                "設定/大きさ/1 倍",
                                "設定/大きさ/2 倍",
                                "設定/大きさ/3 倍",
                                "設定/キャラクターのフォルダーを開く",
                                "設定/言語 / Language",
                                "設定/言語 / Language/日本語",
                                "設定/言語 / Language/English",
                                "バージョン情報",
                                "終了"};
const TCaptions EnglishMenu = {"Hide",
                               "Window",
                               "Window/Always on Top",
                               "Window/Normal",
                               "Window/Pinned to the Wallpaper",
                               "Settings",
                               "Settings/Start at Log-in",
                               "Settings/Size",
                               "Settings/Size/Automatic",
                               "Settings/Size/1×",
                               "Settings/Size/2×",
                               "Settings/Size/3×",
                               "Settings/Open the Characters Folder",
                               "Settings/言語 / Language",
                               "Settings/言語 / Language/日本語",
                               "Settings/言語 / Language/English",
                               "About Morvane",
                               "Quit"};

class LanguageStory : public ClockTest {
 protected:
  // Every caption of the menu, as a path from its root.
  TCaptions MenuCaptions() const {
    TCaptions captions;
    AddCaptions(*Form().PopupMenu1->Items(), "", captions);
    return captions;
  }

  // The window's caption, the application's title (the boxes' caption)
  // and the tray icon's tip: the clock's name in each.
  void ExpectNamed(const std::string& name) const {
    EXPECT_EQ(Window().Text(), name);
    EXPECT_EQ(Application->Title(), name);
    ASSERT_TRUE(Desktop.Tray().Icon());
    EXPECT_EQ(Desktop.Tray().Icon()->Tip, name);
  }

  const TBoxRecord& LastBox() const { return Desktop.Dialogs().Boxes().back(); }

 private:
  static void AddCaptions(const TMenuItem& parent, const std::string& path, TCaptions& captions) {
    for (int i = 0; i < parent.Count(); ++i) {
      const std::string caption = path + parent.Items(i)->Caption();
      captions.push_back(caption);
      AddCaptions(*parent.Items(i), caption + "/", captions);
    }
  }
};

TEST_F(LanguageStory, AChangeReachesEveryTextAtOnceAndIsKept) {
  RunClock([&] {
    EXPECT_EQ(MenuCaptions(), JapaneseMenu);
    ExpectNamed(DisplayName);
    const int modifies = Desktop.Tray().Modifies();

    Form().SetLanguage(TLanguage::English);
    EXPECT_EQ(MenuCaptions(), EnglishMenu);
    ExpectNamed("Morvane");
    EXPECT_EQ(Desktop.Tray().Modifies(), modifies + 1) << "the tip, told once";
    EXPECT_EQ(Stored("Language"), "en") << "kept at once";
    ChooseFromTrayMenu({"About Morvane"});
    EXPECT_EQ(LastBox().Caption, "About Morvane");
    EXPECT_EQ(LastBox().Text, "Morvane version " MORVANE_VERSION "\n\nCopyright (C) Tessaline");

    Form().SetLanguage(TLanguage::Japanese);
    EXPECT_EQ(MenuCaptions(), JapaneseMenu);
    ExpectNamed(DisplayName);
    EXPECT_EQ(Stored("Language"), "ja");
    ChooseFromTrayMenu({"バージョン情報"});
    EXPECT_EQ(LastBox().Caption, "モルヴェーン バージョン情報");
    Form().Close();
  });
  EXPECT_EQ(Stored("Language"), "ja");
}

// The Show item says what choosing it will do, in English as in Japanese,
// however the window came to be shown or hidden, and whichever it was when
// the language changed.
TEST_F(LanguageStory, TheShowItemFollowsTheWindowInEnglish) {
  RunClock([&] {
    Desktop.Tray().LeftClick();
    Form().SetLanguage(TLanguage::English);
    EXPECT_EQ(Form().Show->Caption(), "Show");
    const struct {
      std::function<void()> Act;
      bool Shown;
    } steps[] = {
        {[&] { ChooseFromTrayMenu({"Show"}); }, true},
        {[&] { ChooseFromWindowMenu({"Hide"}); }, false},
        {[&] { Desktop.Tray().LeftClick(); }, true},
        {[&] { Desktop.Tray().LeftClick(); }, false},
    };
    for (const auto& step : steps) {
      step.Act();
      EXPECT_EQ(Window().Showing(), step.Shown);
      EXPECT_EQ(Form().Show->Caption(), step.Shown ? "Hide" : "Show");
    }
    Form().SetLanguage(TLanguage::Japanese);
    EXPECT_EQ(Form().Show->Caption(), "表示");
    Form().Close();
  });
}

// The language stored speaks from the start, in the second start's box too.
TEST_F(LanguageStory, TheStoredLanguageSpeaksFromTheStart) {
  Desktop.KeyStore().PutText(SectionKey, "Language", "en");
  RunClock([&] {
    EXPECT_EQ(MenuCaptions(), EnglishMenu);
    ExpectNamed("Morvane");
    std::vector<std::string> taskbarWhileOpen;
    Desktop.Dialogs().OnBox(
        [&](const TBoxRecord&) { taskbarWhileOpen = Desktop.Windows().TaskbarEntries(); });
    {
      TClockProcess second(Desktop);
      second.Main();
    }
    Desktop.Dialogs().OnBox(nullptr);
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_EQ(LastBox().Text, "Morvane is already running");
    EXPECT_EQ(LastBox().Caption, "Morvane");
    EXPECT_EQ(taskbarWhileOpen, std::vector<std::string>{"Morvane"});
    Form().Close();
  });
  EXPECT_EQ(Stored("Language"), "en");
}

// Nothing chosen, nothing written: a value this clock cannot read stays for
// whatever wrote it, and the clock speaks Japanese.
TEST_F(LanguageStory, UnlessOneIsChosenTheClockIsJapaneseAndWritesNone) {
  for (const char* stored : {"", "fr"}) {
    Desktop.KeyStore().Clear();
    if (*stored) Desktop.KeyStore().PutText(SectionKey, "Language", stored);
    RunClock([&] {
      EXPECT_EQ(MenuCaptions(), JapaneseMenu);
      ExpectNamed(DisplayName);
      Desktop.Tray().LeftClick();
      Form().Close();
    });
    EXPECT_EQ(Stored("Visible"), "0") << stored;
    EXPECT_EQ(Stored("Language"), *stored ? std::optional<std::string>(stored) : std::nullopt);
  }
}

// The class library's own boxes: a load error at the start and a save error
// later, each in the language in force.
TEST_F(LanguageStory, TheSettingsErrorsSpeakTheLanguage) {
  Desktop.KeyStore().PutText(SectionKey, "Language", "en");
  Desktop.KeyStore().PutValue(SectionKey, "X", REG_DWORD, std::string("\x10\0\0\0", 4));
  RunClock([&] {
    ASSERT_EQ(Desktop.Dialogs().Boxes().size(), 1u);
    EXPECT_EQ(LastBox().Text, "'X' has an invalid data type.");
    EXPECT_EQ(LastBox().Caption, "Morvane");
    EXPECT_EQ(MenuCaptions(), EnglishMenu) << "spoken before the load stopped";
    Desktop.KeyStore().PutText(SectionKey, "X", "10");
    Desktop.KeyStore().FailAt(TStoreStep::Set, "Visible");
    ChooseFromTrayMenu({"Quit"});
    EXPECT_EQ(LastBox().Text, "'Visible' could not be written.");
    Form().SetLanguage(TLanguage::Japanese);
    ChooseFromTrayMenu({"終了"});
    EXPECT_EQ(LastBox().Text, "'Visible' の設定に失敗しました.");
    EXPECT_EQ(LastBox().Caption, DisplayName);
    Desktop.KeyStore().ClearFailures();
    Form().Close();
  });
  EXPECT_EQ(Stored("Language"), "ja");
}

}  // namespace
