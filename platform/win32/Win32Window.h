// A top-level window of the Win32 host. Its window procedure hands every
// message to the program's side and falls back to the system's default
// handling where the program asks for it. The window follows the density
// of its monitor: the client area is the program's size times the whole
// scale of that density, mouse positions reach the program in its own
// pixels, and the frame the program composed is kept enlarged to the
// scale, so that the window repaints itself from it when it is uncovered.
#pragma once

#include "platform/seam/HostWindow.h"
#include "platform/win32/HeldException.h"
#include "platform/win32/WinApi.h"

class TWin32Window;

// What the windows of a host share: the window class they are made with,
// the number the shell's "TaskbarCreated" message has in this session, and
// where an exception of the program waits while the system's code runs.
struct TWin32WindowClass {
  HINSTANCE Instance = nullptr;
  const wchar_t* Name = nullptr;
  UINT TaskbarCreated = 0;
  THeldException* Held = nullptr;
};

// The host's list of its windows.
class TWin32WindowHost {
 public:
  virtual ~TWin32WindowHost() = default;
  virtual void WindowMade(TWin32Window& window) = 0;
  virtual void WindowGone(HWND hwnd) = 0;
};

class TWin32Window : public THostWindow {
 public:
  TWin32Window(TWin32WindowHost& host, const TWin32WindowClass& windowClass,
               THostWindowClient& client, const TCreateParams& params);
  ~TWin32Window() override;
  TWin32Window(const TWin32Window&) = delete;
  TWin32Window& operator=(const TWin32Window&) = delete;

  HWND Hwnd() const { return FHandle; }

  THandle Handle() const override { return reinterpret_cast<THandle>(FHandle); }
  TRect WindowRect() const override;
  TPoint ClientOrigin() const override;
  TPoint ClientToScreen(TPoint client) const override;
  int Scale() const override { return FScale; }
  void SetFixedScale(int scale) override;
  void MoveTo(int left, int top) override;
  void SetClientSize(int width, int height) override;
  void SetText(const std::string& text) override;
  void Show(bool activate) override;
  void Hide() override;
  bool Showing() const override;
  void RequestPaint() override;
  void Present(const TBitmap& frame, const TRect& area) override;
  void DefaultHandler(TMessage& message) override;

  // The window procedure of every window of the host.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  // A z-order change on its way through the program: the system's record
  // and the program's copy of it.
  struct TPositionChange {
    WINDOWPOS* System;
    TWindowPos* Program;
  };

  // A mouse message on its way through the program: the position in the
  // program's pixels that it was given, and the system's.
  struct TMouseMessage {
    UINT Msg;
    LPARAM Program;
    LPARAM System;
  };

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Deliver(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DeliverMouse(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT WindowPosChanging(WPARAM wParam, WINDOWPOS& position);
  int ScaleAt(UINT dpi) const;
  SIZE OuterSizeAt(UINT dpi) const;
  void ChangeDensity(UINT dpi, POINT corner);
  void Paint();
  void Blit(HDC target, const RECT& area) const;
  void Detach();

  TWin32WindowHost& FHost;
  const TWin32WindowClass& FClass;
  THostWindowClient* FClient;
  HWND FHandle = nullptr;
  DWORD FStyle;
  DWORD FExStyle;
  bool FCreated = false;
  bool FPaintRequested = false;
  bool FPainting = false;
  bool FSizeReported = false;
  TPositionChange* FPositionChange = nullptr;
  TMouseMessage* FMouseMessage = nullptr;
  int FClientWidth;
  int FClientHeight;
  UINT FDpi = USER_DEFAULT_SCREEN_DPI;
  int FFixedScale = 0;
  int FScale = 1;
  TBitmap FPresented;  // in the screen's pixels
};
