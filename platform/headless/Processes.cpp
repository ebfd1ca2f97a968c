/*
 * Counts the open handles of each named mutex and remembers which process opened them, so that
 * ending a process drops its handles and a name becomes free with its last one.
 */
#include "platform/headless/Processes.h"

namespace {
constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
}

int TProcesses::BeginProcess() {
  FProcess = FNextProcess++;
  return FProcess;
}

void TProcesses::EndProcess(int process) {
  const auto [first, last] = FProcessMutexes.equal_range(process);
  for (auto it = first; it != last; ++it)
    if (--FMutexes[it->second].Handles == 0) FMutexes.erase(it->second);
  FProcessMutexes.erase(process);
  if (FProcess == process) FProcess = 0;
}

THandle TProcesses::CreateMutex(const std::string& name, std::uint32_t& lastError) {
  if (FMutexFails) {
    lastError = ERROR_INVALID_HANDLE;
    return 0;
  }
  TMutex& mutex = FMutexes[name];
  // A name already open still yields a handle; only lastError tells the caller.
  lastError = mutex.Handles > 0 ? ERROR_ALREADY_EXISTS : 0;
  ++mutex.Handles;
  FProcessMutexes.emplace(FProcess, name);
  return 0x9000 + FProcessMutexes.size();
}
