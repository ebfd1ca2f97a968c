#include "platform/posix/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/posix/FileSystem.h"

namespace {

// Reads up to limit + 1 bytes, so that a larger file shows as one.
std::optional<std::string> ReadUpTo(int fd, std::size_t limit) {
  std::string data;
  char buffer[65536];
  while (data.size() <= limit) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  return data;
}

// The file a symbolic link leads to; the path itself otherwise.
std::string ResolvedPath(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

std::string SettingsFilePath() {
  const std::string folder = BaseFolder("XDG_CONFIG_HOME", ".config");
  return folder.empty() ? "" : folder + "/tessaline/morvane.ini";
}

// A key reads and writes through its store, which holds what the file says.
class TSettingsFileStore::TKey : public TStoreKey {
 public:
  TKey(TSettingsFileStore& store, std::string path) : FStore(store), FPath(std::move(path)) {}

  std::optional<TValueInfo> ValueInfo(std::string_view name) override {
    const std::optional<std::string> value = ValueData(name);
    if (!value) return std::nullopt;
    return TValueInfo{REG_SZ, value->size()};
  }

  std::optional<std::string> ValueData(std::string_view name) override {
    return FStore.Content().Text.Value(FPath, name);
  }

  bool SetText(std::string_view name, std::string_view text) override {
    return FStore.Change(
        [&](TSettingsText& changed) { return changed.SetValue(FPath, name, text); });
  }

  // A value that is not there is gone already: the file is left alone.
  bool DeleteValue(std::string_view name) override {
    if (!FStore.Content().Text.Value(FPath, name)) return true;
    return FStore.Change([&](TSettingsText& changed) { return changed.DeleteValue(FPath, name); });
  }

 private:
  TSettingsFileStore& FStore;
  std::string FPath;
};

std::unique_ptr<TStoreKey> TSettingsFileStore::OpenKey(std::string_view path, bool create) {
  if (FPath.empty()) return nullptr;
  if (create ? !TSettingsText::CanWriteSection(path) || !MakeFolders(FolderOf(FPath))
             : !Content().Text.HasKey(path))
    return nullptr;
  // What killed saves of an earlier run left goes as this run first opens
  // the settings to keep them.
  if (create && !std::exchange(FLeftoversRemoved, true)) RemoveSettingsLeftovers(FPath);
  return std::make_unique<TKey>(*this, std::string(path));
}

void TSettingsFileStore::BeginWrites() { ++FWriters; }

bool TSettingsFileStore::EndWrites() {
  if (FWriters == 0 || --FWriters > 0) return true;
  const std::optional<TSettingsFileContent> held = std::exchange(FHeld, std::nullopt);
  if (!std::exchange(FChanged, false)) return true;
  return WriteSettingsFile(FPath, held->Text.Text());
}

// Read once while writers hold it, afresh at each use otherwise.
const TSettingsFileContent& TSettingsFileStore::Content() {
  if (!FHeld || FWriters == 0) FHeld = ReadSettingsFile(FPath);
  return *FHeld;
}

bool TSettingsFileStore::Change(const std::function<bool(TSettingsText&)>& edit) {
  if (!Content().Writable) return false;
  TSettingsText changed = FHeld->Text;
  if (!edit(changed)) return false;
  if (FWriters == 0 && !WriteSettingsFile(FPath, changed.Text())) return false;
  FHeld->Text = std::move(changed);
  if (FWriters > 0) FChanged = true;
  return true;
}

TSettingsFileContent ReadSettingsFile(const std::string& path) {
  // Non-blocking, so that a pipe in the file's place cannot stall the read.
  TFileHandle handle(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!handle.IsOpen()) {
    // A missing file is made at the first save; so is one that may not be
    // read, since what it holds can never serve the clock. Anything else in
    // the file's place is left alone.
    const int error = errno;
    struct stat info {};
    const bool unreadableFile = (error == EACCES || error == EPERM) &&
                                ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    return {TSettingsText(), error == ENOENT || unreadableFile};
  }
  struct stat info {};
  if (::fstat(handle.Fd(), &info) != 0 || !S_ISREG(info.st_mode)) return {TSettingsText(), false};
  const std::optional<std::string> data = ReadUpTo(handle.Fd(), MaxSettingsFileSize);
  if (!data) return {TSettingsText(), false};
  if (data->size() > MaxSettingsFileSize) return {TSettingsText(), true};
  return {TSettingsText(*data), true};
}

bool WriteSettingsFile(const std::string& path, const std::string& text) {
  return ReplaceFile(ResolvedPath(path), text);
}

void RemoveSettingsLeftovers(const std::string& path) {
  RemoveReplaceLeftovers(ResolvedPath(path));
}
