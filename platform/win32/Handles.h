// Owners of the system's handles: each gives its handle back to the system
// when it goes.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/win32/WinApi.h"
// After windows.h, whose types it uses.
#include <objbase.h>

struct TKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
struct TIconDestroyer {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct TMenuDestroyer {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct TDCDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct TGdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct TKernelCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct TModuleFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
struct THookRemover {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};

using TKeyHandle = std::unique_ptr<std::remove_pointer_t<HKEY>, TKeyCloser>;
using TIconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, TIconDestroyer>;
using TMenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, TMenuDestroyer>;
// A device context made with CreateCompatibleDC.
using TMemoryDC = std::unique_ptr<std::remove_pointer_t<HDC>, TDCDeleter>;
using TBitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, TGdiObjectDeleter>;
using TKernelHandle = std::unique_ptr<void, TKernelCloser>;
// A library loaded with LoadLibraryEx.
using TModuleHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, TModuleFreer>;
using THookHandle = std::unique_ptr<std::remove_pointer_t<HHOOK>, THookRemover>;

// COM on this thread for as long as the scope lasts, in a single-threaded
// apartment; a thread that has it already keeps it.
class TComScope {
 public:
  explicit TComScope(DWORD flags = 0)
      : FResult(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | flags)) {}
  ~TComScope() {
    if (SUCCEEDED(FResult)) CoUninitialize();
  }
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;

 private:
  HRESULT FResult;
};

// A window's device context from GetDC, released again.
class TWindowDC {
 public:
  explicit TWindowDC(HWND window) : FWindow(window), FDC(GetDC(window)) {}
  ~TWindowDC() {
    if (FDC) ReleaseDC(FWindow, FDC);
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC Get() const { return FDC; }

 private:
  HWND FWindow;
  HDC FDC;
};

// An object selected into a device context; the previous one goes back.
class TSelection {
 public:
  TSelection(HDC dc, HGDIOBJ object) : FDC(dc), FPrevious(SelectObject(dc, object)) {}
  ~TSelection() {
    if (FPrevious) SelectObject(FDC, FPrevious);
  }
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

 private:
  HDC FDC;
  HGDIOBJ FPrevious;
};

// BeginPaint and EndPaint around the painting of an update.
class TPaintScope {
 public:
  explicit TPaintScope(HWND window) : FWindow(window) { BeginPaint(window, &FPaint); }
  ~TPaintScope() { EndPaint(FWindow, &FPaint); }
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;
  HDC DC() const { return FPaint.hdc; }
  const RECT& Area() const { return FPaint.rcPaint; }

 private:
  HWND FWindow;
  PAINTSTRUCT FPaint{};
};
