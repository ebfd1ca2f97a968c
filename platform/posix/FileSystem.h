// What the settings file, the autostart entry and the instance lock share of
// the file system: a file descriptor that closes with its owner, the user's
// folders and the making of them, and the replacement of a file at once.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A file descriptor, closed with its owner.
class TFileHandle {
 public:
  explicit TFileHandle(int fd = -1) : FFd(fd) {}
  ~TFileHandle() { Close(); }
  TFileHandle(TFileHandle&& other) noexcept : FFd(other.FFd) { other.FFd = -1; }
  TFileHandle& operator=(TFileHandle&& other) noexcept;

  int Fd() const { return FFd; }
  bool IsOpen() const { return FFd >= 0; }
  // Closes now; false when the system reports an error, which for a file
  // just written can be the failure of a delayed write.
  bool Close();

 private:
  int FFd;
};

// The calls by which folders are made and lock files opened. A test answers
// in their place for a file system it cannot build on its own machine, such
// as a network one that says "permission denied" for a folder that is there.
struct TFileSystemCalls {
  std::function<int(const char* path, mode_t mode)> MakeFolder;
  std::function<int(const char* path, int flags, mode_t mode)> Open;
};
TFileSystemCalls& FileSystemCalls();

bool IsAbsolute(const char* path);
bool IsFolder(const std::string& path);

// $HOME, else the home folder of the user's entry in the password database;
// empty when neither is an absolute path.
std::string HomeFolder();

// One of the user's base folders: $variable when it holds an absolute path,
// else the folder of that name in the home folder (".config", ".cache");
// empty when there is no home folder either.
std::string BaseFolder(const char* variable, const char* inHome);

// The absolute folders of a list such as $XDG_DATA_DIRS, in order, without
// the slashes at their ends; the others are left out.
std::vector<std::string> AbsoluteFolders(std::string_view list);

// Makes the folder and the folders above it, private to the user. A folder
// that is there already is fine, whatever mkdir says of it: some systems
// answer "permission denied" rather than "exists" for a folder the user may
// not write into, such as /home.
bool MakeFolders(const std::string& folder);

// The folder a path is in: "." for a bare name.
std::string FolderOf(const std::string& path);

// Replaces the file at path with text: a temporary file in the same folder,
// written and flushed to disk, renamed over the old one, and the folder
// flushed, so that a crash, a kill or a full disk leaves the old file or the
// new one. What is at path is replaced itself, a symbolic link too; a file
// that was there keeps its permissions, readable and writable by its owner
// whatever they were. False, with the old file untouched, when any step
// fails. The temporary files that killed replacements left beside the file
// go first, so that there is never more than one.
bool ReplaceFile(const std::string& path, std::string_view text);
// Removes those temporary files.
void RemoveReplaceLeftovers(const std::string& path);
