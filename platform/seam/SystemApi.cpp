/*
 * Gives the program system-style calls that mostly forward to the installed host, which must be
 * set first. The desktop window is the exception: its handle is a constant, and messages to it are
 * answered here without a host.
 */
#include "platform/seam/SystemApi.h"

#include "platform/seam/Host.h"

namespace {
// The desktop window stands for the screen behind every window.
constexpr THandle DesktopWindow = 1;
// Written by CreateMutex alone; the other calls here leave it as it was.
std::uint32_t gLastError = 0;
}  // namespace

bool SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                  unsigned flags) {
  return Host().SetWindowPos(window, insertAfter, x, y, cx, cy, flags);
}

std::intptr_t SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                          std::intptr_t lParam) {
  return Host().SendMessage(window, msg, wParam, lParam);
}

std::intptr_t DefWindowProc(THandle window, unsigned msg, std::uintptr_t wParam,
                            std::intptr_t lParam) {
  if (window == DesktopWindow) {
    // The one message the desktop answers asks it to paint itself on the device context whose
    // address wParam carries. The canvas is marked see-through instead, and 1 tells the caller it
    // was handled.
    if (msg != WM_ICONERASEBKGND || !wParam) return 0;
    const auto* dc = reinterpret_cast<const TDeviceContext*>(wParam);
    if (dc->Canvas) MarkSeeThrough(*dc->Canvas);
    return 1;
  }
  THostWindow* target = Host().FindWindow(window);
  if (!target) return 0;
  TMessage message{msg, wParam, lParam, 0};
  target->DefaultHandler(message);
  return message.Result;
}

THandle GetDesktopWindow() { return DesktopWindow; }

std::vector<TMonitor> GetMonitors() { return Host().Monitors(); }

bool SetForegroundWindow(THandle window) { return Host().SetForegroundWindow(window); }

bool GetCursorPos(TPoint& point) {
  point = Host().CursorPos();
  return true;
}

bool ShowWindow(THandle window, int command) {
  THostWindow* target = Host().FindWindow(window);
  if (!target) return false;
  // Read before the change, as the result tells the earlier state.
  const bool wasShowing = target->Showing();
  // Every command but SW_HIDE shows the window, and only SW_SHOWNA does so without activating it.
  if (command == SW_HIDE)
    target->Hide();
  else
    target->Show(command != SW_SHOWNA);
  return wasShowing;
}

bool Shell_NotifyIcon(unsigned message, const TNotifyIconData& data) {
  return Host().NotifyIcon(message, data);
}

THandle CreateMutex(const std::string& name) { return Host().CreateMutex(name, gLastError); }

std::uint32_t GetLastError() { return gLastError; }
