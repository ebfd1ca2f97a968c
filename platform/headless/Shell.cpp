/*
 * Each request is recorded before its outcome is decided, so one that is made to fail still
 * counts.
 */
#include "platform/headless/Shell.h"

#include "platform/headless/MemoryFolders.h"

bool TShell::ChangeStartAtLogIn(bool start) {
  FStartAtLogInChanges.push_back(start);
  if (FStartAtLogInFails) return false;
  FStartsAtLogIn = start;
  return true;
}

bool TShell::OpenFolder(const std::string& folder) {
  FFoldersOpened.push_back(folder);
  FFolders.PutFolder(folder);
  return !FOpeningFails;
}
