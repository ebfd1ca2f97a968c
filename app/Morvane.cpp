#include "app/Morvane.h"

#include "platform/library/Forms.h"
#include "platform/seam/SystemApi.h"
#include "ui/Unit1.h"

namespace {
constexpr const char* Title = "モルヴェーン";
constexpr const char* MutexName = "PMorvane";
constexpr const char* AlreadyRunning = "モルヴェーンはすでに起動されています";
}  // namespace

int MorvaneMain() {
  try {
    Application->Initialize();
    Application->SetTitle(Title);
    CreateMutex(MutexName);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      ShowMessage(AlreadyRunning);
      return 0;
    }
    Application->CreateForm(MorvaneForm1);
    ShowWindow(Application->Handle(), SW_HIDE);
    Application->SetShowMainForm(false);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
