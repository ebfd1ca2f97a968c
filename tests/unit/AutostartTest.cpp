#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/formats/DesktopEntry.h"
#include "platform/posix/Autostart.h"
#include "platform/posix/FileManager.h"
#include "unit/FileSystemSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Shipped = "[Desktop Entry]\nType=Application\nName=Morvane\nExec=morvane\n";
constexpr const char* Program = "/opt/morvane/bin/morvane";

class AutostartTest : public ::testing::Test {
 protected:
  std::string UserEntry() const { return Folder.Path("config/autostart/morvane.desktop"); }
  std::string SystemEntry() const { return Folder.Path("xdg/autostart/morvane.desktop"); }
  TAutostart Autostart() const {
    return TAutostart({Folder.Path("config/autostart"), {Folder.Path("xdg/autostart")}}, Shipped,
                      Program);
  }
  bool LeftoversLeft() const {
    for (const auto& entry : fs::directory_iterator(Folder.Path("config/autostart")))
      if (entry.path().filename().string().starts_with(".morvane.desktop.")) return true;
    return false;
  }

  TScratchFolder Folder;
};

TEST(AutostartFolders, TheUsersConfigurationThenEachAbsoluteSystemFolder) {
  TEnvironment home("HOME", "/home/ayame");
  {
    TEnvironment config("XDG_CONFIG_HOME", "/srv/config");
    TEnvironment dirs("XDG_CONFIG_DIRS", "/etc/site/:relative:/etc/xdg");
    const TAutostartFolders folders = AutostartFolders();
    EXPECT_EQ(folders.User, "/srv/config/autostart");
    EXPECT_EQ(folders.System,
              (std::vector<std::string>{"/etc/site/autostart", "/etc/xdg/autostart"}));
  }
  TEnvironment config("XDG_CONFIG_HOME", nullptr);
  TEnvironment dirs("XDG_CONFIG_DIRS", "");
  const TAutostartFolders folders = AutostartFolders();
  EXPECT_EQ(folders.User, "/home/ayame/.config/autostart");
  EXPECT_EQ(folders.System, std::vector<std::string>{"/etc/xdg/autostart"});
}

// Chosen, the user's entry is the shipped one starting the program by its
// path, its folder made; chosen again, it is gone.
TEST_F(AutostartTest, TheUsersEntryIsWrittenAndRemoved) {
  EXPECT_FALSE(Autostart().Starts());
  ASSERT_TRUE(Autostart().Set(true));
  EXPECT_EQ(ReadWholeFile(UserEntry()), EntryStarting(Shipped, Program));
  EXPECT_TRUE(Autostart().Starts());
  EXPECT_FALSE(LeftoversLeft());
  ASSERT_TRUE(Autostart().Set(false));
  EXPECT_FALSE(fs::exists(UserEntry()));
  EXPECT_FALSE(Autostart().Starts());
}

// The user's own entry counts whatever it starts, and goes when the clock
// is not to start; a hidden one is no start, and is replaced by the clock's.
TEST_F(AutostartTest, AnEntryOfTheUsersOwnCountsAsItSays) {
  WriteWholeFile(UserEntry(), "[Desktop Entry]\nExec=/home/ayame/bin/my-clock\n");
  EXPECT_TRUE(Autostart().Starts());
  ASSERT_TRUE(Autostart().Set(false));
  EXPECT_FALSE(fs::exists(UserEntry()));

  WriteWholeFile(UserEntry(), "[Desktop Entry]\nExec=morvane\nHidden=true\n");
  EXPECT_FALSE(Autostart().Starts());
  ASSERT_TRUE(Autostart().Set(true));
  EXPECT_EQ(ReadWholeFile(UserEntry()), EntryStarting(Shipped, Program));
}

// An entry the system gives starts the clock unless the user's hides it:
// not choosing the start writes one that does, and choosing it again puts
// the clock's own in its place.
TEST_F(AutostartTest, AnEntryOfTheSystemsIsHiddenByTheUsers) {
  WriteWholeFile(SystemEntry(), "[Desktop Entry]\nExec=morvane\n");
  EXPECT_TRUE(Autostart().Starts());
  ASSERT_TRUE(Autostart().Set(false));
  EXPECT_FALSE(Autostart().Starts());
  EXPECT_FALSE(EntryStartsAtLogIn(ReadWholeFile(UserEntry())));
  EXPECT_EQ(ReadWholeFile(SystemEntry()), "[Desktop Entry]\nExec=morvane\n") << "left alone";
  ASSERT_TRUE(Autostart().Set(true));
  EXPECT_TRUE(Autostart().Starts());
  ASSERT_TRUE(Autostart().Set(false)) << "the user's own entry becomes the one that hides";
  EXPECT_FALSE(EntryStartsAtLogIn(ReadWholeFile(UserEntry())));
}

// A link is read through, as the session reads it, and is replaced or
// removed itself: the file it leads to, perhaps the package's own, is
// never written or removed. A link that leads nowhere is no entry.
TEST_F(AutostartTest, ALinkIsReadThroughAndReplacedOrRemovedItself) {
  const std::string target = Folder.Path("dotfiles/morvane.desktop");
  WriteWholeFile(target, "[Desktop Entry]\nExec=morvane\n");
  fs::create_directories(Folder.Path("config/autostart"));
  fs::create_symlink(target, UserEntry());
  EXPECT_TRUE(Autostart().Starts());
  ASSERT_TRUE(Autostart().Set(false));
  EXPECT_FALSE(fs::exists(fs::symlink_status(UserEntry())));
  EXPECT_EQ(ReadWholeFile(target), "[Desktop Entry]\nExec=morvane\n");

  WriteWholeFile(target, "[Desktop Entry]\nExec=morvane\nHidden=true\n");
  fs::create_symlink(target, UserEntry());
  EXPECT_FALSE(Autostart().Starts());
  ASSERT_TRUE(Autostart().Set(true));
  EXPECT_FALSE(fs::is_symlink(UserEntry()));
  EXPECT_EQ(ReadWholeFile(UserEntry()), EntryStarting(Shipped, Program));
  EXPECT_EQ(ReadWholeFile(target), "[Desktop Entry]\nExec=morvane\nHidden=true\n");

  fs::remove(UserEntry());
  fs::create_symlink(Folder.Path("gone/morvane.desktop"), UserEntry());
  EXPECT_FALSE(Autostart().Starts());
  ASSERT_TRUE(Autostart().Set(true));
  EXPECT_TRUE(Autostart().Starts());
  EXPECT_FALSE(fs::exists(Folder.Path("gone")));
}

// What cannot be written or removed is a change not made, and says so; the
// entry is then as it was.
TEST_F(AutostartTest, AnEntryThatCannotBeChangedIsAFailure) {
  fs::create_directories(UserEntry());  // a folder in its place
  EXPECT_FALSE(Autostart().Set(true));
  EXPECT_FALSE(Autostart().Set(false));
  EXPECT_TRUE(fs::is_directory(UserEntry()));
  fs::remove(UserEntry());

  WriteWholeFile(UserEntry(), "[Desktop Entry]\nExec=morvane\n");
  ::chmod(Folder.Path("config/autostart").c_str(), 0500);
  RunBoundByFileModes([&] {
    EXPECT_FALSE(Autostart().Set(false));
    EXPECT_TRUE(Autostart().Starts());
  });
  ::chmod(Folder.Path("config/autostart").c_str(), 0700);
  fs::remove(UserEntry());
  ::chmod(Folder.Path("config/autostart").c_str(), 0500);
  RunBoundByFileModes([&] {
    EXPECT_FALSE(Autostart().Set(true));
    EXPECT_FALSE(Autostart().Starts());
  });
  ::chmod(Folder.Path("config/autostart").c_str(), 0700);
  EXPECT_FALSE(LeftoversLeft());

  const TAutostart homeless({"", {}}, Shipped, Program);
  EXPECT_FALSE(homeless.Set(true));
  const TAutostart nameless({Folder.Path("config/autostart"), {}}, Shipped, "");
  EXPECT_FALSE(nameless.Set(true)) << "no program to name";
}

TEST(RunningProgram, IsTheAbsolutePathOfThisProgram) {
  EXPECT_EQ(RunningProgram(), fs::canonical("/proc/self/exe").string());
}

// xdg-open as a test's own program: it writes what it was given, and what
// it was given of the clock's process: which of the signals 1 to 28 it
// ignores (those past them are the C library's own), and whether
// descriptor 77 is open.
class FileManagerTest : public ::testing::Test {
 protected:
  FileManagerTest() {
    const std::string opener = Folder.Path("bin/xdg-open");
    WriteWholeFile(opener,
                   "#!/bin/sh\n"
                   "{ printf '%s\\n' \"$1\"; grep SigIgn /proc/$$/status | cut -c 18-;\n"
                   "  [ -e /proc/$$/fd/77 ] && echo 'descriptor 77'; } > \"$0.out\"\n"
                   "mv \"$0.out\" \"$0.done\"\n");
    fs::permissions(opener, fs::perms::owner_all);
  }
  // What xdg-open wrote, once it has.
  std::string Opened() const {
    const std::string done = Folder.Path("bin/xdg-open.done");
    for (int tries = 0; tries < 500 && !fs::exists(done); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return ReadWholeFile(done);
  }

  TScratchFolder Folder;
};

// Started apart, with the folder as its one argument, and none of the
// program's descriptors open nor its signals ignored: only the two that a
// shell's background command ignores (SIGINT and SIGQUIT).
TEST_F(FileManagerTest, XdgOpenIsGivenTheFolderAndNothingOfTheProgram) {
  TEnvironment path("PATH", (Folder.Path("bin") + ":/usr/bin:/bin").c_str());
  const int kept = ::fcntl(::open("/dev/null", O_RDONLY), F_DUPFD, 77);
  ASSERT_EQ(kept, 77);
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGUSR1, &ignore, &before);
  const std::string folder = Folder.Path("my characters/$HOME");
  EXPECT_TRUE(OpenInFileManager(folder));
  ::sigaction(SIGUSR1, &before, nullptr);
  ::close(kept);
  EXPECT_EQ(Opened(), folder + "\n0000006\n");
}

TEST_F(FileManagerTest, WithoutXdgOpenNothingIsOpened) {
  fs::create_directories(Folder.Path("empty"));
  TEnvironment path("PATH", Folder.Path("empty").c_str());
  EXPECT_FALSE(OpenInFileManager(Folder.Path()));
}

}  // namespace
