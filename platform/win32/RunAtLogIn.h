// The start at sign-in as Windows keeps it for the user: the value Morvane
// under HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run,
// named and quoted as the installer writes it (the program's path in double
// quotes), so that the installer, its uninstaller and the menu agree. Task
// Manager switches such a start off with a value of the same name under
// Explorer\StartupApproved\Run beside it.
#pragma once

#include <string>

#include "platform/seam/KeyStore.h"

class TRunAtLogIn {
 public:
  // The store is the current user's registry; program the running one's
  // path.
  TRunAtLogIn(TKeyStore& store, std::string program);

  // Whether Windows will start the clock: a text Run value, whatever it
  // names, that Task Manager has not switched off.
  bool Starts() const;
  // Writes the Run value, the running program's path quoted, with Task
  // Manager's switch cleared; or removes it. False when Windows would not
  // do as asked.
  bool Set(bool start) const;

 private:
  bool SwitchedOff() const;

  TKeyStore& FStore;
  std::string FProgram;
};
