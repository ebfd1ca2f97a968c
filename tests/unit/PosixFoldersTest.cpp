#include <sys/stat.h>

#include "platform/posix/PosixFolders.h"
#include "unit/FileSystemSupport.h"

namespace {

// Relative and empty entries are dropped and trailing slashes trimmed, so "relative::/c//" leaves
// only "/c". An empty list of system folders counts as unset and gives the two defaults under
// /usr.
TEST(PosixCharacterFolders, TheUsersDataFolderThenEachAbsoluteSystemFolder) {
  const struct {
    const char* DataHome;
    const char* DataDirs;
    std::vector<std::string> Want;
  } cases[] = {
      {"/d/home",
       "/a:/b/",
       {"/d/home/morvane/characters", "/a/morvane/characters", "/b/morvane/characters"}},
      {nullptr,
       nullptr,
       {"/h/.local/share/morvane/characters", "/usr/local/share/morvane/characters",
        "/usr/share/morvane/characters"}},
      {"relative",
       "",
       {"/h/.local/share/morvane/characters", "/usr/local/share/morvane/characters",
        "/usr/share/morvane/characters"}},
      {"/d", "relative::/c//", {"/d/morvane/characters", "/c/morvane/characters"}},
  };
  const TEnvironment home("HOME", "/h");
  for (const auto& c : cases) {
    const TEnvironment dataHome("XDG_DATA_HOME", c.DataHome);
    const TEnvironment dataDirs("XDG_DATA_DIRS", c.DataDirs);
    EXPECT_EQ(CharacterFolders(), c.Want) << (c.DataDirs ? c.DataDirs : "(unset)");
  }
}

// Only the program that was built there looks into the sources: a copy of
// it, as an installation makes, is another file; so is a path to nothing.
TEST(PosixCharacterFolders, TheBuildTreesFolderComesLastForTheBuiltProgramAlone) {
  const TScratchFolder scratch;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe");
  const std::string copy = scratch.Path("installed");
  std::filesystem::copy_file(program, copy);
  std::filesystem::create_symlink(program, scratch.Path("link"));
  const TEnvironment home("HOME", "/h");
  const TEnvironment dataHome("XDG_DATA_HOME", nullptr);
  const TEnvironment dataDirs("XDG_DATA_DIRS", "/s");
  const std::vector<std::string> data = {"/h/.local/share/morvane/characters",
                                         "/s/morvane/characters"};
  const struct {
    std::string Program;
    bool Looked;
  } cases[] = {{program, true},
               {scratch.Path("link"), true},
               {copy, false},
               {scratch.Path("none"), false},
               {"", false}};
  for (const auto& c : cases) {
    UseBuildTreeCharacters(c.Program, "/src/res/characters");
    std::vector<std::string> want = data;
    if (c.Looked) want.push_back("/src/res/characters");
    EXPECT_EQ(CharacterFolders(), want) << c.Program;
  }
}

// A pipe in a file's place would block a reader that waits for it; it is
// refused at once, as are folders and files too large or not there.
TEST(PosixCharacterFiles, OnlyPlainFilesWithinTheLimitAreRead) {
  const TScratchFolder scratch;
  TPosixFolders files;
  WriteWholeFile(scratch.Path("neko/character.ini"), "[Character]\nName=ねこ\n");
  // One byte over the limit of 100 used below; the same file is read with a limit of 101, so the
  // limit itself is still allowed.
  WriteWholeFile(scratch.Path("neko/big.png"), std::string(101, 'x'));
  WriteWholeFile(scratch.Path("a-file"), "x");
  std::filesystem::create_directories(scratch.Path("robo"));
  ASSERT_EQ(::mkfifo(scratch.Path("neko/pipe.png").c_str(), 0600), 0);
  std::vector<std::string> names = files.SubFolders(scratch.Path());
  // Folders are listed in no fixed order, so the names are sorted before comparing. The plain file
  // beside them must not appear.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"neko", "robo"}));
  EXPECT_TRUE(files.SubFolders(scratch.Path("none")).empty());

  const TFileRead ini = files.ReadFile(files.Join(scratch.Path("neko"), "character.ini"), 100);
  EXPECT_EQ(ini.Status, TFileStatus::Read);
  EXPECT_EQ(std::string(ini.Bytes.begin(), ini.Bytes.end()), "[Character]\nName=ねこ\n");
  // A path that leads through a file is Missing, as is one through an absent folder. A folder or
  // pipe that does exist is Unreadable.
  const struct {
    const char* File;
    std::size_t Limit;
    TFileStatus Want;
  } cases[] = {
      {"neko/big.png", 100, TFileStatus::TooLarge},    {"neko/big.png", 101, TFileStatus::Read},
      {"neko/none.png", 100, TFileStatus::Missing},    {"none/x.png", 100, TFileStatus::Missing},
      {"a-file/x.png", 100, TFileStatus::Missing},     {"robo", 100, TFileStatus::Unreadable},
      {"neko/pipe.png", 100, TFileStatus::Unreadable},
  };
  for (const auto& c : cases)
    EXPECT_EQ(files.ReadFile(scratch.Path(c.File), c.Limit).Status, c.Want) << c.File;
}

// A look tells a file changed in any way a user's tools change one: written
// again with the same bytes, or a copy of the same size and time of writing
// moved over it; a look at an unchanged one sees it as before.
TEST(PosixCharacterFiles, ALookSeesEveryChangeOfAFileAndNoneWhereThereIsNone) {
  const TScratchFolder scratch;
  TPosixFolders files;
  const std::string path = scratch.Path("poses.png");
  WriteWholeFile(path, "first");
  const TFileLook first = files.Look(path);
  EXPECT_TRUE(first.Exists);
  EXPECT_EQ(first.Size, 5u);
  EXPECT_EQ(files.Look(path), first);
  EXPECT_FALSE(files.Look(scratch.Path("none.png")).Exists);
  EXPECT_FALSE(files.Look(scratch.Path("poses.png/x")).Exists);

  const struct {
    const char* Change;
    std::function<void()> Make;
  } cases[] = {
      {"written again, the same bytes", [&] { WriteWholeFile(path, "first"); }},
      {"another of the same size and time moved over it",
       [&] {
         const std::string copy = scratch.Path("copy.png");
         WriteWholeFile(copy, "other");
         std::filesystem::last_write_time(copy, std::filesystem::last_write_time(path));
         std::filesystem::rename(copy, path);
       }},
      {"removed", [&] { std::filesystem::remove(path); }},
  };
  for (const auto& c : cases) {
    WriteWholeFile(path, "first");
    const TFileLook before = files.Look(path);
    // Past the coarsest time stamp a file system may keep.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    c.Make();
    EXPECT_NE(files.Look(path), before) << c.Change;
  }
}

}  // namespace
