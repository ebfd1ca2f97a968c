#include "platform/posix/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Never through a symbolic link, so the lock stays in its folder; never
// waiting on a pipe or a terminal in the file's place.
constexpr int LockFileFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Only letters, digits and a few marks go into a file name.
std::string FileNameOf(const std::string& name) {
  std::string file;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    file += plain ? c : '_';
  }
  return file + ".lock";
}

int Lock(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// In a folder of someone else's, that user could hold the lock file and
// keep the clock from ever starting.
bool IsOwnFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// Something in the lock file's place that is no file: a link, maybe left
// dangling, a pipe, a socket, a folder.
bool IsStaleEntry(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Removes a stale entry. Two clocks that start together may both have seen
// it; the one that comes second must not remove the file the first has made
// and locked meanwhile, so each looks again, and removes, with the folder
// locked.
bool RemoveStaleEntry(const std::string& folder, const std::string& path) {
  TFileHandle guard(FileSystemCalls().Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!guard.IsOpen() || Lock(guard.Fd(), LOCK_EX) != 0) return false;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
  return (S_ISDIR(info.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str())) == 0;
}

// Opens the lock file, for reading alone where it may not be written: a
// lock needs no more. Only a regular file will do.
TFileHandle OpenLockFile(const std::string& path) {
  const auto& open = FileSystemCalls().Open;
  TFileHandle file(open(path.c_str(), O_RDWR | O_CREAT | LockFileFlags, 0600));
  if (!file.IsOpen() && (errno == EACCES || errno == EPERM || errno == EROFS))
    file = TFileHandle(open(path.c_str(), O_RDONLY | LockFileFlags, 0));
  struct stat info {};
  if (file.IsOpen() && (::fstat(file.Fd(), &info) != 0 || !S_ISREG(info.st_mode)))
    return TFileHandle();
  return file;
}

}  // namespace

std::vector<TLockFolder> InstanceLockFolders() {
  std::vector<TLockFolder> folders;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (IsAbsolute(runtime)) folders.push_back({runtime, false});
  const std::string cache = BaseFolder("XDG_CACHE_HOME", ".cache");
  if (!cache.empty()) folders.push_back({cache + "/tessaline", true});
  return folders;
}

TInstanceLock::TInstanceLock(const std::string& name) {
  const std::string fileName = FileNameOf(name);
  for (const TLockFolder& folder : InstanceLockFolders())
    if (LockIn(folder, fileName)) return;
}

// False when no lock can be had in this folder at all, and the next one is
// to be tried. A lock held elsewhere is an answer: trying on would let two
// clocks run.
bool TInstanceLock::LockIn(const TLockFolder& folder, const std::string& fileName) {
  if ((folder.Make && !MakeFolders(folder.Path)) || !IsOwnFolder(folder.Path)) return false;
  const std::string path = folder.Path + "/" + fileName;
  if (IsStaleEntry(path) && !RemoveStaleEntry(folder.Path, path)) return false;
  TFileHandle file = OpenLockFile(path);
  if (!file.IsOpen()) return false;
  if (Lock(file.Fd(), LOCK_EX | LOCK_NB) != 0) {
    FHeldElsewhere = errno == EWOULDBLOCK;
    return FHeldElsewhere;
  }
  FHeld = true;
  FFile = std::move(file);
  return true;
}
