#include "platform/win32/Dpi.h"

#include "platform/win32/Handles.h"

namespace {

constexpr int EffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the density windows are scaled for

template <typename TFunction>
TFunction SystemFunction(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // By way of a function type without parameters: the conversion of a
  // procedure's address that the compiler accepts without a warning.
  return reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

HMODULE User32() { return GetModuleHandleW(L"user32.dll"); }

// Not loaded by the program otherwise; taken from the system folder only,
// and kept for the life of the process.
HMODULE ShellScaling() {
  static const TModuleHandle module(
      LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  return module.get();
}

}  // namespace

UINT SystemDpi() {
  const TWindowDC screen(nullptr);
  const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSX) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT MonitorDpi(HMONITOR monitor) {
  using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor =
      SystemFunction<TGetDpiForMonitor>(ShellScaling(), "GetDpiForMonitor");
  UINT x = 0;
  UINT y = 0;
  if (getDpiForMonitor && monitor && SUCCEEDED(getDpiForMonitor(monitor, EffectiveDpi, &x, &y)) &&
      x > 0)
    return x;
  return SystemDpi();
}

UINT WindowDpi(HWND window) {
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = SystemFunction<TGetDpiForWindow>(User32(), "GetDpiForWindow");
  const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
  return dpi > 0 ? dpi : MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

SIZE OuterSize(SIZE client, DWORD style, DWORD exStyle, UINT dpi) {
  using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi =
      SystemFunction<TAdjustForDpi>(User32(), "AdjustWindowRectExForDpi");
  RECT outer{0, 0, client.cx, client.cy};
  if (!adjustForDpi || !adjustForDpi(&outer, style, FALSE, exStyle, dpi))
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}
