// A top-level window of the Qt host as the form sees it: a frameless Qt
// widget whose outer corner is the window's position and whose client area
// keeps its size at the screen's whole-number scale, shown, hidden, moved
// and painted as the form asks, its input and window events going to the
// form as window messages.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/qt/QtWindowLayer.h"
#include "platform/qt/QtWindowPicture.h"
#include "platform/qt/QtWindowWidget.h"
#include "platform/rules/WindowPos.h"
#include "platform/seam/HostWindow.h"

class QIcon;
class QMouseEvent;
class QScreen;
class TQtMoveLoop;
class TQtWindow;
class TX11Connection;

// What a window needs of its host.
class TQtWindowHost {
 public:
  virtual ~TQtWindowHost() = default;
  virtual void WindowMade(TQtWindow& window) = 0;
  virtual void WindowGone(TQtWindow& window) = 0;
  virtual const TX11Connection& X11() const = 0;
  virtual const TX11Layers& Layers() const = 0;
  virtual const QIcon& Icon() const = 0;
};

// The window's position and outer size are in Qt's own coordinates; its
// picture is made in the screen's device pixels at a whole-number scale of
// the program's pixels, and put on the screen one to one, so that Qt never
// resamples it, whatever the screen's device pixel ratio.
class TQtWindow : public THostWindow,
                  public TWindowPosSteps,
                  private TQtWidgetClient,
                  private QAbstractNativeEventFilter {
 public:
  // A stand-in window is only recorded, never put on screen: it stands for
  // the application, which these desktops list by its shown windows. A
  // translucent window can show what lies beneath it through when a
  // compositing manager runs.
  TQtWindow(TQtWindowHost& host, THostWindowClient& client, const TCreateParams& params,
            THandle handle, bool standIn, bool translucent);
  ~TQtWindow() override;

  THandle Handle() const override { return FHandle; }
  TRect WindowRect() const override;
  TPoint ClientOrigin() const override;
  TPoint ClientToScreen(TPoint client) const override;
  int Scale() const override { return FPicture.Scale(); }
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

  // Another window owns it: all but the application's stand-in.
  bool Owned() const { return !FStandIn; }
  // Shown, and kept above the windows of the normal layer.
  bool ShownOnTop() const { return Showing() && FLayer.Layer() == TLayer::Above; }
  // Where the client area's (0,0) lies in the screen's device pixels.
  TPoint DeviceClientOrigin() const;
  // Takes the scale of the screen the window is on now, or the fixed one.
  void UpdateScale() override;

  // TWindowPosSteps
  std::intptr_t Send(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  void PlaceInZOrder(std::intptr_t insertAfter) override;
  bool MoveOuter(int left, int top) override;
  bool PutOnScreen(bool activate) override;
  void TakeOffScreen() override { Hide(); }
  bool OnScreen() const override { return Showing(); }
  void Activate() override;
  void Moved() override { UpdateScale(); }

 private:
  using TLayer = TQtWindowLayer::TLayer;

  // TQtWidgetClient
  void DeliverPaint() override;
  void PaintWidget(QWidget& widget, const QRect& area) override;
  void ReportActivation(bool active) override;
  void MouseButton(QMouseEvent* event, bool down) override;
  void PointerMoved() override;
  void ReportMove() override;
  void CloseAsked() override { Send(WM_CLOSE, 0, 0); }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  void PostPaint();
  void RunMove();
  const QScreen* Screen() const;
  // The widget made the size of its picture, and painted anew.
  void FitToPicture();
  void ReadDesktop(const TRect& deviceArea, TBitmap& picture) const;

  TQtWindowHost& FHost;
  THostWindowClient& FClient;
  THandle FHandle;
  bool FStandIn;
  std::unique_ptr<TQtWindowWidget> FWidget;
  TQtWindowLayer FLayer;
  TQtWindowPicture FPicture;
  int FFixedScale = 0;
  double FRatio = 1;  // device pixels per Qt pixel on the window's screen
  bool FStandInShowing = false;
  bool FPaintPending = false;
  bool FPaintPosted = false;
  QPoint FReportedPosition;
  std::unique_ptr<TQtMoveLoop> FMove;  // while a move runs
  QPoint FPressAt;                     // where the left button last went down, on the screen
};
