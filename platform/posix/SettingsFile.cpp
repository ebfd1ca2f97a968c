#include "platform/posix/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/posix/FileSystem.h"

namespace {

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

class TSettingsFileKey : public TStoreKey {
 public:
  TSettingsFileKey(std::string filePath, std::string keyPath, TSettingsFileContent content)
      : FFilePath(std::move(filePath)),
        FKeyPath(std::move(keyPath)),
        FContent(std::move(content)) {}

  std::optional<TValueInfo> ValueInfo(std::string_view name) override {
    const std::optional<std::string> value = FContent.Text.Value(FKeyPath, name);
    if (!value) return std::nullopt;
    return TValueInfo{REG_SZ, value->size()};
  }

  std::optional<std::string> ValueData(std::string_view name) override {
    return FContent.Text.Value(FKeyPath, name);
  }

  bool SetText(std::string_view name, std::string_view text) override {
    if (!FContent.Writable) return false;
    TSettingsText changed = FContent.Text;
    if (!changed.SetValue(FKeyPath, name, text)) return false;
    if (!WriteSettingsFile(FFilePath, changed.Text())) return false;
    FContent.Text = std::move(changed);
    return true;
  }

 private:
  std::string FFilePath;
  std::string FKeyPath;
  TSettingsFileContent FContent;
};

}  // namespace

std::string SettingsFilePath() {
  const std::string folder = BaseFolder("XDG_CONFIG_HOME", ".config");
  return folder.empty() ? "" : folder + "/tessaline/morvane.ini";
}

std::unique_ptr<TStoreKey> TSettingsFileStore::OpenKey(std::string_view path, bool create) {
  if (FPath.empty()) return nullptr;
  TSettingsFileContent content = ReadSettingsFile(FPath);
  if (create ? !TSettingsText::CanWriteSection(path) || !MakeFolders(FolderOf(FPath))
             : !content.Text.HasKey(path))
    return nullptr;
  return std::make_unique<TSettingsFileKey>(FPath, std::string(path), std::move(content));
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
