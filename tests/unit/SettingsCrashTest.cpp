// A process that saves its settings in a loop is killed at random moments;
// after each kill the file must read whole, with every value of one save,
// and at most one temporary file beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/library/Registry.h"
#include "platform/posix/SettingsFile.h"
#include "unit/FileSystemSupport.h"

namespace {

constexpr const char* Vendor = "Software\\Tessaline";
const char* const Names[] = {"X", "Y", "Visible", "Top", "Normal", "Bottom"};

// Other content, large enough that a save takes more than one write.
std::string OtherSections() {
  std::string text = "; kept across every save\n[Software\\Tessaline\\Other]\n";
  for (int i = 0; i < 400; ++i)
    text += "Key" + std::to_string(i) + "=" + std::string(40, 'v') + "\n";
  return text + "\n";
}

std::string SettingsText(const int (&values)[6]) {
  std::string text = OtherSections() + "[Software\\Tessaline\\Morvane]\n";
  for (int i = 0; i < 6; ++i) text += Names[i] + ("=" + std::to_string(values[i])) + "\n";
  return text;
}

// Saves round after round, as the clock saves: each value set to the
// round's number, then the whole save written at once.
[[noreturn]] void SaveForEver(const std::string& path, int ready) {
  try {
    TSettingsFileStore store(path);
    int round = TRegIniFile(store, Vendor).ReadInteger("Morvane", "Bottom", -1) + 1;
    if (::write(ready, "r", 1) != 1) ::_exit(3);
    for (;; ++round) {
      TRegIniFile ini(store, Vendor);
      for (const char* name : Names) ini.WriteInteger("Morvane", name, round);
      ini.UpdateFile();
    }
  } catch (...) {
    ::_exit(2);
  }
}

// The six values of a whole file, all of one round.
bool ReadsWhole(const std::string& text, int (&values)[6]) {
  const TSettingsText parsed(text);
  for (int i = 0; i < 6; ++i) {
    const std::optional<std::string> value = parsed.Value("Software\\Tessaline\\Morvane", Names[i]);
    if (!value) return false;
    values[i] = std::stoi(*value);
  }
  for (int i = 1; i < 6; ++i)
    if (values[i] != values[0]) return false;
  return text == SettingsText(values);
}

int TemporaryFiles(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    count += entry.path().filename().string().starts_with(".morvane.ini.");
  return count;
}

TEST(SettingsFileCrash, AKilledSaveLeavesTheOldFileOrTheNew) {
  TScratchFolder folder;
  const std::string path = folder.Path("tessaline/morvane.ini");
  WriteWholeFile(path, SettingsText({0, 0, 0, 0, 0, 0}));
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
  int values[6] = {};
  for (int kill = 0; kill < 100; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      SaveForEver(path, ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the saving process ended early, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process failed, status " << status;
    const std::string text = ReadWholeFile(path);
    ASSERT_TRUE(ReadsWhole(text, values)) << "after kill " << kill << ":\n" << text;
    ASSERT_LE(TemporaryFiles(folder.Path("tessaline")), 1) << "after kill " << kill;
  }
  EXPECT_GT(values[0], 0) << "no save completed in any run";
  TSettingsFileStore store(path);
  TRegIniFile ini(store, Vendor);
  ini.WriteInteger("Morvane", "X", 1);
  ini.UpdateFile();
  EXPECT_EQ(TemporaryFiles(folder.Path("tessaline")), 0) << "the next save leaves none behind";
}

}  // namespace
