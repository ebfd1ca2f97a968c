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
  if (!FFolders.User.empty())
    if (const std::optional<std::string> entry = ReadEntry(UserEntry()))
      return EntryStartsAtLogIn(*entry);
  return SystemStarts();
}

bool TAutostart::SystemStarts() const {
  for (const std::string& folder : FFolders.System)
    if (const std::optional<std::string> entry = ReadEntry(folder + "/" + AutostartFileName))
      return EntryStartsAtLogIn(*entry);
  return false;
}

// Each change is one step, the entry there before or the new one after: a
// hiding entry replaces the user's own at once, and is never missing
// between the two.
bool TAutostart::Set(bool start) const {
  const std::string path = UserEntry();
  if (path.empty()) return false;
  if (start || SystemStarts()) {
    const std::string entry =
        start ? EntryStarting(FShippedEntry, FProgram) : HiddenEntry(FShippedEntry);
    if ((start && FProgram.empty()) || !MakeFolders(FFolders.User) || !ReplaceFile(path, entry))
      return false;
  } else if (Exists(path) && ::unlink(path.c_str()) != 0) {
    return false;
  }
  return Starts() == start;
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
