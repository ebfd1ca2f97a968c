// Folders and files in memory, for the simulated desktop: a test puts the
// files of a character where the clock looks for them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/seam/Folders.h"

class TMemoryFolders final : public TFolders {
 public:
  // A file, and the folders above it; paths are joined with "/".
  void PutFile(const std::string& path, std::string_view bytes);
  void PutFolder(const std::string& path);
  // A file that is there but cannot be read.
  void PutUnreadable(const std::string& path);
  void Remove(const std::string& path);
  void Clear();
  // How many files were read, to see what the clock reads and when.
  int Reads() const { return FReads; }

  std::vector<std::string> SubFolders(const std::string& folder) override;
  std::string Join(const std::string& folder, const std::string& name) const override;
  TFileRead ReadFile(const std::string& path, std::size_t limit) override;
  TFileLook Look(const std::string& path) override;

 private:
  std::map<std::string, std::string> FFiles;
  // The time of each file's last put, in puts since the start.
  std::map<std::string, std::uint64_t> FWritten;
  std::uint64_t FPuts = 0;
  std::set<std::string> FUnreadable;
  std::set<std::string> FFolders;
  int FReads = 0;
};
