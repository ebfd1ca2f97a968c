/*
 * Delivers a message by trying one destination after another and stopping at the first that takes
 * the whole text. A failed write is not reported; it only moves the text on to the next
 * destination, and the message box comes last.
 */
#include "platform/win32/Console.h"

#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WinApi.h"

namespace {

bool WriteToFile(HANDLE out, const std::string& text) {
  DWORD written = 0;
  return WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

bool WriteToConsole(HANDLE console, const std::string& text) {
  std::wstring wide = Widen(text);
  // A console takes its line ends as CR LF.
  std::wstring lines;
  for (const wchar_t c : wide) lines += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
  DWORD written = 0;
  return WriteConsoleW(console, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
}

}  // namespace

void Report(const std::string& title, const std::string& text, bool fine) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out && out != INVALID_HANDLE_VALUE) {
    const DWORD type = GetFileType(out);
    // A disk file or pipe gets the UTF-8 bytes unchanged, without the CR LF conversion.
    if ((type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) && WriteToFile(out, text)) return;
    if (type == FILE_TYPE_CHAR && WriteToConsole(out, text)) return;
  }
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    const HANDLE opened =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    bool written = false;
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not null, so TKernelHandle
    // would try to close it; hence the test before it takes ownership.
    if (opened != INVALID_HANDLE_VALUE) {
      const TKernelHandle console(opened);
      written = WriteToConsole(opened, text);
    }
    // Detaches whether or not the write succeeded, after the inner scope has closed the console
    // handle.
    FreeConsole();
    if (written) return;
  }
  MessageBoxW(nullptr, Widen(text).c_str(), Widen(title).c_str(),
              MB_OK | (fine ? MB_ICONINFORMATION : MB_ICONWARNING));
}
