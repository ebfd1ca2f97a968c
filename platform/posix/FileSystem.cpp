/*
 * Gives the file code above it owned descriptors, folder lookups and folder making. Lookups go
 * from an environment variable to the home folder, and a relative path counts as unset at each
 * stage. Folders are made through the table in FileSystemCalls, read at the time of each call.
 */
#include "platform/posix/FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
  if (this != &other) {
    Close();
    FFd = std::exchange(other.FFd, -1);
  }
  return *this;
}

bool TFileHandle::Close() {
  if (FFd < 0) return true;
  const int result = ::close(FFd);
  // Cleared even when close fails, so the destructor cannot close a number the system may have
  // given out again.
  FFd = -1;
  return result == 0 || errno == EINTR;
}

TFileSystemCalls& FileSystemCalls() {
  static TFileSystemCalls calls{
      [](const char* path, mode_t mode) { return ::mkdir(path, mode); },
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }};
  return calls;
}

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return "";
  return IsAbsolute(found->pw_dir) ? found->pw_dir : "";
}

std::string BaseFolder(const char* variable, const char* inHome) {
  const char* named = std::getenv(variable);
  if (IsAbsolute(named)) return named;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/" + inHome;
}

bool MakeFolders(const std::string& folder) {
  // Starts at 1 to skip the root's slash. For "/a/b" the parts are "/a", then, with no slash left,
  // the whole "/a/b".
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (FileSystemCalls().MakeFolder(part.c_str(), 0700) != 0 && !IsFolder(part)) return false;
    if (slash == std::string::npos) return true;
  }
}
