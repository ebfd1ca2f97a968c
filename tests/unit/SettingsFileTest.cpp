/*
 * The ini interface runs here over a store kept in a text file, inside a scratch folder, and the
 * tests compare the file's exact bytes, mode and inode. Writes are collected in a TRegIniFile and
 * reach the disk when UpdateFile is called or the object is destroyed. The save then renames a
 * temporary file over the old one, so a failed save must leave the old content and no temporary
 * file. Conditions that would disturb the test process, such as a file size limit, are set up in a
 * child process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Settings.h"
#include "platform/library/Registry.h"
#include "platform/posix/SettingsFile.h"
#include "unit/FileSystemSupport.h"

namespace {

using namespace std::string_literals;

constexpr const char* Vendor = "Software\\Tessaline";

// The folder "tessaline" does not exist at the start of a test; the first save or a helper creates
// it.
class SettingsFileTest : public ::testing::Test {
 protected:
  std::string FilePath() const { return Folder.Path("tessaline/morvane.ini"); }
  // Opens the settings anew on each call, so it sees what the file holds now, even after a test
  // has rewritten it behind the store. A result of 500 means that no usable value was found.
  std::int32_t ReadX() { return TRegIniFile(Store, Vendor).ReadInteger("Morvane", "X", 500); }
  // Either call may throw: a section that cannot be created and a value that cannot be saved have
  // different messages. UpdateFile is called outright so that a failed save throws inside the try
  // and is not left to the destructor.
  std::string WriteError(const char* ident, std::int32_t value) {
    try {
      TRegIniFile ini(Store, Vendor);
      ini.WriteInteger("Morvane", ident, value);
      ini.UpdateFile();
    } catch (const ERegistryException& e) {
      return e.Message();
    }
    return "no error";
  }
  // The folder must exist, because directory_iterator throws on a missing one.
  bool TemporaryFilesLeft() const {
    for (const auto& entry : std::filesystem::directory_iterator(Folder.Path("tessaline")))
      if (entry.path().filename().string().starts_with(".morvane.ini.")) return true;
    return false;
  }

  // Folder must be declared before Store: members are initialised in order of declaration, and
  // Store's initialiser calls FilePath(), which uses Folder. Destruction runs the other way, so
  // the store goes before its folder.
  TScratchFolder Folder;
  TSettingsFileStore Store{FilePath()};
};

TEST(SettingsFilePath, FollowsTheConfigurationFolderOfTheUser) {
  TEnvironment home("HOME", "/home/ayame");
  {
    // The inner block ends this setting before the loop below tries other values of the same
    // variable.
    TEnvironment config("XDG_CONFIG_HOME", "/srv/config");
    EXPECT_EQ(SettingsFilePath(), "/srv/config/tessaline/morvane.ini");
  }
  // An empty or relative value is passed over, and the path is built from HOME and .config
  // instead.
  for (const char* ignored : {"", "relative/config"}) {
    TEnvironment config("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(SettingsFilePath(), "/home/ayame/.config/tessaline/morvane.ini");
  }
  TEnvironment config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(SettingsFilePath(), "/home/ayame/.config/tessaline/morvane.ini");
}

TEST_F(SettingsFileTest, WritesReadableTextAndReadsItBack) {
  {
    TRegIniFile ini(Store, Vendor);
    EXPECT_EQ(ini.ReadInteger("Morvane", "X", 500), 500);
    ini.WriteInteger("Morvane", "X", -5);
    ini.WriteInteger("Morvane", "Y", 12);
    ini.WriteBool("Morvane", "Visible", false);
    ini.WriteBool("Morvane", "Top", true);
    // X is written a second time. The later value wins, but the line keeps its first place, so the
    // file begins with X=40 and not with Y.
    ini.WriteInteger("Morvane", "X", 40);
  }
  EXPECT_EQ(ReadWholeFile(FilePath()),
            "[Software\\Tessaline\\Morvane]\nX=40\nY=12\nVisible=0\nTop=1\n");
  // A second store on the same path shows that the values come from the file and not from the
  // memory of the first.
  TSettingsFileStore reopened(FilePath());
  TRegIniFile ini(reopened, Vendor);
  EXPECT_EQ(ini.ReadInteger("Morvane", "X", 500), 40);
  EXPECT_EQ(ini.ReadInteger("Morvane", "Y", 350), 12);
  EXPECT_FALSE(ini.ReadBool("Morvane", "Visible", true));
  EXPECT_TRUE(ini.ReadBool("Morvane", "Top", false));
  // "Normal" was never written, so this is the default coming back.
  EXPECT_TRUE(ini.ReadBool("Morvane", "Normal", true));
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_F(SettingsFileTest, LoadingWritesNothing) {
  TRegIniFile ini(Store, Vendor);
  // The value does not matter; looking for it in a missing file must not create that file.
  ini.ReadInteger("Morvane", "X", 500);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(SettingsFileTest, KeepsEverythingElseOnSave) {
  // The byte-order mark, the CRLF line ends, the section name in other case and the missing
  // newline at the end are all things a save could easily lose or mishandle.
  const std::string before =
      "\xEF\xBB\xBF; edited by hand\r\n"
      "[Software\\Tessaline\\Other]\r\n"
      "X=1\r\n"
      "\r\n"
      "[software\\tessaline\\morvane]\r\n"
      "  x = 3\r\n"
      "Colour=blue\r\n"
      "\r\n"
      "[Last]\r\n"
      "Key=value";
  WriteWholeFile(FilePath(), before);
  ::chmod(FilePath().c_str(), 0640);
  TRegIniFile ini(Store, Vendor);
  ini.WriteInteger("Morvane", "X", 7);
  ini.WriteBool("Morvane", "Bottom", true);
  ini.WriteInteger("Fresh", "N", 1);
  ini.UpdateFile();
  // The text up to the equals sign is kept and what follows is replaced, so "  x = 3" becomes "  x
  // =7". Bottom goes after the last value of its section, before the blank line. The new section
  // goes to the end, after "Key=value" gets its missing line end and a blank line is added, with
  // CRLF as in the rest of the file.
  EXPECT_EQ(ReadWholeFile(FilePath()),
            "\xEF\xBB\xBF; edited by hand\r\n"
            "[Software\\Tessaline\\Other]\r\n"
            "X=1\r\n"
            "\r\n"
            "[software\\tessaline\\morvane]\r\n"
            "  x =7\r\n"
            "Colour=blue\r\n"
            "Bottom=1\r\n"
            "\r\n"
            "[Last]\r\n"
            "Key=value\r\n"
            "\r\n"
            "[Software\\Tessaline\\Fresh]\r\n"
            "N=1\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(FilePath().c_str(), &info), 0);
  // The save puts a new file in place of the old, so the mode has to be carried over.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A value removed takes every line of it in its section with it, and
// nothing else; one that is not there leaves the file as it was, unwritten.
TEST_F(SettingsFileTest, RemovingAValueTakesItsLinesAndNothingElse) {
  // "Scale" and "scale" are the same name, so both lines must go. The comment between them and the
  // Scale of the other section must stay.
  const std::string before =
      "[Software\\Tessaline\\Morvane]\n"
      "Scale=2\n"
      "; the size\n"
      "X=1\n"
      "scale = 3\n"
      "[Software\\Tessaline\\Other]\n"
      "Scale=4\n";
  WriteWholeFile(FilePath(), before);
  {
    TRegIniFile ini(Store, Vendor);
    ini.DeleteKey("Morvane", "Scale");
    ini.DeleteKey("Morvane", "Language");
    ini.UpdateFile();
  }
  EXPECT_EQ(ReadWholeFile(FilePath()),
            "[Software\\Tessaline\\Morvane]\n"
            "; the size\n"
            "X=1\n"
            "[Software\\Tessaline\\Other]\n"
            "Scale=4\n");
  // The inode number tells whether the file was replaced: a temporary file exists beside the old
  // one before the rename, so it has a different number.
  struct stat written {};
  ASSERT_EQ(::stat(FilePath().c_str(), &written), 0);
  // The temporary object is destroyed at the end of this statement, so any save it still had to
  // make is done before the second stat.
  TRegIniFile(Store, Vendor).DeleteKey("Morvane", "Scale");
  struct stat after {};
  ASSERT_EQ(::stat(FilePath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, written.st_ino) << "nothing to remove: the file is not replaced";
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_F(SettingsFileTest, DamagedFilesReadWhatIsReadableAndStillSave) {
  const std::string section = "[Software\\Tessaline\\Morvane]\n";
  struct Case {
    const char* what;
    std::string text;
    std::int32_t x;
  };
  // Each x is what a read must give, with 500 for nothing usable. With duplicate sections, X=1 is
  // followed by X=2 under [A], which does not count, and then by X=42 in the repeated section,
  // which wins. After the broken header "[Other] ; note" no section is open, so its X=42 is
  // ignored and 1 stands. The literal with the zero byte is split because "\02" would be read as
  // one octal escape. The last case exceeds MaxSettingsFileSize, so even its valid first lines are
  // not used.
  const Case cases[] = {
      {"no newline at the end", section + "X=42", 42},
      {"byte-order mark", "\xEF\xBB\xBF" + section + "X=42\n", 42},
      {"CRLF line ends", "[Software\\Tessaline\\Morvane]\r\nX=42\r\n", 42},
      {"blanks and case in the header", "  [ software\\TESSALINE\\morvane ]\t\nx=42\n", 42},
      {"duplicate names: the last counts", section + "X=1\nX=42\n", 42},
      {"duplicate sections", section + "X=1\n[A]\nX=2\n" + section + "X=42\n", 42},
      {"a very long line", std::string(300000, 'a') + "\n" + section + "X=42\n", 42},
      {"a zero byte in the value",
       section + "X=4\0"
                 "2\n"s,
       4},
      {"binary bytes", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[]==\n"s, 500},
      {"no section", "X=42\n", 500},
      {"another section only", "[Software\\Tessaline\\Other]\nX=42\n", 500},
      {"an unclosed header", "[Software\\Tessaline\\Morvane\nX=42\n", 500},
      {"a broken header ends the section", section + "X=1\n[Other] ; note\nX=42\n", 1},
      {"a commented value", section + ";X=42\n# X=43\n", 500},
      {"no equals sign", section + "X 42\n", 500},
      {"a blank after the number", section + "X=42 \n", 500},
      {"old Mac line ends", "[Software\\Tessaline\\Morvane]\rX=42\r", 500},
      {"larger than a settings file can be",
       section + "X=42\n" + std::string(MaxSettingsFileSize, '#'), 500},
  };
  for (const Case& c : cases) {
    WriteWholeFile(FilePath(), c.text);
    EXPECT_EQ(ReadX(), c.x) << c.what;
    // Whatever the damage, a save must succeed and its value must be readable afterwards, even
    // where the old text gave nothing.
    EXPECT_EQ(WriteError("X", 9), "no error") << c.what;
    EXPECT_EQ(ReadX(), 9) << c.what;
  }
}

TEST_F(SettingsFileTest, FailuresToWriteGiveTheSaveErrors) {
  // A folder where the file should be: nothing to read, nothing replaced.
  std::filesystem::create_directories(FilePath());
  EXPECT_EQ(ReadX(), 500);
  // The folder exists, so the section can be set up and the failure is reported for the value.
  EXPECT_EQ(WriteError("X", 1), "'X' の設定に失敗しました");
  EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
  // A file where the folder should be: the section cannot be created.
  std::filesystem::remove_all(Folder.Path("tessaline"));
  // The parent of the settings file is now a regular file, so the error names the section and not
  // the value.
  WriteWholeFile(Folder.Path("tessaline"), "not a folder");
  EXPECT_EQ(ReadX(), 500);
  EXPECT_EQ(WriteError("X", 1), "ｷｰ Morvane の作成に失敗しました");
  // No home at all.
  TSettingsFileStore nowhere("");
  EXPECT_EQ(TRegIniFile(nowhere, Vendor).ReadInteger("Morvane", "X", 500), 500);
  // Checks the type of the exception, not its text.
  EXPECT_THROW(TRegIniFile(nowhere, Vendor).WriteInteger("Morvane", "X", 1), ERegistryException);
}

TEST_F(SettingsFileTest, AnUnreadableFileStartsWithDefaultsAndIsReplacedAtSave) {
  WriteWholeFile(FilePath(), "[Software\\Tessaline\\Morvane]\nX=42\n");
  ::chmod(FilePath().c_str(), 0);
  // Root may read every file, so the clock's part runs without that right.
  RunBoundByFileModes([&] {
    // Confirms the premise: if the file could still be opened, the reads below would prove
    // nothing. An ASSERT inside the lambda leaves just the lambda, so the checks after it still
    // run.
    ASSERT_FALSE(TFileHandle(::open(FilePath().c_str(), O_RDONLY)).IsOpen()) << "still readable";
    EXPECT_EQ(ReadX(), 500);
    // Replacing a file by rename needs write permission on its folder, not on the file, so the
    // save works although the old file has mode 0.
    EXPECT_EQ(WriteError("X", 7), "no error") << std::strerror(errno);
    EXPECT_EQ(ReadX(), 7);
  });
  // The old text could not be read, so the new file is built from the saved value alone.
  EXPECT_EQ(ReadWholeFile(FilePath()), "[Software\\Tessaline\\Morvane]\nX=7\n");
  struct stat info {};
  ASSERT_EQ(::stat(FilePath().c_str(), &info), 0);
  // The mode 0 of the old file is not carried over, or the settings would be unreadable again at
  // the next start.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsFileTest, AFullDiskLeavesTheOldFile) {
  // The file is 4035 bytes long, and a save that keeps the filler is far above the limit of 1000
  // set below.
  const std::string before =
      "[Software\\Tessaline\\Morvane]\nX=42\n" + std::string(4000, ';') + "\n";
  WriteWholeFile(FilePath(), before);
  // The child may write no file beyond 1000 bytes, as on a full disk.
  const pid_t child = ::fork();
  // The limit is set in a child because it would otherwise hold for the tests that follow in this
  // process.
  ASSERT_GE(child, 0);
  // SIGXFSZ would kill the process at the limit; when it is ignored, the write fails with an error
  // that the store can report. _exit skips the fixture's destructors, so the child does not remove
  // the scratch folder the parent still needs.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(WriteError("X", 1) == "'X' の設定に失敗しました" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child's result travels in its exit status, 0 for the expected message. A signal or another
  // message fails here.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadWholeFile(FilePath()), before);
  EXPECT_FALSE(TemporaryFilesLeft());
}

// However many values a save holds, the file is read once and replaced
// once: one file renamed into the folder.
TEST_F(SettingsFileTest, ASaveIsOneReplacementOfTheFile) {
  WriteWholeFile(FilePath(), "[Software\\Tessaline\\Morvane]\nX=42\n");
  // Non-blocking, so the read loop below ends once the queue is empty instead of waiting for more
  // events.
  const TFileHandle watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  ASSERT_TRUE(watch.IsOpen());
  // The watch is on the folder, where the rename is reported, and starts after the file was
  // written, so that the test's own opening is not counted.
  ASSERT_GE(
      ::inotify_add_watch(watch.Fd(), Folder.Path("tessaline").c_str(), IN_MOVED_TO | IN_OPEN), 0);
  {
    TRegIniFile ini(Store, Vendor);
    EXPECT_EQ(ini.ReadInteger("Morvane", "X", 500), 42);
    for (const char* name : {"X", "Y", "Visible", "Top", "Normal", "Bottom"})
      ini.WriteInteger("Morvane", name, 1);
    // The destructor runs after this at the end of the block; it must not save again, or two
    // renames would be counted.
    ini.UpdateFile();
  }
  int renamed = 0;
  int opened = 0;
  // The buffer is read as inotify_event records below, so it needs their alignment.
  alignas(inotify_event) char events[4096];
  for (ssize_t got; (got = ::read(watch.Fd(), events, sizeof events)) > 0;)
    for (char* at = events; at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      renamed += (event->mask & IN_MOVED_TO) != 0;
      // Opening the folder is reported too. The directory flag is tested before the name because
      // an event for the watched folder itself carries no name. The name check then leaves out the
      // temporary file.
      opened += (event->mask & IN_OPEN) && !(event->mask & IN_ISDIR) &&
                std::string_view(event->name) == "morvane.ini";
      // Records differ in length: the name, with its padding, follows the fixed part and takes len
      // bytes.
      at += sizeof(inotify_event) + event->len;
    }
  EXPECT_EQ(renamed, 1);
  EXPECT_EQ(opened, 1) << "the file is read once";
  EXPECT_EQ(ReadWholeFile(FilePath()),
            "[Software\\Tessaline\\Morvane]\nX=1\nY=1\nVisible=1\nTop=1\nNormal=1\nBottom=1\n");
}

// A save that was killed leaves its temporary file; the next run takes it
// away as it opens the settings, and leaves every other file alone.
TEST_F(SettingsFileTest, WhatAKilledSaveLeftGoesAtTheNextStart) {
  WriteWholeFile(FilePath(), "[Software\\Tessaline\\Morvane]\nX=42\n");
  // A leftover has a leading dot, the file's name and six more characters. The others each miss
  // one part: a suffix of four characters, no leading dot, or another file's name.
  const std::string leftover = Folder.Path("tessaline/.morvane.ini.Ab3dEf");
  const std::string others[] = {Folder.Path("tessaline/.morvane.ini.keep"),
                                Folder.Path("tessaline/morvane.ini.AbCdEf"),
                                Folder.Path("tessaline/.other.ini.AbCdEf")};
  WriteWholeFile(leftover, "[Software\\Tessaline\\Morvane]\nX=7\n");
  for (const std::string& other : others) WriteWholeFile(other, "x");
  // Store was made before the leftover existed, so the clean-up happens when the settings are
  // opened, not when the store is constructed. The result is 42, not the leftover's 7.
  EXPECT_EQ(ReadX(), 42);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  for (const std::string& other : others) EXPECT_TRUE(std::filesystem::exists(other)) << other;
}

// A second start, or a check of a character, reads the language while the
// clock may be saving: the running clock's temporary file stays, and a
// reader that finds no settings leaves no folder behind.
TEST_F(SettingsFileTest, ReadingTheLanguageTouchesNothing) {
  const std::string text = "[Software\\Tessaline\\Morvane]\nX=42\nLanguage=en\n";
  WriteWholeFile(FilePath(), text);
  // The same name that opening the settings removes in the test above; reading the language must
  // leave it.
  const std::string saving = Folder.Path("tessaline/.morvane.ini.Ab3dEf");
  WriteWholeFile(saving, "[Software\\Tessaline\\Morvane]\nX=7\n");
  EXPECT_EQ(LoadLanguage(Store), TLanguage::English);
  EXPECT_TRUE(std::filesystem::exists(saving));
  EXPECT_EQ(ReadWholeFile(FilePath()), text);
  // Neither "nobody" nor the folder inside it exists, so checking the outer one shows that no part
  // of the path was created.
  TSettingsFileStore elsewhere(Folder.Path("nobody/tessaline/morvane.ini"));
  EXPECT_EQ(LoadLanguage(elsewhere), TLanguage::Japanese);
  EXPECT_FALSE(std::filesystem::exists(Folder.Path("nobody")));
}

TEST_F(SettingsFileTest, ALinkedFileIsReplacedBehindItsLink) {
  WriteWholeFile(Folder.Path("dotfiles/morvane.ini"), "[Software\\Tessaline\\Morvane]\nX=42\n");
  std::filesystem::create_directories(Folder.Path("tessaline"));
  // The target is relative and is resolved from the folder of the link, "tessaline", which is why
  // it starts with "..".
  std::filesystem::create_symlink("../dotfiles/morvane.ini", FilePath());
  EXPECT_EQ(ReadX(), 42);
  EXPECT_EQ(WriteError("X", 8), "no error");
  // A rename onto the link's own path would put a regular file in its place, so the save has to
  // replace the target instead.
  EXPECT_TRUE(std::filesystem::is_symlink(FilePath()));
  EXPECT_EQ(ReadWholeFile(Folder.Path("dotfiles/morvane.ini")),
            "[Software\\Tessaline\\Morvane]\nX=8\n");
}

}  // namespace
