// morvane --check-character DIR: for those who draw a character, every
// problem of its folder, or that it is fine, in the clock's own words.
#pragma once

#include <string>

#include "core/Character.h"

inline constexpr const char* CheckCharacterOption = "--check-character";

struct TCharacterCheck {
  bool Fine = false;
  std::string Report;  // lines of UTF-8 text, each ending with a line end
  int ExitCode() const { return Fine ? 0 : 1; }
};

TCharacterCheck CheckCharacter(TFolders& folders, const TPngDecoder& decode,
                               const std::string& folder);
