// The files of characters on a POSIX system, and where the clock looks for
// them: the user's data folder, then the system's (the XDG base folders).
#pragma once

#include <string>
#include <vector>

#include "platform/seam/Folders.h"

class TPosixFolders final : public TFolders {
 public:
  std::vector<std::string> SubFolders(const std::string& folder) override;
  std::string Join(const std::string& folder, const std::string& name) const override;
  // Opens without waiting and without taking a terminal, so that a pipe or
  // a device in a folder's place is only refused.
  TFileRead ReadFile(const std::string& path, std::size_t limit) override;
  TFileLook Look(const std::string& path) override;
};

// morvane/characters in $XDG_DATA_HOME (else ~/.local/share), then in each
// absolute folder of $XDG_DATA_DIRS (else /usr/local/share and /usr/share),
// then the folder that UseBuildTreeCharacters took.
std::vector<std::string> CharacterFolders();

// For the program in its build folder, which finds the characters of the
// sources it was built from: folder is looked in last when the program
// running is the file builtProgram. An installed copy is another file, and
// never looks there.
void UseBuildTreeCharacters(const std::string& builtProgram, const std::string& folder);
// The first of them, the user's own; empty when the user has no home folder.
std::string UserCharacterFolder();
