/*
 * Sets the text language, takes a named mutex that turns a second start into a mere message, then
 * creates the form and runs the message loop.
 */
#include "app/Morvane.h"

#include "core/Settings.h"
#include "platform/library/Forms.h"
#include "platform/seam/Host.h"
#include "platform/seam/SystemApi.h"
#include "ui/Texts.h"
#include "ui/Unit1.h"

namespace {
constexpr const char* MutexName = "PMorvane";
}  // namespace

// The title and the message of a second start speak the language the
// settings name.
int MorvaneMain() {
  try {
    SetTextLanguage(LoadLanguage(Host().KeyStore()));
    Application->Initialize();
    Application->SetTitle(TextOf(TText::DisplayName));
    CreateMutex(MutexName);
    // Must directly follow CreateMutex, since another call in between could overwrite the last
    // error.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      ShowMessage(TextOf(TText::AlreadyRunning));
      return 0;
    }
    Application->CreateForm(MorvaneForm1);
    ShowWindow(Application->Handle(), SW_HIDE);
    Application->SetShowMainForm(false);
    Application->Run();
  } catch (const Exception& e) {
    // Execution then falls through to the same exit code, 0.
    Application->ShowException(e);
  }
  return 0;
}
