// The Windows program: the Win32 host under the clock.
#include "app/Morvane.h"
#include "platform/win32/Win32Host.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  TWin32Host host(instance);
  TApplication application;
  return MorvaneMain();
}
