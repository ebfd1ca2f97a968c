/*
 * Takes a lock on a file named after the instance, so that a second process asking for the same
 * name learns it is held. The constructor finds and makes the folder, then tries once without
 * waiting; the lock lasts as long as FFd is open.
 */
#include "platform/qt/InstanceLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFolder() {
  // HOME comes before the password database; empty when neither gives an absolute path.
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !IsAbsolute(found->pw_dir))
    return "";
  return found->pw_dir;
}

// Makes the folder and the folders above it, private to the user.
bool MakeFolders(const std::string& path) {
  // Takes an absolute path: "/home/u/.cache" makes "/home", "/home/u", then the whole. A folder
  // that exists is accepted, anything else in its place fails.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && (errno != EEXIST || !IsFolder(part))) return false;
    if (slash == std::string::npos) return true;
  }
}

// Only letters, digits and a few marks go into a file name.
std::string FileNameOf(const std::string& name) {
  std::string file;
  for (char c : name) {
    // "My App/1" becomes "My_App_1.lock"; with the slash replaced, the name stays inside the
    // folder.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    file += plain ? c : '_';
  }
  return file + ".lock";
}

}  // namespace

std::string InstanceLockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // The runtime folder is used only if it exists already; the cache folder may still have to be
  // made. With just HOME=/home/u this gives "/home/u/.cache/tessaline".
  if (IsAbsolute(runtime) && IsFolder(runtime)) return runtime;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::string folder = IsAbsolute(cache) ? std::string(cache) : HomeFolder();
  if (folder.empty()) return "";
  if (!IsAbsolute(cache)) folder += "/.cache";
  return folder + "/tessaline";
}

TInstanceLock::TInstanceLock(const std::string& name) {
  const std::string folder = InstanceLockFolder();
  if (folder.empty() || !MakeFolders(folder)) return;
  const std::string path = folder + "/" + FileNameOf(name);
  // O_CLOEXEC keeps a started program from inheriting the descriptor and with it the lock;
  // O_NOFOLLOW refuses a symbolic link as the file.
  FFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (FFd < 0) return;
  int result;
  do {
    result = ::flock(FFd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  // Both flags stay false when locking failed for another reason than a holder.
  FHeld = result == 0;
  FHeldElsewhere = result != 0 && errno == EWOULDBLOCK;
}

TInstanceLock::~TInstanceLock() {
  // Closing releases the lock; the file itself stays.
  if (FFd >= 0) ::close(FFd);
}
