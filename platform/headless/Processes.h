// Programs started one after another on the simulated desktop, each a
// simulated process: the named mutexes it opened are released when it ends,
// however it ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/base/Messages.h"

class TProcesses {
 public:
  int BeginProcess();
  void EndProcess(int process);
  // Makes every mutex fail to be made, as when its name is taken by another
  // kind of object.
  void SetMutexFailure(bool fail) { FMutexFails = fail; }
  THandle CreateMutex(const std::string& name, std::uint32_t& lastError);

 private:
  struct TMutex {
    int Handles = 0;
  };
  std::map<std::string, TMutex> FMutexes;
  std::multimap<int, std::string> FProcessMutexes;  // process -> mutex names it opened
  int FProcess = 0;
  int FNextProcess = 1;
  bool FMutexFails = false;
};
