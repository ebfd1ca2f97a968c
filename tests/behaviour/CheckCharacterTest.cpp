// The check of a character's folder, as its author runs it: every problem,
// or that it is fine, and the exit code to go with it.
#include <gtest/gtest.h>

#include "app/CheckCharacter.h"
#include "core/Settings.h"
#include "platform/headless/MemoryKeyStore.h"
#include "support/CharacterFolder.h"
#include "ui/Texts.h"

namespace {

TEST(CheckCharacter, AFineFolderIsSaidToBeFineByItsName) {
  TMemoryFolders files;
  TFakePngDecoder png;
  PutCharacter(files, "/c/neko", "Neko", "ねこ");
  const TCharacterCheck check = CheckCharacter(files, png.Decoder(), "/c/neko");
  EXPECT_EQ(check.Report, "キャラクター「/c/neko」に問題はありません: ねこ\n");
  EXPECT_EQ(check.ExitCode(), 0);
}

TEST(CheckCharacter, EveryProblemIsALineOfItsOwn) {
  TMemoryFolders files;
  TFakePngDecoder png;
  PutCharacter(files, "/c/neko");
  files.Remove("/c/neko/character.bmp");
  files.PutFile("/c/neko/icon.png", FakePng(20, 21, 0xFF000001));
  const TCharacterCheck check = CheckCharacter(files, png.Decoder(), "/c/neko");
  EXPECT_EQ(check.Report,
            "/c/neko/character.png: ファイルがありません\n"
            "/c/neko/icon.png: 大きさが 20 × 21 です。16 × 16 から 256 × 256 の正方形でなければなり"
            "ません\n");
  EXPECT_EQ(check.ExitCode(), 1);
}

// The clock would never find it under that name, however fine its files.
TEST(CheckCharacter, AFolderNameThatIsNoIdIsAProblem) {
  for (const std::string folder : {"/c/.neko", "C:\\c\\.neko\\"}) {
    TMemoryFolders files;
    TFakePngDecoder png;
    PutCharacter(files, folder);
    const TCharacterCheck check = CheckCharacter(files, png.Decoder(), folder);
    EXPECT_EQ(check.Report, "フォルダーの名前「.neko」はキャラクターの ID になりません\n") << folder;
    EXPECT_EQ(check.ExitCode(), 1);
  }
}

// The language of the settings, read from their store as the program does
// before it checks: the name is Name in English.
TEST(CheckCharacter, SpeaksTheLanguageOfTheSettings) {
  struct TJapaneseAfter {
    ~TJapaneseAfter() { SetTextLanguage(TLanguage::Japanese); }
  } japaneseAfter;
  TMemoryKeyStore settings;
  settings.PutText("Software\\Tessaline\\Morvane", "Language", "en");
  SetTextLanguage(LoadLanguage(settings));
  TMemoryFolders files;
  TFakePngDecoder png;
  PutCharacter(files, "/c/neko", "Neko", "ねこ");
  EXPECT_EQ(CheckCharacter(files, png.Decoder(), "/c/neko").Report,
            "The character “/c/neko” has no problems: Neko\n");
  PutCharacter(files, "/c/.neko");
  files.Remove("/c/.neko/poses.bmp");
  const TCharacterCheck check = CheckCharacter(files, png.Decoder(), "/c/.neko");
  EXPECT_EQ(check.Report,
            "The folder name “.neko” cannot be used as a character ID\n"
            "/c/.neko/poses.png: The file is missing\n");
  EXPECT_EQ(check.ExitCode(), 1);
}

}  // namespace
