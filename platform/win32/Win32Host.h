// The host on the Win32 API: the real desktop, the registry, the shell's
// tray, the system's menus, boxes and named mutexes. Texts go to the
// system's wide interfaces, converted from the program's UTF-8.
#pragma once

#include <memory>

#include "platform/win32/WinApi.h"

class TWin32System;

class TWin32Host {
 public:
  // Installs itself as the process's host.
  explicit TWin32Host(HINSTANCE instance);
  ~TWin32Host();
  TWin32Host(const TWin32Host&) = delete;
  TWin32Host& operator=(const TWin32Host&) = delete;

  // The number the shell's "TaskbarCreated" message has in this session.
  UINT TaskbarCreatedMessage() const;

 private:
  std::unique_ptr<TWin32System> FSystem;
};
