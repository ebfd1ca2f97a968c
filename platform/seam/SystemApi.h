// The system calls the program makes itself, with the meanings it relies
// on. Each goes to the installed host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Messages.h"

class TPopupMenu;
#include "platform/base/Types.h"
#include "platform/rules/Screens.h"

// The tray icon record: which window and id the icon belongs to, the fields
// in use (NIF_*), the message its mouse activity is reported with, the icon
// and the tip.
struct TNotifyIconData {
  THandle Wnd = 0;
  unsigned ID = 0;
  unsigned Flags = 0;
  unsigned CallbackMessage = 0;
  THandle Icon = 0;
  std::string Tip;
  // The menu that opens from the icon, for a tray that shows an icon's menu
  // itself; the icon's callback still comes first, as for a menu of the
  // program's own.
  TPopupMenu* Menu = nullptr;
};

// Moves the window in the z-order (and shows it with SWP_SHOWWINDOW); the
// window first sees WM_WINDOWPOSCHANGING and may rewrite the change.
bool SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                  unsigned flags);
// Delivers a message to the window at once and returns its result.
std::intptr_t SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                          std::intptr_t lParam);
// The system's own handling of a message. For the desktop window and
// WM_ICONERASEBKGND it paints the desktop into the device context that
// wParam carries (a TDeviceContext): it marks the area see-through, and
// the window shows the desktop there, lined up with it, at the screen's
// own pixels.
std::intptr_t DefWindowProc(THandle window, unsigned msg, std::uintptr_t wParam,
                            std::intptr_t lParam);
THandle GetDesktopWindow();
// The monitors of the desktop, in the screen coordinates windows are given.
std::vector<TMonitor> GetMonitors();
bool SetForegroundWindow(THandle window);
bool GetCursorPos(TPoint& point);
bool ShowWindow(THandle window, int command);
bool Shell_NotifyIcon(unsigned message, const TNotifyIconData& data);
// Creates the named mutex or opens the existing one. GetLastError tells
// ERROR_ALREADY_EXISTS when it existed before. The handle lives as long as
// the process.
THandle CreateMutex(const std::string& name);
std::uint32_t GetLastError();
