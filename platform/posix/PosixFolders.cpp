/*
 * Lists folders, reads whole files and stamps them for the character code, and works out which
 * folders characters may sit in. The folder list is built afresh at each call from the environment
 * plus one process-wide build-tree entry, so UseBuildTreeCharacters has to run before
 * CharacterFolders for that entry to appear. Failures come back as empty lists, a file status or a
 * default look, not as exceptions thrown here.
 */
#include "platform/posix/PosixFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/posix/FileSystem.h"

namespace {

constexpr const char* CharactersBelowData = "/morvane/characters";

struct TFolderCloser {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

std::string& BuildTreeCharacters() {
  static std::string folder;
  return folder;
}

// The same file, by device and inode, however a path leads to it.
bool IsRunningProgram(const std::string& path) {
  // Both lookups must succeed, so where /proc is not mounted no path counts as the running
  // program.
  struct stat running {};
  struct stat named {};
  return ::stat("/proc/self/exe", &running) == 0 && ::stat(path.c_str(), &named) == 0 &&
         running.st_dev == named.st_dev && running.st_ino == named.st_ino;
}

std::uint64_t Nanoseconds(const timespec& time) {
  // 2 s and 5 ns give 2000000005; the cast comes first so that the product is taken in 64 bits.
  return static_cast<std::uint64_t>(time.tv_sec) * 1000000000U +
         static_cast<std::uint64_t>(time.tv_nsec);
}

}  // namespace

// Names come in the order the system lists them, unsorted; a folder that cannot be opened gives
// none.
std::vector<std::string> TPosixFolders::SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, TFolderCloser> listing(::opendir(folder.c_str()));
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (IsFolder(Join(folder, name))) names.push_back(name);
  }
  return names;
}

std::string TPosixFolders::Join(const std::string& folder, const std::string& name) const {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

TFileRead TPosixFolders::ReadFile(const std::string& path, std::size_t limit) {
  const TFileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.IsOpen())
    return {errno == ENOENT || errno == ENOTDIR ? TFileStatus::Missing : TFileStatus::Unreadable,
            {}};
  struct stat info {};
  if (::fstat(file.Fd(), &info) != 0 || !S_ISREG(info.st_mode))
    return {TFileStatus::Unreadable, {}};
  // Checked before the buffer is sized, so limit also bounds the memory taken.
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return {TFileStatus::TooLarge, {}};
  TFileRead read{TFileStatus::Read, {}};
  // One byte more than the file holds tells a file that grows while it is
  // read, which is not read at all.
  const auto size = static_cast<std::size_t>(info.st_size);
  // For a file of 10 bytes the buffer has 11: if 11 arrive, the file grew and is refused; if it
  // shrank and 7 arrive, those 7 are returned as read.
  read.Bytes.resize(size + 1);
  std::size_t done = 0;
  while (done < read.Bytes.size()) {
    const ssize_t got = ::read(file.Fd(), read.Bytes.data() + done, read.Bytes.size() - done);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return {TFileStatus::Unreadable, {}};
    }
    done += static_cast<std::size_t>(got);
  }
  if (done > size) return {TFileStatus::Unreadable, {}};
  read.Bytes.resize(done);
  return read;
}

// The path as ReadFile opens it: a link is followed.
TFileLook TPosixFolders::Look(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, static_cast<std::uint64_t>(info.st_size), Nanoseconds(info.st_mtim),
          static_cast<std::uint64_t>(info.st_ino), Nanoseconds(info.st_ctim)};
}

std::string UserCharacterFolder() {
  const std::string user = BaseFolder("XDG_DATA_HOME", ".local/share");
  // Without the test, an empty base would turn into /morvane/characters at the root.
  return user.empty() ? user : user + CharactersBelowData;
}

std::vector<std::string> CharacterFolders() {
  std::vector<std::string> folders;
  const std::string user = UserCharacterFolder();
  if (!user.empty()) folders.push_back(user);
  const char* named = std::getenv("XDG_DATA_DIRS");
  // A variable set to nothing counts as unset and gets the default folders.
  for (const std::string& dir :
       AbsoluteFolders(named && *named ? named : "/usr/local/share/:/usr/share/"))
    folders.push_back(dir + CharactersBelowData);
  if (!BuildTreeCharacters().empty()) folders.push_back(BuildTreeCharacters());
  return folders;
}

void UseBuildTreeCharacters(const std::string& builtProgram, const std::string& folder) {
  // Any other program clears the entry, also one set by an earlier call.
  BuildTreeCharacters() = IsRunningProgram(builtProgram) ? folder : std::string();
}
