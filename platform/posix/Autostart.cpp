#include "platform/posix/Autostart.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/formats/DesktopEntry.h"
#include "platform/posix/FileSystem.h"
#include "platform/posix/PosixFolders.h"

namespace {

// More than any entry holds; a larger file is not read.
constexpr std::size_t EntryLimit = 64 * 1024;

// The entry at path as the session reads it, through a link; nothing when
// there is none to read.
std::optional<std::string> ReadEntry(const std::string& path) {
  TPosixFolders files;
  const TFileRead read = files.ReadFile(path, EntryLimit);
  if (read.Status != TFileStatus::Read) return std::nullopt;
  return std::string(read.Bytes.begin(), read.Bytes.end());
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

TAutostartFolders AutostartFolders() {
  TAutostartFolders folders;
  const std::string config = BaseFolder("XDG_CONFIG_HOME", ".config");
  if (!config.empty()) folders.User = config + "/autostart";
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  for (const std::string& folder : AbsoluteFolders(dirs && *dirs ? dirs : "/etc/xdg"))
    folders.System.push_back(folder + "/autostart");
  return folders;
}

TAutostart::TAutostart(TAutostartFolders folders, std::string shippedEntry, std::string program)
    : FFolders(std::move(folders)),
      FShippedEntry(std::move(shippedEntry)),
      FProgram(std::move(program)) {}

std::string TAutostart::UserEntry() const {
  return FFolders.User.empty() ? std::string() : FFolders.User + "/" + AutostartFileName;
}

bool TAutostart::Starts() const {
  std::vector<std::string> entries;
  if (!FFolders.User.empty()) entries.push_back(UserEntry());
  for (const std::string& folder : FFolders.System)
    entries.push_back(folder + "/" + AutostartFileName);
  for (const std::string& path : entries)
    if (const std::optional<std::string> entry = ReadEntry(path)) return EntryStartsAtLogIn(*entry);
  return false;
}

bool TAutostart::Set(bool start) const {
  const std::string path = UserEntry();
  if (path.empty()) return false;
  if (start) {
    if (FProgram.empty() || !MakeFolders(FFolders.User)) return false;
    return ReplaceFile(path, EntryStarting(FShippedEntry, FProgram)) && Starts();
  }
  if (Exists(path) && ::unlink(path.c_str()) != 0) return false;
  if (Starts() && !(MakeFolders(FFolders.User) && ReplaceFile(path, HiddenEntry(FShippedEntry))))
    return false;
  return !Starts();
}

// A program replaced while it runs, as an upgrade replaces it, is named
// with " (deleted)" after its path; the path names the new one.
std::string RunningProgram() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
  std::string program(path, static_cast<std::size_t>(length));
  constexpr std::string_view deleted = " (deleted)";
  if (program.ends_with(deleted)) program.resize(program.size() - deleted.size());
  return IsAbsolute(program.c_str()) ? program : std::string();
}
