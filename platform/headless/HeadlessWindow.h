// A window on the simulated desktop, and what it needs of the desktop.
#pragma once

#include <cstdint>
#include <string>

#include "platform/HostWindow.h"
#include "platform/WindowPos.h"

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
  // button is released.
  virtual void StartMoveLoop(THeadlessWindow& window) = 0;
};

class THeadlessWindow : public THostWindow, public TWindowPosSteps {
 public:
  // A window without a client belongs to another program: it only takes
  // room on the screen.
  THeadlessWindow(THeadlessWindowHost& host, THostWindowClient* client, const TCreateParams& params,
                  THandle handle, TRect rect);
  ~THeadlessWindow() override;

  THandle Handle() const override { return FHandle; }
  TRect WindowRect() const override { return FRect; }
  TPoint ClientOrigin() const override;
  void MoveTo(int left, int top) override;
  void SetClientSize(int width, int height) override;
  void SetText(const std::string& text) override { FText = text; }
  void Show(bool activate) override;
  void Hide() override;
  bool Showing() const override { return FShowing; }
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

  const std::string& Text() const { return FText; }
  THandle Owner() const { return FOwner; }
  bool Foreign() const { return FClient == nullptr; }
  bool Topmost() const { return FTopmost; }
  void SetTopmost(bool topmost) { FTopmost = topmost; }
  // The width of the dialog frame, 0 for a window without one.
  int Frame() const { return FFrame; }
  TRect ClientRectOnScreen() const;
  // A paint the program asked for, taken for delivery.
  bool TakePaintRequest();
  // What the window last put on the screen in its client area.
  const TBitmap& Presented() const { return FPresented; }
  int Presents() const { return FPresents; }

 private:
  THeadlessWindowHost& FHost;
  THostWindowClient* FClient;
  THandle FHandle;
  THandle FOwner;
  int FFrame;
  TRect FRect;
  std::string FText;
  bool FShowing = false;
  bool FTopmost = false;
  bool FPaintPending = false;
  TBitmap FPresented;
  int FPresents = 0;
};
