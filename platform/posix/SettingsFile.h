// The settings of a system without a registry: one text file (see
// TSettingsText) that a person can read and edit, the key path of each
// section below the user's root as its name. Every value in it is text.
// A save replaces the whole file at once, so a crash, a kill or a full disk
// leaves the old file or the new one, never a part of either.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/formats/SettingsText.h"
#include "platform/seam/KeyStore.h"

// Larger files are damaged beyond use: they read as empty, and a save
// replaces them.
inline constexpr std::size_t MaxSettingsFileSize = 1 << 20;

// $XDG_CONFIG_HOME/tessaline/morvane.ini, else ~/.config/tessaline/morvane.ini;
// empty when the user has no home folder.
std::string SettingsFilePath();

// What a settings file holds now. Reading never fails: a missing, damaged,
// oversized or unreadable file reads as empty. Writable is false when the
// file exists but could not be read, so that a save does not replace what
// it never saw.
struct TSettingsFileContent {
  TSettingsText Text;
  bool Writable = true;
};
TSettingsFileContent ReadSettingsFile(const std::string& path);

class TSettingsFileStore : public TKeyStore {
 public:
  explicit TSettingsFileStore(std::string path) : FPath(std::move(path)) {}

  // Creating a key makes the file's folder; the key itself appears in the
  // file with its first value. Outside BeginWrites and EndWrites the file
  // is read at each use and written at each value set.
  std::unique_ptr<TStoreKey> OpenKey(std::string_view path, bool create) override;
  void BeginWrites() override;
  bool EndWrites() override;

 private:
  class TKey;
  const TSettingsFileContent& Content();
  // Applies an edit of the text, false when it fails; the file is written
  // with it at once, or at EndWrites.
  bool Change(const std::function<bool(TSettingsText&)>& edit);

  std::string FPath;
  int FWriters = 0;  // BeginWrites not yet ended
  std::optional<TSettingsFileContent> FHeld;
  bool FChanged = false;  // what is held differs from the file
  bool FLeftoversRemoved = false;
};

// Replaces the file with text, as ReplaceFile does; a symbolic link is
// followed, so the file it points to is replaced.
bool WriteSettingsFile(const std::string& path, const std::string& text);
// Removes the temporary files that killed saves left beside the file.
void RemoveSettingsLeftovers(const std::string& path);
