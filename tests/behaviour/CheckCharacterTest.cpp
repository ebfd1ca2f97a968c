// The check of a character's folder, as its author runs it: every problem,
// or that it is fine, and the exit code to go with it.
#include <gtest/gtest.h>

#include "app/CheckCharacter.h"
#include "support/CharacterFolder.h"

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

}  // namespace
