// The files a character is read from, through the system's own calls: the
// folders in a folder, and the bytes of a file up to a limit. A host fills
// it for its system; tests fill one in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class TFileStatus { Read, Missing, TooLarge, Unreadable };

struct TFileRead {
  TFileStatus Status = TFileStatus::Missing;
  std::vector<std::uint8_t> Bytes;  // when Read
};

// What a look at a path sees without opening what is there: equal looks at
// two times say that, as far as the system tells, it holds the same bytes.
struct TFileLook {
  bool Exists = false;
  std::uint64_t Size = 0;
  // The time of the last write, in the system's finest unit.
  std::uint64_t Written = 0;
  // What changes when another file takes the path, even one whose time of
  // writing was kept: where the system has them, its number on the disk
  // and the time its entry last changed, else its time of making.
  std::uint64_t Identity = 0;
  std::uint64_t Changed = 0;
  friend bool operator==(const TFileLook&, const TFileLook&) = default;
};

class TFolders {
 public:
  virtual ~TFolders() = default;

  // The names of the folders in folder, in no particular order; none when
  // it cannot be listed.
  virtual std::vector<std::string> SubFolders(const std::string& folder) = 0;
  // The path of name in folder, in the system's way.
  virtual std::string Join(const std::string& folder, const std::string& name) const = 0;
  // The bytes of a plain file. TooLarge when it holds more than limit bytes;
  // Unreadable for anything but a plain file (a folder, a device, a pipe)
  // and for a file that cannot be opened or read.
  virtual TFileRead ReadFile(const std::string& path, std::size_t limit) = 0;
  // A look at what is at path, far cheaper than reading it; nothing when
  // nothing is there or the system cannot tell.
  virtual TFileLook Look(const std::string& path) = 0;
};
