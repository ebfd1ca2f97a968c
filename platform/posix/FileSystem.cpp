/*
 * Finds the user's folders, makes chains of folders and replaces files whole. ReplaceFile ties
 * most of the helpers together: it clears old leftovers, fills and flushes a temporary file beside
 * the target, renames it over the target and flushes the folder. Until the rename, any early
 * return lets TTemporaryFile remove the unfinished file. The temporary name built there and the
 * pattern in IsLeftoverOf must stay in step, or leftovers will no longer be found.
 */
#include "platform/posix/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t TemporarySuffixLength = 6;  // the XXXXXX of mkostemp

// A temporary file that is removed unless it was kept.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(std::string pattern)
      : FPath(std::move(pattern)), FHandle(::mkostemp(FPath.data(), O_CLOEXEC)) {
    // mkostemp has written the real name over the X's in FPath. An empty path marks failure, both
    // for the caller and for the destructor, which then removes nothing.
    if (!FHandle.IsOpen()) FPath.clear();
  }
  ~TTemporaryFile() {
    if (!FPath.empty()) ::unlink(FPath.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  TFileHandle& Handle() { return FHandle; }
  const std::string& Path() const { return FPath; }
  void Keep() { FPath.clear(); }

 private:
  std::string FPath;  // declared before the handle: the handle's creation fills it in
  TFileHandle FHandle;
};

// For a bare name rfind gives npos, and adding 1 wraps it to 0, so the whole name is returned.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    // One write may take only part of the data, and the loop goes on with the rest. A result of
    // zero counts as failure, since retrying it might never end.
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Flushes the folder, so that the rename itself is on disk. File systems
// that cannot flush a folder answer EINVAL or ENOTSUP: the rename stands.
bool FlushFolder(const std::string& folder) {
  TFileHandle handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!handle.IsOpen()) return false;
  return ::fsync(handle.Fd()) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// What a replacement that was killed leaves: a temporary file of the name's
// pattern in the file's folder, whole or not, that was never renamed.
bool IsLeftoverOf(const std::string& name, std::string_view entry) {
  const std::string prefix = "." + name + ".";
  // For "a.ini" the prefix ".a.ini." has 7 characters, so only names of 13 match: ".a.ini.Xy12Zq"
  // does, ".a.ini.old" does not.
  return entry.size() == prefix.size() + TemporarySuffixLength && entry.starts_with(prefix);
}

}  // namespace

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
  // Forgotten whatever close answered: the number may already belong to another file, which a
  // second close would hit. For the same reason EINTR counts as closed.
  FFd = -1;
  return result == 0 || errno == EINTR;
}

TFileSystemCalls& FileSystemCalls() {
  // Made once and returned by reference, so a function put in its place stays in force until it is
  // changed back.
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
  // pw_dir points into buffer; the returned string copies it before the buffer goes.
  return IsAbsolute(found->pw_dir) ? found->pw_dir : "";
}

std::string BaseFolder(const char* variable, const char* inHome) {
  const char* named = std::getenv(variable);
  if (IsAbsolute(named)) return named;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/" + inHome;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/etc" gives "/", where cutting at the slash would give an empty path; "/a/b" gives "/a".
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool ReplaceFile(const std::string& path, std::string_view text) {
  const std::string folder = FolderOf(path);
  // Must come before the new temporary file is made, as that file's name fits the same pattern.
  RemoveReplaceLeftovers(path);
  // In the target's own folder, because rename cannot move a file to another file system.
  TTemporaryFile temporary(folder + "/." + NameOf(path) + ".XXXXXX");
  if (temporary.Path().empty()) return false;
  struct stat old {};
  // mkostemp makes the file private to its owner, so the old mode is carried over: 0444 becomes
  // 0644 with the owner's bits added.
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ::fchmod(temporary.Handle().Fd(), (old.st_mode & 07777) | S_IRUSR | S_IWUSR);
  // The data must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (!WriteAll(temporary.Handle().Fd(), text) || ::fsync(temporary.Handle().Fd()) != 0 ||
      !temporary.Handle().Close())
    return false;
  if (::rename(temporary.Path().c_str(), path.c_str()) != 0) return false;
  // The temporary name no longer exists, so the destructor has nothing to remove.
  temporary.Keep();
  return FlushFolder(folder);
}

void RemoveReplaceLeftovers(const std::string& path) {
  const std::string name = NameOf(path);
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(FolderOf(path).c_str()), ::closedir);
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing.get()))
    if (IsLeftoverOf(name, entry->d_name)) ::unlinkat(::dirfd(listing.get()), entry->d_name, 0);
}

std::vector<std::string> AbsoluteFolders(std::string_view list) {
  std::vector<std::string> folders;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    std::string folder(list.substr(0, colon));
    list.remove_prefix(colon == list.npos ? list.size() : colon + 1);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // From ":/usr//:rel:/" come "/usr" and "/": the empty and relative items are dropped, and a
    // lone slash is not trimmed.
    if (IsAbsolute(folder.c_str())) folders.push_back(folder);
  }
  return folders;
}

bool MakeFolders(const std::string& folder) {
  // Goes from the top down, as mkdir needs the parent: "/a/b" makes "/a", then "/a/b". The search
  // starts at 1 to pass the leading slash, and the last round, with npos, takes the whole path.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (FileSystemCalls().MakeFolder(part.c_str(), 0700) != 0 && !IsFolder(part)) return false;
    if (slash == std::string::npos) return true;
  }
}
