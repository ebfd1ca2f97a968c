// A top-level window as the host provides it, and what the host needs of
// the program's side of it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Graphics.h"
#include "platform/base/Messages.h"
#include "platform/base/Types.h"

// How a window is to be made.
struct TCreateParams {
  std::string Caption;
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
  int X = 0;
  int Y = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  bool DefaultPosition = false;  // the system chooses the position
  THandle WndParent = 0;         // the owner window
};

// The program's side of a window: every message for it arrives here.
class THostWindowClient {
 public:
  virtual ~THostWindowClient() = default;
  virtual void HostMessage(TMessage& message) = 0;
};

// The device a paint draws on: a canvas on the window's client frame.
// WM_ERASEBKGND carries its address.
struct TDeviceContext {
  TCanvas* Canvas = nullptr;
};

// The program draws a window's client area in its own pixels, as laid out;
// the window shows it at a whole-number scale, each pixel a block of
// Scale() x Scale() pixels of the screen, and reports its position and
// outer size in the screen coordinates that the system gives windows.
class THostWindow {
 public:
  virtual ~THostWindow() = default;

  virtual THandle Handle() const = 0;
  // The outer rectangle on the screen, frame included.
  virtual TRect WindowRect() const = 0;
  // Where the client area's (0,0) lies on the screen.
  virtual TPoint ClientOrigin() const = 0;
  // Where a point of the client area (in the program's pixels) lies on the
  // screen.
  virtual TPoint ClientToScreen(TPoint client) const = 0;
  // The scale the window is shown at: the one fixed by SetFixedScale, else
  // that of the density of the monitor it is on. A change resizes the
  // window, keeping its top-left corner, and sends WM_SIZE and WM_DPICHANGED.
  virtual int Scale() const = 0;
  // 1 to MaxFixedScale fixes the scale; 0 lets it follow the monitor.
  virtual void SetFixedScale(int scale) = 0;
  // Moves the window's outer top-left corner; WM_MOVE follows.
  virtual void MoveTo(int left, int top) = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual void SetText(const std::string& text) = 0;
  // Shows the window, activating it unless told not to, or hides it.
  virtual void Show(bool activate) = 0;
  virtual void Hide() = 0;
  virtual bool Showing() const = 0;
  // Asks for a WM_PAINT once the messages already waiting are handled.
  virtual void RequestPaint() = 0;
  // Puts the area of a finished client frame on the screen, enlarged to the
  // window's scale; where the frame is see-through (SeeThroughPixel), the
  // desktop beneath shows at the screen's own pixels.
  virtual void Present(const TBitmap& frame, const TRect& area) = 0;
  // The system's own handling of a message the program did not handle.
  virtual void DefaultHandler(TMessage& message) = 0;
};
