// terminate_probe: a program for Windows' desktop with the clock's way of
// ending on an error it cannot go on from, and one way to meet such an
// error, named on its command line:
//   throw        a standard exception escapes the program
//   terminate    std::terminate, with no exception at all
//   not-std      an exception of no standard class escapes
//   long         an exception whose text is longer than the box shows
//   from-loop    a timer's exception, held by the Win32 host while the
//                system's code is on the stack, raised again by the message
//                loop, escapes with its UTF-8 text
// Exits 2 when told nothing it knows.
// The system's headers with the class library's, in their order (WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/base/SysUtils.h"
#include "platform/seam/Host.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Host.h"

namespace {

void ThrowFromTheLoop(HINSTANCE instance) {
  const TWin32Host host(instance);
  Host().SetTimer(10, [] { throw Exception("時計の針が止まりました"); });
  Host().RunMessageLoop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  const std::string how = Narrow(commandLine);
  if (how == "throw") throw std::runtime_error("the probe's error");
  if (how == "terminate") std::terminate();
  if (how == "not-std") throw 7;
  if (how == "long") throw std::length_error(std::string(5000, 'x'));
  if (how == "from-loop") ThrowFromTheLoop(instance);
  return 2;
}
