// The most memory a Windows program has while it runs, as the system counts
// it for the program's process: its peak working set (the most memory it
// had in use) and its peak private bytes (the most it took for its own, its
// heap among them). The program is asked every millisecond while it runs;
// the peak working set is a high-water mark that the system keeps, so that
// a peak between two questions is not missed. Prints both in KiB, then ends
// with the program's exit code. The program's output goes where this one's
// goes.
//
//   peak-memory.exe PROGRAM [ARGUMENT...]
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/win32/Handles.h"
// After windows.h, whose types it uses.
#include <psapi.h>

namespace {

std::wstring CommandLine(int argc, wchar_t** argv) {
  std::wstring line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  return line;
}

struct TPeaks {
  SIZE_T WorkingSet = 0;
  SIZE_T PrivateBytes = 0;
};

// Asks until the program has ended; its exit code.
DWORD Watch(HANDLE process, TPeaks& peaks) {
  for (;;) {
    const bool ended = WaitForSingleObject(process, 1) == WAIT_OBJECT_0;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
      peaks.WorkingSet = std::max(peaks.WorkingSet, counters.PeakWorkingSetSize);
      peaks.PrivateBytes =
          std::max({peaks.PrivateBytes, counters.PeakPagefileUsage, counters.PagefileUsage});
    }
    if (ended) break;
  }
  DWORD code = 2;
  GetExitCodeProcess(process, &code);
  return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: peak-memory.exe PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  std::wstring line = CommandLine(argc, argv);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &started)) {
    std::fprintf(stderr, "cannot start the program: error %lu\n", GetLastError());
    return 2;
  }
  const TKernelHandle process(started.hProcess), thread(started.hThread);
  TPeaks peaks;
  const DWORD code = Watch(process.get(), peaks);
  std::printf("peak working set: %lu KiB\n", static_cast<unsigned long>(peaks.WorkingSet / 1024));
  std::printf("peak private bytes: %lu KiB\n",
              static_cast<unsigned long>(peaks.PrivateBytes / 1024));
  return static_cast<int>(code);
}
