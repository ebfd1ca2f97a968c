// A key of a test's own below the current user's root, for the test's
// stores to stand on as their root; removed, with all below it, as the
// test ends.
#pragma once

#include <string>

#include "platform/win32/Handles.h"

class TScratchKey {
 public:
  TScratchKey() : FPath(NextPath()) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, FPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    FKey.reset(key);
  }
  ~TScratchKey() {
    FKey.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, FPath.c_str());
  }
  TScratchKey(const TScratchKey&) = delete;
  TScratchKey& operator=(const TScratchKey&) = delete;

  HKEY Get() const { return FKey.get(); }

 private:
  static std::wstring NextPath() {
    static int count = 0;
    return L"Software\\MorvaneTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++count);
  }

  std::wstring FPath;
  TKeyHandle FKey;
};
