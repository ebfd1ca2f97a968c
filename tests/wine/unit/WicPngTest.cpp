// What the Windows program reads characters with, against the system: the
// imaging component's PNG decoder held to the same table of PNG kinds as
// libpng on Linux, the files and folders of characters through the wide
// interfaces, and the tray icon the host makes of a character's icon.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Handles.h"
#include "platform/win32/WicPng.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Folders.h"
#include "platform/win32/Win32Host.h"
#include "support/PngKinds.h"

namespace {

// The decoder goes in as an argument, so the expectations shared through PngKinds.h are applied to
// it as they stand.
TEST(WicPng, DecodesEveryKindToThePixelsLibpngGives) { ExpectEveryKindDecoded(DecodePngWithWic); }

TEST(WicPng, APictureLargerThanAskedIsMeasuredOnly) {
  ExpectLargerThanAskedMeasuredOnly(DecodePngWithWic);
}

TEST(WicPng, APictureLargerThanABitmapIsMeasuredOnly) {
  ExpectHugeClaimsMeasuredOnly(DecodePngWithWic);
}

TEST(WicPng, BadFilesRaiseInvalidGraphic) { ExpectBadFilesRefused(DecodePngWithWic); }

// Each with the words that libpng's decoder gives on Linux.
TEST(WicPng, RefusesEachBadFileWithItsVerdict) { ExpectRefusedWithTheirVerdicts(DecodePngWithWic); }

// Gives each test an empty folder of its own with a name outside ASCII, so every path goes through
// the conversion to wide characters. The process id keeps runs side by side apart; tests within
// one process share the name, so TearDown has to clear it for the next.
class Win32CharacterFiles : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the name follows directly.
    Root = Narrow(temp) + "morvane-キャラクター-" + std::to_string(GetCurrentProcessId());
    Make(Root);
  }
  void TearDown() override { Remove(Root); }

  // Creates only the last folder of the path, so parents must be made first. A failure is not
  // reported here; it shows in the test's own checks.
  static void Make(const std::string& folder) { CreateDirectoryW(Widen(folder).c_str(), nullptr); }
  static void Write(const std::string& path, const std::string& bytes) {
    // CREATE_ALWAYS empties a file that exists already. The share mode of 0 shuts out other opens
    // until the handle closes at the end of this method, before a test reads the file.
    const TKernelHandle file(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  // RemoveDirectoryW takes only empty folders, hence files first, then sub before its parent, and
  // the root last. The names are listed by hand: a test that makes another file or folder must add
  // it here, or the root stays behind. Names that a test did not make simply fail to delete.
  void Remove(const std::string& folder) {
    for (const char* name : {"ねこ\\character.ini", "ねこ\\big.png", "file"})
      DeleteFileW(Widen(Files.Join(folder, name)).c_str());
    for (const char* name : {"ねこ\\sub", "ねこ", "robo"})
      RemoveDirectoryW(Widen(Files.Join(folder, name)).c_str());
    RemoveDirectoryW(Widen(folder).c_str());
  }

  std::string Root;
  TWin32Folders Files;
};

TEST_F(Win32CharacterFiles, FoldersOfAnyScriptAreListedAndReadWithTheirLimits) {
  Make(Files.Join(Root, "ねこ"));
  Make(Files.Join(Root, "robo"));
  Make(Files.Join(Root, "ねこ\\sub"));
  Write(Files.Join(Root, "file"), "x");
  Write(Files.Join(Root, "ねこ\\character.ini"), "[Character]\nName=ねこ\n");
  // One byte over the limit of 100 used below, to try both sides of it.
  Write(Files.Join(Root, "ねこ\\big.png"), std::string(101, 'x'));
  std::vector<std::string> names = Files.SubFolders(Root);
  // Sorted so that the test does not depend on the order of the listing. Bytes are compared, so
  // "robo" comes before the name whose UTF-8 starts with 0xE3.
  std::sort(names.begin(), names.end());
  // Neither the plain file nor the nested sub appears: only folders directly below the root count.
  EXPECT_EQ(names, (std::vector<std::string>{"robo", "ねこ"}));
  EXPECT_TRUE(Files.SubFolders(Files.Join(Root, "none")).empty());

  const TFileRead ini = Files.ReadFile(Files.Join(Root, "ねこ\\character.ini"), 100);
  EXPECT_EQ(ini.Status, TFileStatus::Read);
  EXPECT_EQ(std::string(ini.Bytes.begin(), ini.Bytes.end()), "[Character]\nName=ねこ\n");
  EXPECT_EQ(Files.ReadFile(Files.Join(Root, "ねこ\\big.png"), 100).Status, TFileStatus::TooLarge);
  // The limit is inclusive: 101 bytes are read with a limit of 101 and refused with 100.
  EXPECT_EQ(Files.ReadFile(Files.Join(Root, "ねこ\\big.png"), 101).Status, TFileStatus::Read);
  EXPECT_EQ(Files.ReadFile(Files.Join(Root, "ねこ\\none.png"), 100).Status, TFileStatus::Missing);
  // A missing folder on the way counts as a missing file, while a folder in the file's place, as
  // below, is Unreadable.
  EXPECT_EQ(Files.ReadFile(Files.Join(Root, "none\\x.png"), 100).Status, TFileStatus::Missing);
  EXPECT_EQ(Files.ReadFile(Files.Join(Root, "ねこ\\sub"), 100).Status, TFileStatus::Unreadable);
}

// A look sees a file written again with the same bytes; an unchanged one
// looks the same.
TEST_F(Win32CharacterFiles, ALookSeesAFileWrittenAgainAndNoneWhereThereIsNone) {
  const std::string path = Files.Join(Root, "file");
  Write(path, "first");
  const TFileLook first = Files.Look(path);
  EXPECT_TRUE(first.Exists);
  EXPECT_EQ(first.Size, 5u);
  EXPECT_EQ(Files.Look(path), first);
  EXPECT_FALSE(Files.Look(Files.Join(Root, "none")).Exists);
  EXPECT_FALSE(Files.Look(Files.Join(Root, "none\\x.png")).Exists);
  // The second write has the same five bytes, so only the file's time can tell the looks apart;
  // the pause lets the system clock, which moves in steps of several milliseconds, get past the
  // first write.
  Sleep(20);
  Write(path, "first");
  EXPECT_NE(Files.Look(path), first);
}

TEST(Win32CharacterFolders, TheUsersComeFirstThenThoseBesideTheProgram) {
  const std::vector<std::string> folders = Win32CharacterFolders();
  ASSERT_EQ(folders.size(), 2u);
  // Only the end is checked, as the front depends on the user's profile.
  EXPECT_TRUE(folders[0].ends_with("\\Tessaline\\Morvane\\Characters")) << folders[0];
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::string beside = Narrow(program);
  // Cuts the program's name off at the last backslash: C:\a\b.exe gives C:\a\Characters.
  beside = beside.substr(0, beside.find_last_of('\\')) + "\\Characters";
  EXPECT_EQ(folders[1], beside);
}

// The icon is made at the tray's size by nearest pixel, pure black left out.
TEST(Win32CharacterIcon, PureBlackIsTransparentAndTheRestIsOpaque) {
  TWin32Host host(GetModuleHandleW(nullptr));
  TBitmap picture(32, 32);
  // Columns 0 to 15 are pure black, 16 to 31 coloured, so the halves stay apart at any tray size.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) picture.ScanLine(y)[x] = x < 16 ? 0 : RGBPixel(10, 200, 30);
  const THandle handle = Host().CreateIcon(picture);
  ASSERT_NE(handle, 0u);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(handle), &info));
  // GetIconInfo hands out copies of both bitmaps that the caller must delete; these handles do so.
  const TBitmapHandle mask(info.hbmMask), colours(info.hbmColor);
  BITMAP bitmap{};
  GetObjectW(colours.get(), sizeof bitmap, &bitmap);
  const int size = GetSystemMetrics(SM_CXSMICON);
  EXPECT_EQ(bitmap.bmWidth, size);
  const TWindowDC screen(nullptr);
  const TMemoryDC dc(CreateCompatibleDC(screen.Get()));
  {
    // The block ends the selection before the other bitmap is selected, and before the bitmaps are
    // deleted. In the mask a set bit means transparent and reads as white, a clear one as 0.
    const TSelection selected(dc.get(), mask.get());
    EXPECT_NE(GetPixel(dc.get(), 0, 0) & 0xFFFFFF, 0u) << "left half: transparent";
    EXPECT_EQ(GetPixel(dc.get(), size - 1, size - 1) & 0xFFFFFF, 0u) << "right half: opaque";
  }
  {
    const TSelection selected(dc.get(), colours.get());
    // Three different channel values show up a swap of red and blue between TPixel (0x0AC81E) and
    // COLORREF (0x1EC80A).
    EXPECT_EQ(GetPixel(dc.get(), size - 1, 0) & 0xFFFFFF, RGB(10, 200, 30));
  }
  Host().DestroyIcon(handle);
}

}  // namespace
