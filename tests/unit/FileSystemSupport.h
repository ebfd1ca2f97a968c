// Fixtures for the suites of the POSIX file code: a private scratch folder,
// the environment, the file system's answers, and the file modes that bind
// root as they bind any other user.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "platform/posix/FileSystem.h"

// A private folder, removed with its contents.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    FPath = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  std::string Path(const std::string& name = "") const {
    return name.empty() ? FPath.string() : (FPath / name).string();
  }

 private:
  std::filesystem::path FPath;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Sets an environment variable for the life of the object; null unsets it.
class TEnvironment {
 public:
  TEnvironment(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~TEnvironment() {
    if (FOld)
      ::setenv(FName, FOld->c_str(), 1);
    else
      ::unsetenv(FName);
  }
  TEnvironment(const TEnvironment&) = delete;
  TEnvironment& operator=(const TEnvironment&) = delete;

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

// Puts other calls in the place of the file system's for the life of the
// object.
class TFileSystemAnswers {
 public:
  explicit TFileSystemAnswers(TFileSystemCalls calls)
      : FSystem(std::exchange(FileSystemCalls(), std::move(calls))) {}
  ~TFileSystemAnswers() { FileSystemCalls() = std::move(FSystem); }
  TFileSystemAnswers(const TFileSystemAnswers&) = delete;
  TFileSystemAnswers& operator=(const TFileSystemAnswers&) = delete;

 private:
  TFileSystemCalls FSystem;
};

// Runs body on a thread of its own that has given up the capabilities by
// which root passes over file modes, so that a folder it may not write and
// a file it may not open are what they are for any other user. Capabilities
// belong to one thread, so the rest of the process keeps them.
inline void RunBoundByFileModes(const std::function<void()>& body) {
  std::thread thread([&body] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
      const __u32 bit = 1u << (capability % 32);
      data[capability / 32].effective &= ~bit;
      data[capability / 32].permitted &= ~bit;
      data[capability / 32].inheritable &= ~bit;
    }
    ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
    body();
  });
  thread.join();
}
