// Pixel densities as the running Windows reports them, in dots per inch
// (USER_DEFAULT_SCREEN_DPI at 100 %). Each comes from the newest interface
// the system has, looked up when first needed so that the program still
// starts where it is missing: per window (Windows 10 1607 on), per monitor
// (8.1 on), else the one density of the whole system.
#pragma once

#include "platform/win32/WinApi.h"

UINT SystemDpi();
UINT MonitorDpi(HMONITOR monitor);
UINT WindowDpi(HWND window);

// The outer size of a window of that style around a client area, with the
// frame the system draws at the density.
SIZE OuterSize(SIZE client, DWORD style, DWORD exStyle, UINT dpi);
