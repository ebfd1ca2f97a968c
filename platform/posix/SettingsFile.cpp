#include "platform/posix/SettingsFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/posix/FileSystem.h"

namespace {

constexpr std::size_t TemporarySuffixLength = 6;  // the XXXXXX of mkostemp

// A temporary file that is removed unless it was kept.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(std::string pattern)
      : FPath(std::move(pattern)), FHandle(::mkostemp(FPath.data(), O_CLOEXEC)) {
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

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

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

// Flushes the folder, so that the rename itself is on disk. File systems
// that cannot flush a folder answer EINVAL or ENOTSUP: the rename stands.
bool FlushFolder(const std::string& folder) {
  TFileHandle handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!handle.IsOpen()) return false;
  return ::fsync(handle.Fd()) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// The file a symbolic link leads to; the path itself otherwise.
std::string ResolvedPath(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// What a save that was killed leaves: a temporary file of the name's pattern
// in the file's folder, whole or not, that was never renamed.
bool IsLeftoverOf(const std::string& name, std::string_view entry) {
  const std::string prefix = "." + name + ".";
  return entry.size() == prefix.size() + TemporarySuffixLength && entry.starts_with(prefix);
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
    return FStore.Set(FPath, name, text);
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

bool TSettingsFileStore::Set(std::string_view key, std::string_view name, std::string_view text) {
  if (!Content().Writable) return false;
  TSettingsText changed = FHeld->Text;
  if (!changed.SetValue(key, name, text)) return false;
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
  const std::string target = ResolvedPath(path);
  const std::string folder = FolderOf(target);
  RemoveSettingsLeftovers(target);
  TTemporaryFile temporary(folder + "/." + NameOf(target) + ".XXXXXX");
  if (temporary.Path().empty()) return false;
  struct stat old {};
  // The new file keeps the old one's permissions, readable and writable by
  // its owner whatever they were, or it could not be read back.
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ::fchmod(temporary.Handle().Fd(), (old.st_mode & 07777) | S_IRUSR | S_IWUSR);
  if (!WriteAll(temporary.Handle().Fd(), text) || ::fsync(temporary.Handle().Fd()) != 0 ||
      !temporary.Handle().Close())
    return false;
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) return false;
  temporary.Keep();
  return FlushFolder(folder);
}

void RemoveSettingsLeftovers(const std::string& path) {
  const std::string target = ResolvedPath(path);
  const std::string name = NameOf(target);
  const std::string folder = FolderOf(target);
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing.get()))
    if (IsLeftoverOf(name, entry->d_name)) ::unlinkat(::dirfd(listing.get()), entry->d_name, 0);
}
