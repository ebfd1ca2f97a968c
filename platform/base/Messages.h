// Window message numbers, z-order values and flags, with the system's values,
// and the record of a z-order change. The Win32 host includes the system's
// headers after these, which define the same names as macros.
#pragma once

#if defined(WM_MOVE)
#error "include the platform headers before <windows.h>"
#endif

#include <cstdint>

// A window as the host knows it; 0 is none.
using THandle = std::uintptr_t;

// A window message as handlers receive it.
struct TMessage {
  unsigned Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

inline constexpr unsigned WM_MOVE = 0x0003;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_ACTIVATE = 0x0006;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_ERASEBKGND = 0x0014;
inline constexpr unsigned WM_ENDSESSION = 0x0016;
inline constexpr unsigned WM_SHOWWINDOW = 0x0018;
inline constexpr unsigned WM_SETTINGCHANGE = 0x001A;
inline constexpr unsigned WM_ICONERASEBKGND = 0x0027;
inline constexpr unsigned WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr unsigned WM_DISPLAYCHANGE = 0x007E;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
inline constexpr unsigned WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
// The user's move of a window is over: the button is up. Sent once, before
// the move loop returns; a host whose window manager may still tell the
// window its last place sends it at the release, and reports that place as
// a move before the loop returns.
inline constexpr unsigned WM_EXITSIZEMOVE = 0x0232;
inline constexpr unsigned WM_DPICHANGED = 0x02E0;
inline constexpr unsigned WM_USER = 0x0400;

// WM_SETTINGCHANGE's wParam when a work area changed.
inline constexpr std::uintptr_t SPI_SETWORKAREA = 0x002F;

// Sent to every top-level window when the tray has come up anew (the shell
// restarted, or a tray appeared after the program started): icons must be
// added again. The system's own number for it is registered at run time, so
// hosts deliver it under this one.
inline constexpr unsigned WM_TASKBARCREATED = 0xBF00;

// Sent to the window a tray icon belongs to when the user chose an item of
// the icon's menu that the tray showed itself: the item (a TMenuItem) in
// lParam. The window runs it as a choice from a menu of its own.
inline constexpr unsigned WM_MENUITEMCHOSEN = 0xBF01;

// Sent to the window a tray icon belongs to when the tray that showed the
// icon went away and no other took it in: the icon is gone. When a tray
// comes up again, WM_TASKBARCREATED follows.
inline constexpr unsigned WM_TRAYGONE = 0xBF02;

// Mouse messages carry the client point in lParam: x in the low word, y in
// the high word, both signed.
inline constexpr std::intptr_t MakeLParam(int x, int y) {
  return static_cast<std::intptr_t>(
      static_cast<std::uint32_t>((x & 0xFFFF) | (static_cast<std::uint32_t>(y) & 0xFFFF) << 16));
}
inline constexpr int LParamX(std::intptr_t lParam) {
  return static_cast<std::int16_t>(lParam & 0xFFFF);
}
inline constexpr int LParamY(std::intptr_t lParam) {
  return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
}

inline constexpr std::uintptr_t SC_MOVE = 0xF010;
inline constexpr std::uintptr_t HTCAPTION = 2;

// Insert-after values of a z-order change.
inline constexpr std::intptr_t HWND_TOP = 0;
inline constexpr std::intptr_t HWND_BOTTOM = 1;
inline constexpr std::intptr_t HWND_TOPMOST = -1;
inline constexpr std::intptr_t HWND_NOTOPMOST = -2;

inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned SWP_NOZORDER = 0x0004;
inline constexpr unsigned SWP_NOACTIVATE = 0x0010;
inline constexpr unsigned SWP_SHOWWINDOW = 0x0040;
inline constexpr unsigned SWP_HIDEWINDOW = 0x0080;

// Window styles.
inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000u;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;

// The low word of WM_ACTIVATE's wParam.
inline constexpr std::uintptr_t WA_INACTIVE = 0;
inline constexpr std::uintptr_t WA_ACTIVE = 1;
inline constexpr std::uintptr_t WA_CLICKACTIVE = 2;

// Tray icon operations and the fields of their record.
inline constexpr unsigned NIM_ADD = 0;
inline constexpr unsigned NIM_MODIFY = 1;
inline constexpr unsigned NIM_DELETE = 2;
inline constexpr unsigned NIF_MESSAGE = 0x1;
inline constexpr unsigned NIF_ICON = 0x2;
inline constexpr unsigned NIF_TIP = 0x4;

inline constexpr int IDOK = 1;

inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_ICONERROR = 0x0010;
inline constexpr unsigned MB_ICONWARNING = 0x0030;
inline constexpr unsigned MB_ICONINFORMATION = 0x0040;

inline constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;

// The z-order change a window is about to undergo; handlers may rewrite it.
struct TWindowPos {
  THandle Hwnd = 0;
  std::intptr_t HwndInsertAfter = 0;
  int X = 0;
  int Y = 0;
  int Cx = 0;
  int Cy = 0;
  unsigned Flags = 0;
};
