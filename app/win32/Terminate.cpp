// How the Windows program ends when an exception escapes it or
// std::terminate is called: a box says that the clock met an error it cannot
// go on from, then the process ends. The runtime's own handler writes its
// text to a console, which a program for the desktop does not have, and
// brings in the symbol demangler and the C library's printf for it. The
// function below is the one the runtime installs and restores as its
// handler; defined here, it keeps the runtime's own out of the program.
#include <array>
#include <atomic>
#include <cstring>
#include <exception>

#include "platform/win32/Handles.h"
#include "platform/win32/WinApi.h"
#include "ui/Texts.h"

namespace {

// At most this many bytes of what the exception says of itself are shown.
constexpr int MostOfWhat = 400;
// The code a program ended by abort has.
constexpr UINT AbnormalEnd = 3;

// A wide text put together in a buffer of its own, without taking memory,
// which may be what ran out. The box's parts are short enough to fit.
class TWideText {
 public:
  void Append(const char* text, int length) {
    const int room = static_cast<int>(FText.size()) - FLength - 1;
    FLength += MultiByteToWideChar(CP_UTF8, 0, text, length, FText.data() + FLength, room);
    FText[FLength] = L'\0';
  }
  void Append(const char* text) { Append(text, static_cast<int>(std::strlen(text))); }
  const wchar_t* Get() const { return FText.data(); }

 private:
  std::array<wchar_t, 1024> FText{};
  int FLength = 0;
};

// What the exception being handled says of itself, if there is one.
void AppendWhatHappened(TWideText& text) {
  const std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    text.Append("\n\n");
    text.Append(e.what(), static_cast<int>(strnlen(e.what(), MostOfWhat)));
  } catch (...) {
  }
}

struct TBox {
  TWideText Title;
  TWideText Text;
};

DWORD WINAPI ShowBox(void* parameter) {
  const TBox& box = *static_cast<const TBox*>(parameter);
  MessageBoxW(nullptr, box.Text.Get(), box.Title.Get(),
              MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND);
  return 0;
}

// The box runs on a thread of its own: its message loop would otherwise
// dispatch the clock's timers and window messages into a program that can
// no longer be trusted to handle them. A second call, from another thread,
// ends the process at once rather than wait for a box that may never close.
[[noreturn]] void EndWithBox() noexcept {
  static std::atomic_flag ending;
  static TBox box;
  if (!ending.test_and_set()) {
    box.Title.Append(TextOf(TText::DisplayName));
    box.Text.Append(TextOf(TText::CannotGoOn));
    AppendWhatHappened(box.Text);
    const TKernelHandle thread(CreateThread(nullptr, 0, ShowBox, &box, 0, nullptr));
    if (thread) WaitForSingleObject(thread.get(), INFINITE);
  }
  TerminateProcess(GetCurrentProcess(), AbnormalEnd);
  ExitProcess(AbnormalEnd);
}

}  // namespace

void __gnu_cxx::__verbose_terminate_handler() { EndWithBox(); }
