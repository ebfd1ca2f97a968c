// A window on the simulated desktop, and what it needs of the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rules/WindowPos.h"
#include "platform/seam/HostWindow.h"

class THeadlessWindow;

class THeadlessWindowHost {
 public:
  virtual ~THeadlessWindowHost() = default;
  virtual void WindowMade(THeadlessWindow& window) = 0;
  virtual void WindowGone(THeadlessWindow& window) = 0;
  virtual void PlaceInZOrder(THeadlessWindow& window, std::intptr_t insertAfter) = 0;
  virtual void Activate(THeadlessWindow& window) = 0;
  virtual void Deactivate(THeadlessWindow& window) = 0;
  // The system's move loop: the window follows the pointer until the left
  // button is released, and then it returns.
  virtual void RunMoveLoop(THeadlessWindow& window) = 0;
  // The density of the monitor a rectangle of the screen is on.
  virtual double DensityAt(const TRect& rect) const = 0;
  // The desktop beneath an area of the screen.
  virtual void PaintDesktop(const TRect& area, TBitmap& picture) const = 0;
};

// Screen coordinates are the screen's own pixels, as for a program that
// knows each monitor's density: a window at scale s is s times the size it
// is laid out at, frame included, and shows each pixel of the program's
// frame as an s x s block.
class THeadlessWindow : public THostWindow, public TWindowPosSteps {
 public:
  // A window without a client belongs to another program: it only takes
  // room on the screen, rect. A program's window stands at rect's top-left
  // and takes the size of its client area.
  THeadlessWindow(THeadlessWindowHost& host, THostWindowClient* client, const TCreateParams& params,
                  THandle handle, TRect rect);
  ~THeadlessWindow() override;

  THandle Handle() const override { return FHandle; }
  TRect WindowRect() const override { return FRect; }
  TPoint ClientOrigin() const override;
  TPoint ClientToScreen(TPoint client) const override;
  int Scale() const override { return FScale; }
  void SetFixedScale(int scale) override;
  void MoveTo(int left, int top) override;
  void SetClientSize(int width, int height) override;
  void SetText(const std::string& text) override { FText = text; }
  void Show(bool activate) override;
  void Hide() override;
  bool Showing() const override { return FShowing; }
  // Called as the window goes off the screen or comes on it, for a test to
  // see what stood at that moment.
  std::function<void()> OnShowingChanged;
  void RequestPaint() override { FPaintPending = true; }
  void Present(const TBitmap& frame, const TRect& area) override;
  void DefaultHandler(TMessage& message) override;

  std::intptr_t Send(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  void PlaceInZOrder(std::intptr_t insertAfter) override;
  bool MoveOuter(int left, int top) override;
  bool PutOnScreen(bool activate) override;
  void TakeOffScreen() override { Hide(); }
  bool OnScreen() const override { return FShowing; }
  void Activate() override;
  void Moved() override { UpdateScale(); }

  // Takes the scale of the monitor the window is on now, or the fixed one.
  void UpdateScale();

  const std::string& Text() const { return FText; }
  THandle Owner() const { return FOwner; }
  bool Foreign() const { return FClient == nullptr; }
  bool Topmost() const { return FTopmost; }
  void SetTopmost(bool topmost) { FTopmost = topmost; }
  // The width of the dialog frame on the screen, 0 for a window without one.
  int FrameWidth() const { return FFrame * FScale; }
  TRect ClientRectOnScreen() const;
  // The point of the client area, in the program's pixels, at a screen point.
  TPoint ScreenToClient(TPoint screen) const;
  // A paint the program asked for, taken for delivery.
  bool TakePaintRequest();
  // What the window last put on the screen in its client area, in the
  // screen's pixels.
  const TBitmap& Presented() const { return FPresented; }
  int Presents() const { return FPresents; }

 private:
  THeadlessWindowHost& FHost;
  THostWindowClient* FClient;
  THandle FHandle;
  THandle FOwner;
  int FFrame;
  TRect FRect;
  int FClientWidth;
  int FClientHeight;
  int FScale = 1;
  int FFixedScale = 0;
  std::string FText;
  bool FShowing = false;
  bool FTopmost = false;
  bool FPaintPending = false;
  TBitmap FPresented;
  int FPresents = 0;
};
