#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/posix/FileSystem.h"
#include "unit/FileSystemSupport.h"

namespace {

// Whether the folders are there decides, whatever mkdir answers: a network
// file system may refuse a folder it has, and no answer makes a folder
// that is not there.
TEST(MakeFolders, TrustsWhatIsThereOverWhatMkdirAnswers) {
  struct Case {
    const char* What;
    const char* Existing;  // made beforehand, relative to the scratch folder
    int Refusal;           // what mkdir answers for every folder; 0: the system's answer
    bool Made;
  };
  const Case cases[] = {
      {"all folders to be made", "", 0, true},
      {"all folders there", "a/b/c", 0, true},
      {"all there, mkdir answering EACCES", "a/b/c", EACCES, true},
      {"all there, mkdir answering EPERM", "a/b/c", EPERM, true},
      {"all there, mkdir answering EROFS", "a/b/c", EROFS, true},
      {"the last to be made, mkdir refusing it", "a/b", EACCES, false},
  };
  for (const Case& c : cases) {
    TScratchFolder scratch;
    if (*c.Existing) std::filesystem::create_directories(scratch.Path(c.Existing));
    TFileSystemCalls calls = FileSystemCalls();
    if (c.Refusal)
      calls.MakeFolder = [error = c.Refusal](const char*, mode_t) {
        errno = error;
        return -1;
      };
    const TFileSystemAnswers answers(calls);
    EXPECT_EQ(MakeFolders(scratch.Path("a/b/c")), c.Made) << c.What;
    EXPECT_EQ(IsFolder(scratch.Path("a/b/c")), c.Made) << c.What;
  }
}

TEST(MakeFolders, FailsOnAFileInThePath) {
  TScratchFolder scratch;
  WriteWholeFile(scratch.Path("a/b"), "not a folder");
  EXPECT_FALSE(MakeFolders(scratch.Path("a/b/c")));
  EXPECT_FALSE(MakeFolders(scratch.Path("a/b")));
}

TEST(BaseFolder, IsTheNamedFolderElseTheOneInTheHomeFolder) {
  TEnvironment home("HOME", "/home/ayame");
  struct Case {
    const char* Value;
    const char* Folder;
  };
  const Case cases[] = {
      {"/srv/cache", "/srv/cache"},
      {nullptr, "/home/ayame/.cache"},
      {"", "/home/ayame/.cache"},
      {"relative/cache", "/home/ayame/.cache"},
  };
  for (const Case& c : cases) {
    TEnvironment named("XDG_CACHE_HOME", c.Value);
    EXPECT_EQ(BaseFolder("XDG_CACHE_HOME", ".cache"), c.Folder) << (c.Value ? c.Value : "unset");
  }
}

}  // namespace
