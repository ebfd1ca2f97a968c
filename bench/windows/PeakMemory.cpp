// The most memory a Windows program has while it runs: the program is
// started as a debugger starts it, so that it can be asked as it ends, while
// the system still holds it, for its peak working set (the memory it had in
// use at most) and its peak private bytes (what it took for its own, its
// heap among them). Prints both in KiB, then ends with the program's exit
// code. The program's output goes where this one's goes.
//
//   peak-memory.exe PROGRAM [ARGUMENT...]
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

void Print(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) {
    std::fprintf(stderr, "no memory counters: error %lu\n", GetLastError());
    return;
  }
  std::printf("peak working set: %lu KiB\n",
              static_cast<unsigned long>(counters.PeakWorkingSetSize / 1024));
  std::printf("peak private bytes: %lu KiB\n",
              static_cast<unsigned long>(counters.PeakPagefileUsage / 1024));
  std::fflush(stdout);
}

// Lets the program run, its exceptions its own, until it ends; its exit
// code.
DWORD RunToItsEnd(HANDLE process) {
  bool loaderBreak = true;
  for (;;) {
    DEBUG_EVENT event{};
    if (!WaitForDebugEvent(&event, INFINITE)) return 2;
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        TKernelHandle(event.u.CreateProcessInfo.hFile).reset();
        break;
      case LOAD_DLL_DEBUG_EVENT:
        TKernelHandle(event.u.LoadDll.hFile).reset();
        break;
      case EXCEPTION_DEBUG_EVENT:
        // The loader's breakpoint is the debugger's; any other exception
        // goes to the program's own handlers.
        if (!(loaderBreak &&
              event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT))
          status = DBG_EXCEPTION_NOT_HANDLED;
        loaderBreak = false;
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        Print(process);
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
        return event.u.ExitProcess.dwExitCode;
      default:
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
  }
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
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, DEBUG_ONLY_THIS_PROCESS,
                      nullptr, nullptr, &startup, &started)) {
    std::fprintf(stderr, "cannot start the program: error %lu\n", GetLastError());
    return 2;
  }
  const TKernelHandle process(started.hProcess), thread(started.hThread);
  return static_cast<int>(RunToItsEnd(process.get()));
}
