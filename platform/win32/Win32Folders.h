// The files of characters on Windows, through the wide interfaces, so that a
// user name or a folder in any script reads right; and where the clock
// looks for them.
#pragma once

#include <string>
#include <vector>

#include "platform/seam/Folders.h"

class TWin32Folders final : public TFolders {
 public:
  std::vector<std::string> SubFolders(const std::string& folder) override;
  std::string Join(const std::string& folder, const std::string& name) const override;
  TFileRead ReadFile(const std::string& path, std::size_t limit) override;
  TFileLook Look(const std::string& path) override;
};

// %APPDATA%\Tessaline\Morvane\Characters, then Characters beside the
// program.
std::vector<std::string> Win32CharacterFolders();
// The first of them, the user's own; empty when the system names no
// application data folder.
std::string Win32UserCharacterFolder();

// The path of the program's own file; empty when the system does not give
// it.
std::string ProgramPath();
