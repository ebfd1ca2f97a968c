#include <gtest/gtest.h>

#include <functional>

#include "support/CharacterFolder.h"

namespace {

using F = TCharacterFault;

// Builds an expected problem without sizes. Size and Expected keep their defaults, and the
// comparison covers them too.
TCharacterProblem P(F fault, std::string file, std::string detail = {}) {
  TCharacterProblem problem;
  problem.Fault = fault;
  problem.File = std::move(file);
  problem.Detail = std::move(detail);
  return problem;
}

// For problems that report a measured size. Expected is left at its default for icons, which may
// have a range of sizes and so no single right one.
TCharacterProblem Sized(F fault, std::string file, TPoint size, TPoint expected = {}) {
  TCharacterProblem problem = P(fault, std::move(file));
  problem.Size = size;
  problem.Expected = expected;
  return problem;
}

// Repeats whole strings, not bytes: 100 times あ is 300 bytes in UTF-8 but 100 characters, which is
// how the tests below show that the length limit counts characters.
std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(CharacterIni, ReadsTheSectionAsPeopleWriteIt) {
  struct Case {
    const char* What;
    std::string Text;
    TCharacterInfo Want;
  };
  // Blanks around the section, the keys and the values are dropped, while those inside a value
  // stay, as in "Neko Robo". Only the first = of a line separates, so "a=b;c" is a whole value and
  // its ; starts no comment.
  const Case cases[] = {
      {"plain", "[Character]\nName=Neko\n", {"Neko", "", ""}},
      {"byte-order mark, CRLF, blanks and comments",
       "\xEF\xBB\xBF; drawn at night\r\n[ Character ]\r\n  Name = Neko Robo \r\n# x\r\n"
       "Name[ja]=ねこロボ\r\nAuthor=\tA. Artist\r\n",
       {"Neko Robo", "ねこロボ", "A. Artist"}},
      {"byte-order mark before the section, as Notepad saves it",
       "\xEF\xBB\xBF[Character]\r\nName=Neko\r\n",
       {"Neko", "", ""}},
      {"names of section and keys in any case",
       "[character]\nNAME=a\nname[JA]=b\n",
       {"a", "b", ""}},
      {"the last of two wins", "[Character]\nName=a\nName=b\n", {"b", "", ""}},
      {"other sections are not read",
       "[Other]\nName=x\n[Character]\nName=y\n[Other]\nAuthor=z\n",
       {"y", "", ""}},
      {"no line end at the end", "[Character]\nName=n", {"n", "", ""}},
      {"a value may hold = and ;", "[Character]\nName=a=b;c\n", {"a=b;c", "", ""}},
      {"a hundred characters",
       "[Character]\nName=" + Repeat("あ", 100) + "\n",
       {Repeat("あ", 100), "", ""}},
  };
  for (const Case& c : cases) {
    const TIniRead read = ReadCharacterIni(c.Text);
    EXPECT_TRUE(read.Problems.empty()) << c.What;
    EXPECT_EQ(read.Info.Name, c.Want.Name) << c.What;
    EXPECT_EQ(read.Info.NameJa, c.Want.NameJa) << c.What;
    EXPECT_EQ(read.Info.Author, c.Want.Author) << c.What;
  }
}

TEST(CharacterIni, TellsWhatIsWrong) {
  struct Case {
    const char* What;
    std::string Text;
    std::vector<TCharacterProblem> Want;
  };
  // The bytes that are not text each break UTF-8 in another way: C0 AF is a two-byte form of "/",
  // ED A0 80 would be U+D800, and E3 81 lacks its third byte. The length 20 given for the zero
  // byte case keeps that byte and the b after it in the string; without a length the text would
  // end at the zero. A name of blanks only is trimmed to nothing and counts as no name.
  const Case cases[] = {
      {"empty", "", {P(F::NoSection, "character.ini")}},
      {"no section", "Name=a\n", {P(F::NoSection, "character.ini")}},
      {"a header that does not close", "[Character\nName=a\n", {P(F::NoSection, "character.ini")}},
      {"no name", "[Character]\nAuthor=a\n", {P(F::NoName, "character.ini")}},
      {"an empty name", "[Character]\nName=  \n", {P(F::NoName, "character.ini")}},
      {"not UTF-8", "[Character]\nName=\xff\n", {P(F::NotText, "character.ini")}},
      {"an overlong form", "[Character]\nName=\xC0\xAF\n", {P(F::NotText, "character.ini")}},
      {"a surrogate", "[Character]\nName=\xED\xA0\x80\n", {P(F::NotText, "character.ini")}},
      {"cut in a sequence", "[Character]\nName=\xE3\x81", {P(F::NotText, "character.ini")}},
      {"a zero byte",
       std::string("[Character]\nName=a\0b\n", 20),
       {P(F::NotText, "character.ini")}},
      {"a control character", "[Character]\nName=a\x1b[31m\n", {P(F::NotText, "character.ini")}},
      {"a name too long",
       "[Character]\nName=" + Repeat("あ", 101) + "\n",
       {P(F::TooLong, "character.ini", "Name")}},
      {"a Japanese name too long",
       "[Character]\nName=a\nName[ja]=" + Repeat("x", 101) + "\n",
       {P(F::TooLong, "character.ini", "Name[ja]")}},
      {"an author too long",
       "[Character]\nName=a\nAuthor=" + Repeat("x", 101) + "\n",
       {P(F::TooLong, "character.ini", "Author")}},
  };
  // The whole list is compared, so one fault must give exactly one problem: text that is not
  // UTF-8, for example, is not also reported as lacking a name.
  for (const Case& c : cases) EXPECT_EQ(ReadCharacterIni(c.Text).Problems, c.Want) << c.What;
}

// A complete character in memory that each test may damage before loading it. The members are
// public because the cases below reach them through a CharacterFolder reference, which protected
// access would not allow from a derived test.
class CharacterFolder : public testing::Test {
 public:
  const std::string Folder = "/chars/neko";
  TMemoryFolders Files;
  TFakePngDecoder Png;

  void SetUp() override { PutCharacter(Files, Folder, "Neko", "ねこ"); }

  // Loads from the files as they are at the time of the call, so a test changes them first and
  // then calls this or Problems.
  TCharacterLoad Load() { return LoadCharacter(Files, Png.Decoder(), Folder); }
  std::vector<TCharacterProblem> Problems() { return Load().Problems; }
  void Put(const std::string& file, std::string_view bytes) {
    Files.PutFile(Folder + "/" + file, bytes);
  }
  void Remove(const std::string& file) { Files.Remove(Folder + "/" + file); }
};

TEST_F(CharacterFolder, LoadsEveryPictureWithItsPixels) {
  const TCharacterLoad load = Load();
  // The assertion must stop the test here, as the next line dereferences the character.
  ASSERT_TRUE(load.Character) << load.Problems.size();
  const TCharacter& c = *load.Character;
  EXPECT_EQ(ShownName(c.Info, TLanguage::Japanese), "ねこ");
  EXPECT_EQ(ShownName(c.Info, TLanguage::English), "Neko");
  EXPECT_EQ(c.Info.Author, "Tests");
  const struct {
    const TBitmap* Picture;
    TPoint Size;
    TPixel Colour;
  } pictures[] = {{c.Picture.get(), {75, 150}, TestCharacterColour},
                  {c.Poses.get(), {55, 300}, TestPosesColour},
                  {c.Digits.get(), {132, 30}, TestDigitsColour}};
  for (const auto& p : pictures) {
    ASSERT_TRUE(p.Picture);
    EXPECT_EQ(TPoint(p.Picture->Width(), p.Picture->Height()), p.Size);
    // The first pixel is the empty background and the last one the picture's colour, so a picture
    // that is upside down, cut short or mixed up with another is noticed.
    EXPECT_EQ(p.Picture->Pixel(0, 0), 0u);
    EXPECT_EQ(p.Picture->Pixel(p.Size.X - 1, p.Size.Y - 1), p.Colour);
  }
  EXPECT_FALSE(c.Icon) << "no icon: the built-in one stays";
  EXPECT_EQ(c.DigitsFile, "digits.bmp");
  EXPECT_EQ(Png.Calls, 0) << "no PNG file, no decoding";
}

TEST_F(CharacterFolder, APngFileGoesBeforeTheBmpFileOfItsName) {
  // The BMP files from SetUp are still there, so the colours and the file name below can only come
  // from the PNG files. character.bmp has no PNG file beside it and is still used.
  Put("poses.png", FakePng(55, 300, 0xFF102030));
  Put("digits.png", FakePng(132, 30, 0xFF102030));
  Put("icon.png", FakePng(32, 32, 0xFF405060));
  const TCharacterLoad load = Load();
  ASSERT_TRUE(load.Character);
  EXPECT_EQ(load.Character->Poses->Pixel(0, 0), RGBPixel(0x10, 0x20, 0x30));
  EXPECT_EQ(load.Character->DigitsFile, "digits.png");
  ASSERT_TRUE(load.Character->Icon);
  EXPECT_EQ(load.Character->Icon->Width(), 32);
  // The limit handed to the decoder is 300, the height of the poses, and it holds for the small
  // icon too.
  EXPECT_EQ(Png.LastMaxSide, 300) << "nothing larger than the largest picture is decoded";
}

TEST_F(CharacterFolder, ABrokenPngFileIsAProblemEvenWithABmpFileBesideIt) {
  Put("character.png", "not a picture");
  // The valid character.bmp is not used instead: a PNG file that is present decides, even when it
  // cannot be decoded. The text after "invalid PNG: " is the decoder's own.
  EXPECT_EQ(Problems(),
            (std::vector{P(F::NotAPicture, "character.png", "invalid PNG: not a stand-in")}));
}

TEST_F(CharacterFolder, TellsEveryProblemOfEveryFile) {
  struct Case {
    const char* What;
    std::function<void(CharacterFolder&)> Break;
    std::vector<TCharacterProblem> Want;
  };
  // One byte over the limit, the smallest file that must be refused for its length.
  std::string tooLarge(CharacterFileLimit + 1, 'x');
  // A picture missing in both forms is reported under its PNG name. A folder named poses.png is
  // unreadable rather than missing, and the good poses.bmp beside it does not help. The icon sizes
  // 15 and 257 are refused as too small and too large.
  const Case cases[] = {
      {"no character.ini",
       [](auto& t) { t.Remove("character.ini"); },
       {P(F::Missing, "character.ini")}},
      {"no poses of either kind",
       [](auto& t) { t.Remove("poses.bmp"); },
       {P(F::Missing, "poses.png")}},
      {"a digit strip of another size",
       [](auto& t) { t.Put("digits.bmp", SolidBmp(120, 30, 1)); },
       {Sized(F::WrongSize, "digits.bmp", {120, 30}, {132, 30})}},
      {"a PNG picture of another size",
       [](auto& t) { t.Put("character.png", FakePng(76, 150, 0xFFFFFFFF)); },
       {Sized(F::WrongSize, "character.png", {76, 150}, {75, 150})}},
      {"a picture too large to decode is measured only",
       [](auto& t) { t.Put("poses.png", FakePng(30000, 30000, 0xFFFFFFFF)); },
       {Sized(F::WrongSize, "poses.png", {30000, 30000}, {55, 300})}},
      {"a BMP file too large to decode is measured only",
       [](auto& t) {
         std::string bmp = SolidBmp(55, 300, 1);
         // The width is stored lowest byte first from byte 18, so these make 0x0F4240; byte 21 is
         // already 0. The pixel data still fits 55 columns, so a decoder that went on to it would
         // report a truncated file instead of the wrong size.
         bmp[18] = 0x40, bmp[19] = 0x42, bmp[20] = 0x0F;  // 1 000 000 wide
         t.Put("poses.bmp", bmp);
       },
       {Sized(F::WrongSize, "poses.bmp", {1000000, 300}, {55, 300})}},
      {"a broken BMP file",
       [](auto& t) { t.Put("digits.bmp", SolidBmp(132, 30, 1).substr(0, 200)); },
       {P(F::NotAPicture, "digits.bmp", "invalid BMP: the file is truncated")}},
      {"a file over 4 MiB",
       [&](auto& t) { t.Put("character.bmp", tooLarge); },
       {P(F::TooLarge, "character.bmp")}},
      {"a file that cannot be read",
       [](auto& t) { t.Files.PutUnreadable(t.Folder + "/character.ini"); },
       {P(F::Unreadable, "character.ini")}},
      {"a folder in a file's place",
       [](auto& t) { t.Files.PutFolder(t.Folder + "/poses.png"); },
       {P(F::Unreadable, "poses.png")}},
      {"an icon not square",
       [](auto& t) { t.Put("icon.png", FakePng(32, 16, 0xFF000001)); },
       {Sized(F::IconSize, "icon.png", {32, 16})}},
      {"an icon too small",
       [](auto& t) { t.Put("icon.bmp", SolidBmp(15, 15, 1)); },
       {Sized(F::IconSize, "icon.bmp", {15, 15})}},
      {"an icon too large",
       [](auto& t) { t.Put("icon.png", FakePng(257, 257, 0xFF000001)); },
       {Sized(F::IconSize, "icon.png", {257, 257})}},
      {"everything at once",
       [](auto& t) {
         // The problems come in a fixed order, character.ini first, then character, poses, digits
         // and icon, and one broken file does not stop the others from being checked. The digits
         // are left whole and add nothing.
         t.Put("character.ini", "[Character]\n");
         t.Remove("character.bmp");
         t.Put("poses.bmp", "BM");
         t.Put("icon.png", "?");
       },
       {P(F::NoName, "character.ini"), P(F::Missing, "character.png"),
        P(F::NotAPicture, "poses.bmp", "invalid BMP: not a BMP file"),
        P(F::NotAPicture, "icon.png", "invalid PNG: not a stand-in")}},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so the damage of the case before is cleared away first.
    Files.Clear();
    PutCharacter(Files, Folder);
    c.Break(*this);
    const TCharacterLoad load = Load();
    EXPECT_EQ(load.Problems, c.Want) << c.What;
    // One problem is enough for no character at all: there is no half-loaded one, even when only
    // the optional icon is wrong.
    EXPECT_FALSE(load.Character) << c.What;
  }
}

TEST_F(CharacterFolder, ANameIsToldEvenWhenAPictureIsBroken) {
  Remove("poses.bmp");
  // Info is filled in apart from Character, which lets the menu list a broken character under its
  // own name.
  EXPECT_EQ(Load().Info.Name, "Neko");
}

TEST(CharacterPixels, LessThanHalfOpaqueIsTransparentAndPureBlackToo) {
  // The border lies between alpha 127, which becomes 0, and 128, which keeps its colour in full
  // without blending. Opaque black becomes 0 as well, since 0 is the pixel value for transparent;
  // a blue of 1 is enough to stay visible.
  const struct {
    TRgba From;
    TPixel Want;
  } cases[] = {
      {RgbaOf(200, 100, 50, 255), RGBPixel(200, 100, 50)},
      {RgbaOf(200, 100, 50, 128), RGBPixel(200, 100, 50)},
      {RgbaOf(200, 100, 50, 127), 0},
      {RgbaOf(200, 100, 50, 0), 0},
      {RgbaOf(0, 0, 0, 255), 0},
      {RgbaOf(8, 8, 8, 255), RGBPixel(8, 8, 8)},
      {RgbaOf(0, 0, 1, 255), RGBPixel(0, 0, 1)},
  };
  // One row with a pixel for each case, in order, so column i answers case i.
  TRgbaImage image{static_cast<int>(std::size(cases)), 1, {}};
  for (const auto& c : cases) image.Pixels.push_back(c.From);
  TBitmap picture;
  PictureFromRgba(image, picture);
  for (int i = 0; i < image.Width; ++i) EXPECT_EQ(picture.Pixel(i, 0), cases[i].Want) << i;
}

TEST(CharacterIds, AreNamesASettingAndAMenuCanHold) {
  const struct {
    std::string Name;
    bool Id;
  } cases[] = {
      {"neko", true},     {"ねこ ロボ", true}, {"a.b-c_d (2)", true},
      {"", false},        {".hidden", false},  {"..", false},
      {"a/b", false},     {"a\\b", false},     {"c:", false},
      {" lead", false},   {"trail ", false},   {"line\nbreak", false},
      {"tab\tin", false}, {"\xff", false},     {std::string(201, 'a'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCharacterId(c.Name), c.Id) << c.Name;
}

TEST(CharacterFolders, TheUsersFolderWinsAndEachIdComesOnce) {
  // The folders are searched in the order given, so the user's neko hides the system's, and a
  // folder that does not exist is passed over. The result is sorted by id, not by place. An empty
  // folder is still found, because its contents are looked at only on loading; .hidden is no valid
  // id, and a-file is no folder.
  TMemoryFolders files;
  PutCharacter(files, "/user/neko");
  PutCharacter(files, "/system/neko");
  PutCharacter(files, "/system/robo");
  PutCharacter(files, "/system/.hidden");
  files.PutFolder("/system/empty");
  files.PutFile("/system/a-file", "x");
  const std::vector<TFoundCharacter> want = {
      {"empty", "/system/empty"}, {"neko", "/user/neko"}, {"robo", "/system/robo"}};
  EXPECT_EQ(FindCharacters(files, {"/user", "/missing", "/system"}), want);
}

// In Japanese by Name[ja] where it is given, in English by Name; those of
// one name by id.
TEST(CharacterFolders, TheMenuListsThemByNameInTheLanguageTheBrokenOnesNotUsable) {
  TMemoryFolders files;
  TFakePngDecoder png;
  PutCharacter(files, "/user/zebra", "Zebra", "しまうま");
  PutCharacter(files, "/user/apple", "Zzz");
  PutCharacter(files, "/user/broken", "Broken");
  PutCharacter(files, "/user/twin", "Zzz");
  // The empty Name makes this one unusable, yet its Japanese name is kept. In English it is listed
  // by its id, "kana", as is the empty folder "nameless" in both languages.
  PutCharacter(files, "/user/kana", "", "かな");
  files.Remove("/user/broken/digits.bmp");
  files.PutFolder("/user/nameless");
  // The last two values say whether the character can be used and whether its shown name is
  // shared; the second may be left out when it is not.
  const TCharacterChoice broken{"broken", "/user/broken", "Broken", "", false};
  // Two of one name are told apart by their ids.
  const TCharacterChoice apple{"apple", "/user/apple", "Zzz", "", true, true};
  const TCharacterChoice twin{"twin", "/user/twin", "Zzz", "", true, true};
  const TCharacterChoice nameless{"nameless", "/user/nameless", "nameless", "", false};
  const TCharacterChoice zebra{"zebra", "/user/zebra", "Zebra", "しまうま", true};
  const TCharacterChoice kana{"kana", "/user/kana", "kana", "かな", false};
  // Names sort by their bytes: capitals before small letters, so "Zzz" comes before "nameless",
  // and kana after both. The language changes the order, while each choice carries both names.
  EXPECT_EQ(CharacterChoices(files, png.Decoder(), {"/user"}, TLanguage::Japanese, "Built-in"),
            (std::vector{broken, apple, twin, nameless, kana, zebra}));
  EXPECT_EQ(CharacterChoices(files, png.Decoder(), {"/user"}, TLanguage::English, "Built-in"),
            (std::vector{broken, zebra, apple, twin, kana, nameless}));
  EXPECT_EQ(zebra.ShownName(TLanguage::Japanese), "しまうま");
  EXPECT_EQ(zebra.ShownName(TLanguage::English), "Zebra");
}

// Two copies of one character, broken or not, or one named like the
// built-in character: the menu needs their ids to tell them apart.
TEST(CharacterFolders, NamesThatClashAreMarkedSharedAndComeByTheirIds) {
  TMemoryFolders files;
  TFakePngDecoder png;
  PutCharacter(files, "/user/neko-2", "Neko");
  PutCharacter(files, "/user/neko-1", "Neko");
  PutCharacter(files, "/system/neko-old", "Neko");
  files.Remove("/system/neko-old/poses.bmp");
  PutCharacter(files, "/system/same", "Built-in");
  PutCharacter(files, "/system/other", "Other", "Built-in");
  PutCharacter(files, "/system/alone", "Alone");
  // The list is for Japanese, so "other" is shown as "Built-in" and clashes both with "same" and
  // with the built-in character. The broken neko-old counts as a third Neko: it is marked shared
  // and makes no exception in the order by id.
  const std::vector<TCharacterChoice> want = {
      {"alone", "/system/alone", "Alone", "", true, false},
      {"other", "/system/other", "Other", "Built-in", true, true},
      {"same", "/system/same", "Built-in", "", true, true},
      {"neko-1", "/user/neko-1", "Neko", "", true, true},
      {"neko-2", "/user/neko-2", "Neko", "", true, true},
      {"neko-old", "/system/neko-old", "Neko", "", false, true}};
  EXPECT_EQ(
      CharacterChoices(files, png.Decoder(), {"/user", "/system"}, TLanguage::Japanese, "Built-in"),
      want);
}

// A character whose pictures are all PNG files, so that every decode of
// one is counted.
void PutPngCharacter(TMemoryFolders& files, const std::string& folder, std::string_view name) {
  files.PutFile(folder + "/character.ini", CharacterIni(name));
  // Three pictures and no icon, so loading a whole character costs three decodes; the counts in
  // the tests below rest on this.
  files.PutFile(folder + "/character.png", FakePng(75, 150, 0xFF1020A0));
  files.PutFile(folder + "/poses.png", FakePng(55, 300, 0xFFA02010));
  files.PutFile(folder + "/digits.png", FakePng(132, 30, 0xFF20A010));
}

// The arguments are the same on each call, so a different answer or count can only come from the
// files or from what known remembers. The user's folder is listed first and so wins over the
// system's.
std::vector<TCharacterChoice> KnownChoices(TKnownCharacters& known, TMemoryFolders& files,
                                           TFakePngDecoder& png) {
  return known.Choices(files, png.Decoder(), {"/user", "/system"}, TLanguage::English, "Built-in");
}

// A menu opened again with nothing changed reads no file of a character and
// decodes none of its pictures, and lists them as before.
TEST(KnownCharacters, AnUnchangedFolderIsNeitherReadNorDecodedAgain) {
  TMemoryFolders files;
  TFakePngDecoder png;
  PutPngCharacter(files, "/user/neko", "Neko");
  PutPngCharacter(files, "/system/robo", "Robo");
  files.Remove("/system/robo/poses.png");
  TKnownCharacters known;
  const std::vector<TCharacterChoice> first = KnownChoices(known, files, png);
  ASSERT_EQ(first, (std::vector<TCharacterChoice>{{"neko", "/user/neko", "Neko", "", true},
                                                  {"robo", "/system/robo", "Robo", "", false}}));
  // Three for neko and two for robo, whose poses are gone: the pictures that remain are decoded
  // even though the character is already broken.
  EXPECT_EQ(png.Calls, 5);
  // Taken after the first listing, so the three openings below must add no read at all. The broken
  // robo is remembered just like the usable neko.
  const int reads = files.Reads();
  for (int opening = 0; opening < 3; ++opening) EXPECT_EQ(KnownChoices(known, files, png), first);
  EXPECT_EQ(png.Calls, 5);
  EXPECT_EQ(files.Reads(), reads);
}

// Any change to a file a character is read from reads that folder again,
// and only that one: its pictures are decoded anew, the other's are not.
TEST(KnownCharacters, AFolderChangedSinceIsReadAgainAndOnlyIt) {
  const std::string neko = "/user/neko";
  struct TCase {
    const char* Change;
    std::function<void(TMemoryFolders&)> Make;
    TCharacterChoice Want;
    int Decodes;
  };
  const TCharacterChoice usable{"neko", neko, "Neko", "", true};
  const TCharacterChoice broken{"neko", neko, "Neko", "", false};
  // Decodes counts what reading neko again costs: three for its PNG pictures, one less for each
  // that is removed, one more for an icon. Writing the same bytes again still counts as a change,
  // and so does a BMP file that is then not used because the PNG file goes first.
  const std::vector<TCase> cases = {
      {"a picture replaced by one of another size",
       [&](TMemoryFolders& f) { f.PutFile(neko + "/poses.png", FakePng(55, 299, 0xFFA02010)); },
       broken, 3},
      {"a picture written again, the same bytes",
       [&](TMemoryFolders& f) { f.PutFile(neko + "/poses.png", FakePng(55, 300, 0xFFA02010)); },
       usable, 3},
      {"a picture removed", [&](TMemoryFolders& f) { f.Remove(neko + "/digits.png"); }, broken, 2},
      {"character.ini edited",
       [&](TMemoryFolders& f) { f.PutFile(neko + "/character.ini", CharacterIni("Tora", "とら")); },
       {"neko", neko, "Tora", "とら", true},
       3},
      {"character.ini removed",
       [&](TMemoryFolders& f) { f.Remove(neko + "/character.ini"); },
       {"neko", neko, "neko", "", false},
       3},
      {"an icon added that is no square",
       [&](TMemoryFolders& f) { f.PutFile(neko + "/icon.png", FakePng(24, 20, 0xFF000001)); },
       broken, 4},
      {"a BMP file put in the place of a PNG file",
       [&](TMemoryFolders& f) {
         f.Remove(neko + "/character.png");
         f.PutFile(neko + "/character.bmp", SolidBmp(75, 150, TestCharacterColour));
       },
       usable, 2},
      {"a BMP file put beside a PNG file, which goes first",
       [&](TMemoryFolders& f) { f.PutFile(neko + "/digits.bmp", SolidBmp(1, 1, 0)); }, usable, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Change);
    TMemoryFolders files;
    TFakePngDecoder png;
    PutPngCharacter(files, neko, "Neko");
    PutPngCharacter(files, "/system/robo", "Robo");
    TKnownCharacters known;
    // This first listing fills what known remembers; without it the change would meet an empty
    // memory and both folders would be read.
    KnownChoices(known, files, png);
    c.Make(files);
    // Set to 0 after the first listing, so that only the second is counted. If robo were read
    // again too, the count would be three higher.
    png.Calls = 0;
    const TCharacterChoice robo{"robo", "/system/robo", "Robo", "", true};
    std::vector<TCharacterChoice> want = {c.Want, robo};
    // The choices come sorted by name, so neko moves behind robo when its name does: "Tora" is
    // after "Robo", and so is the id "neko", as small letters follow capitals.
    if (c.Want.Name > robo.Name) std::swap(want[0], want[1]);
    EXPECT_EQ(KnownChoices(known, files, png), want);
    EXPECT_EQ(png.Calls, c.Decodes);
  }
}

// A folder gone is listed no more; come again, even with the very files it
// had, it is read anew, as is one of the system's that the user's now
// hides.
TEST(KnownCharacters, AFolderGoneIsNotListedAndOneComeAgainIsReadAnew) {
  TMemoryFolders files;
  TFakePngDecoder png;
  PutPngCharacter(files, "/user/neko", "Neko");
  PutPngCharacter(files, "/system/robo", "Robo");
  TKnownCharacters known;
  KnownChoices(known, files, png);
  // The listing after this must also drop what was remembered of neko, or the old entry would be
  // found again once the folder is back.
  files.Remove("/user/neko");
  EXPECT_EQ(KnownChoices(known, files, png),
            (std::vector<TCharacterChoice>{{"robo", "/system/robo", "Robo", "", true}}));
  // Putting back the folder alone brings its old files with it, as the usable Neko expected below
  // shows. They are unchanged, so the three decodes prove that the folder was forgotten, and robo
  // adds none.
  files.PutFolder("/user/neko");
  png.Calls = 0;
  EXPECT_EQ(KnownChoices(known, files, png),
            (std::vector<TCharacterChoice>{{"neko", "/user/neko", "Neko", "", true},
                                           {"robo", "/system/robo", "Robo", "", true}}));
  EXPECT_EQ(png.Calls, 3);
  // The id robo now stands for another folder. What was remembered of /system/robo must not answer
  // for it: the new name is expected, at the cost of three decodes, while neko is still known.
  PutPngCharacter(files, "/user/robo", "Robot");
  png.Calls = 0;
  EXPECT_EQ(KnownChoices(known, files, png),
            (std::vector<TCharacterChoice>{{"neko", "/user/neko", "Neko", "", true},
                                           {"robo", "/user/robo", "Robot", "", true}}));
  EXPECT_EQ(png.Calls, 3);
}

TEST(CharacterDigits, CellsWithInkFromARowOnAreFound) {
  TBitmap strip(12, 6);  // three cells of 4 x 6
  strip.Canvas().Brush().Color = clBlack;
  // Black is the absence of ink, so the strip starts with none and the three pixels set next are
  // all there is. They lie at the edges of their cells: columns 0, 7 and 11.
  strip.Canvas().FillRect(strip.BoundsRect());
  strip.ScanLine(5)[0] = RGBPixel(8, 8, 8);     // cell 0, the last row
  strip.ScanLine(3)[7] = RGBPixel(0, 0, 1);     // cell 1, row 3
  strip.ScanLine(0)[11] = RGBPixel(255, 0, 0);  // cell 2, the first row
  // From row 1 on, cell 2 drops out, as its only ink is in row 0; from row 4 only the pixel in row
  // 5 is left. A row past the end finds nothing, and a negative one counts as the first.
  const struct {
    int FirstRow;
    std::vector<int> Want;
  } cases[] = {{0, {0, 1, 2}}, {1, {0, 1}}, {3, {0, 1}}, {4, {0}}, {6, {}}, {-1, {0, 1, 2}}};
  for (const auto& c : cases)
    EXPECT_EQ(CellsInkedFrom(strip, 4, c.FirstRow), c.Want) << "from row " << c.FirstRow;
  // Twelve columns hold two cells of 5. The pixel in column 7 is now in cell 1, and the one in
  // column 11 lies in the two columns left over, which are no cell.
  EXPECT_EQ(CellsInkedFrom(strip, 5, 0), (std::vector<int>{0, 1})) << "whole cells only";
  // A cell width of 0 gives an empty list instead of a division by zero.
  EXPECT_TRUE(CellsInkedFrom(strip, 0, 0).empty());
}

}  // namespace
