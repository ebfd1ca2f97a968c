// The Windows program: the Win32 host under the clock; or, with
// --check-character DIR, the check of a character's folder.
#include <memory>
#include <string>

#include "app/CheckCharacter.h"
#include "app/Morvane.h"
#include "core/Settings.h"
#include "platform/win32/Console.h"
#include "platform/win32/RegistryKeyStore.h"
#include "platform/win32/WicPng.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Folders.h"
#include "platform/win32/Win32Host.h"
#include "ui/Texts.h"

namespace {

struct TLocalFreer {
  void operator()(LPWSTR* arguments) const { LocalFree(arguments); }
};

// Told where the user can read it: the console the program was started from
// or the file its output goes to, else a box; in the language of the
// user's settings.
int CheckCharacterFolder(int count, LPWSTR* arguments) {
  TRegistryKeyStore settings;
  SetTextLanguage(LoadLanguage(settings));
  const std::string title = TextOf(TText::DisplayName);
  if (count != 3) {
    Report(title, std::string("usage: morvane.exe ") + CheckCharacterOption + " DIR\n", false);
    return 2;
  }
  TWin32Folders folders;
  const TCharacterCheck check = CheckCharacter(folders, DecodePngWithWic, Narrow(arguments[2]));
  Report(title, check.Report, check.Fine);
  return check.ExitCode();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  const std::unique_ptr<LPWSTR, TLocalFreer> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count));
  if (arguments && count >= 2 && Narrow(arguments.get()[1]) == CheckCharacterOption)
    return CheckCharacterFolder(count, arguments.get());
  TWin32Host host(instance);
  TApplication application;
  return MorvaneMain();
}
