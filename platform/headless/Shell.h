// The simulated desktop's shell: whether it starts the program at log-in,
// and the folders it opens in its file manager. It records what the
// program asked, and answers as the test says.
#pragma once

#include <string>
#include <vector>

class TMemoryFolders;

class TShell {
 public:
  explicit TShell(TMemoryFolders& folders) : FFolders(folders) {}

  // The start at log-in as the system keeps it; a change of it from
  // elsewhere is made here.
  bool StartsAtLogIn() const { return FStartsAtLogIn; }
  void SetStartsAtLogIn(bool start) { FStartsAtLogIn = start; }
  // The program's change of it, made unless the test makes changes fail.
  bool ChangeStartAtLogIn(bool start);
  void FailStartAtLogInChanges(bool fail) { FStartAtLogInFails = fail; }
  // Each change the program asked for, in order.
  const std::vector<bool>& StartAtLogInChanges() const { return FStartAtLogInChanges; }

  // Makes the folder in memory where it is missing, then opens it, unless
  // the test makes opening fail.
  bool OpenFolder(const std::string& folder);
  void FailFolderOpening(bool fail) { FOpeningFails = fail; }
  // Each folder the program asked to open, in order.
  const std::vector<std::string>& FoldersOpened() const { return FFoldersOpened; }

 private:
  TMemoryFolders& FFolders;
  bool FStartsAtLogIn = false;
  bool FStartAtLogInFails = false;
  std::vector<bool> FStartAtLogInChanges;
  bool FOpeningFails = false;
  std::vector<std::string> FFoldersOpened;
};
