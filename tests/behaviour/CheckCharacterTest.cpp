// The check of a character's folder, as its author runs it: every problem,
// or that it is fine, and the exit code to go with it.
#include <gtest/gtest.h>

#include "app/CheckCharacter.h"
#include "core/Settings.h"
#include "platform/headless/MemoryKeyStore.h"
#include "support/CharacterFolder.h"
#include "ui/Texts.h"

namespace {

struct TInk {
  int Cell, Row;
};

// The digit strip of /c/neko: black but for a dot in each cell and row given.
void PutDigits(TMemoryFolders& files, const std::vector<TInk>& ink) {
  TBitmap digits(132, 30);
  digits.Canvas().Brush().Color = clBlack;
  digits.Canvas().FillRect(digits.BoundsRect());
  for (const TInk& dot : ink) digits.ScanLine(dot.Row)[12 * dot.Cell + 5] = RGBPixel(9, 9, 9);
  files.PutFile("/c/neko/digits.bmp", Bytes(EncodeBmp(digits, 24)));
}

TEST(CheckCharacter, AFineFolderIsSaidToBeFineByItsName) {
  TMemoryFolders files;
  TFakePngDecoder png;
  PutCharacter(files, "/c/neko", "Neko", "ねこ");
  PutDigits(files, {{0, 3}, {10, 20}});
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

// Ink that the day or the time leaves out is told, cell by cell, and is no
// problem: the clock draws the rest of the strip.
TEST(CheckCharacter, InkInTheRowsALabelLeavesOutIsToldAndStillFine) {
  const std::string day =
      "/c/neko/digits.bmp: 注意: 日付には各セルの 25～29 行目 (一番上を 0 "
      "行目とする) が表示されません。そこに描かれている文字: ";
  const std::string time =
      "/c/neko/digits.bmp: 注意: 時刻には各セルの 26～29 行目 (一番上を 0 "
      "行目とする) が表示されません。そこに描かれている文字: ";
  const struct {
    const char* What;
    std::vector<TInk> Ink;
    std::string Notes;
  } cases[] = {
      {"down to the last row the day shows", {{3, 24}, {10, 24}}, ""},
      {"the first row the day leaves out", {{3, 25}}, day + "3\n"},
      {"the colon, which the day never shows", {{10, 27}}, time + ":\n"},
      {"the last row, in two cells", {{7, 29}, {0, 26}}, day + "0 7\n" + time + "0 7\n"},
  };
  for (const auto& c : cases) {
    TMemoryFolders files;
    TFakePngDecoder png;
    PutCharacter(files, "/c/neko", "Neko");
    PutDigits(files, c.Ink);
    const TCharacterCheck check = CheckCharacter(files, png.Decoder(), "/c/neko");
    EXPECT_EQ(check.Report, c.Notes + "キャラクター「/c/neko」に問題はありません: Neko\n")
        << c.What;
    EXPECT_EQ(check.ExitCode(), 0) << c.What;
  }

  // A PNG strip is named as such; a strip of one colour has ink everywhere.
  TMemoryFolders files;
  TFakePngDecoder png;
  PutCharacter(files, "/c/neko", "Neko");
  files.PutFile("/c/neko/digits.png", FakePng(132, 30, 0xFF808080));
  const std::string report = CheckCharacter(files, png.Decoder(), "/c/neko").Report;
  EXPECT_NE(report.find("/c/neko/digits.png: 注意: 日付には"), std::string::npos) << report;
  EXPECT_NE(report.find("そこに描かれている文字: 0 1 2 3 4 5 6 7 8 9\n"), std::string::npos);
  EXPECT_NE(report.find("そこに描かれている文字: 0 1 2 3 4 5 6 7 8 9 :\n"), std::string::npos);
}

// The clock would never find it under that name, however fine its files.
TEST(CheckCharacter, AFolderNameThatIsNoIdIsAProblem) {
  for (const std::string folder : {"/c/.neko", "C:\\c\\.neko\\"}) {
    TMemoryFolders files;
    TFakePngDecoder png;
    PutCharacter(files, folder);
    const TCharacterCheck check = CheckCharacter(files, png.Decoder(), folder);
    EXPECT_EQ(check.Report, "フォルダーの名前「.neko」はキャラクターの ID になりません\n")
        << folder;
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
  PutDigits(files, {{1, 25}});
  EXPECT_EQ(CheckCharacter(files, png.Decoder(), "/c/neko").Report,
            "/c/neko/digits.bmp: Note: the day leaves out rows 25 to 29 of each cell (the top row "
            "is row 0). Glyphs with ink there: 1\n"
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
