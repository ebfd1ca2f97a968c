// The windows of the simulated desktop: their z-order, and which one is
// active and which one is in the foreground.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/HeadlessWindow.h"

class TWindowStack {
 public:
  // A new window goes on top of the windows that are not top-most.
  void Add(THeadlessWindow& window);
  void Remove(THeadlessWindow& window);
  THandle NewHandle() { return FNextHandle++; }
  // Where the system puts a window that leaves its position to it: the
  // next step of a cascade from the top-left corner.
  TPoint DefaultPosition();

  THeadlessWindow* Window(THandle handle) const;
  // Every window, shown or not, in the order of their handles.
  std::vector<THeadlessWindow*> All() const;
  // The first window, by handle, with a paint due; the request is taken.
  THeadlessWindow* TakePaintDue();
  // Shown windows, top first.
  std::vector<THandle> ZOrder() const;
  // The shown window at a screen point, or 0.
  THandle WindowAt(TPoint screen) const;
  THandle Active() const { return FActive; }
  THandle Foreground() const { return FForeground; }
  // What the taskbar shows: the titles of the program's shown windows that
  // no window owns.
  std::vector<std::string> TaskbarEntries() const;

  // Puts a window after insertAfter: HWND_TOPMOST, HWND_NOTOPMOST,
  // HWND_TOP, HWND_BOTTOM or a window's handle.
  void Raise(THeadlessWindow& window, std::intptr_t insertAfter);
  // Makes the window the active and foreground one; WM_ACTIVATE tells the
  // window that was active and then this one (how is WA_ACTIVE or
  // WA_CLICKACTIVE).
  void Activate(THeadlessWindow& window, std::uintptr_t how);
  void Deactivate(THeadlessWindow& window);
  void SetForeground(THeadlessWindow& window) { FForeground = window.Handle(); }

 private:
  std::vector<THandle>::iterator FirstNotTopmost();

  std::map<THandle, THeadlessWindow*> FWindows;
  std::vector<THandle> FZOrder;  // top first, shown or not
  THandle FNextHandle = 0x100;
  THandle FActive = 0;
  THandle FForeground = 0;
  int FCascade = 0;
};
