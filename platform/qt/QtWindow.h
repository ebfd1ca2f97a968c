// A top-level window of the Qt host: a frameless Qt widget that draws the
// thin dialog frame itself around the last client frame the form presented,
// so the client area keeps its size and the outer corner is the window's
// position. Input and window events go to the form as window messages.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/qt/x11/X11Layers.h"
#include "platform/qt/x11/X11Mapping.h"
#include "platform/rules/WindowPos.h"
#include "platform/seam/HostWindow.h"

class QIcon;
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

class TQtWindowWidget : public QWidget {
 public:
  explicit TQtWindowWidget(TQtWindow& window, Qt::WindowFlags flags);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TQtWindow& FWindow;
};

// The window's position and outer size are in Qt's own coordinates; its
// picture is made in the screen's device pixels at a whole-number scale of
// the program's pixels, and put on the screen one to one, so that Qt never
// resamples it, whatever the screen's device pixel ratio.
class TQtWindow : public THostWindow, public TWindowPosSteps, private QAbstractNativeEventFilter {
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

  // Another window owns it: all but the application's stand-in.
  bool Owned() const { return !FStandIn; }
  // Where the client area's (0,0) lies in the screen's device pixels.
  TPoint DeviceClientOrigin() const;
  // Takes the scale of the screen the window is on now, or the fixed one.
  void UpdateScale();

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
  friend class TQtWindowWidget;
  using TLayer = TX11Layers::TLayer;

  void SetLayer(TLayer layer);
  void Map(bool activate);
  void MapNow();
  void Unmap();
  bool Mapped() const;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  void KeepOverDesktop();
  // The native window as it is now.
  std::uint32_t NativeWindow() const;
  void PostPaint();
  void DeliverPaint();
  void ReportMove();
  void ReportActivation(bool active);
  void MouseButton(QMouseEvent* event, bool down);
  void RunMove();
  void Paint(QWidget& widget, const QRect& area);
  const QScreen* Screen() const;
  // The device picture of the whole window made anew: the frame and the
  // client area as last presented, at the scale; the widget sized to it.
  void Rebuild();
  void CopyClient(const TRect& deviceArea);
  void ReadDesktop(const TRect& deviceArea, TBitmap& picture) const;
  int FrameOnScreen() const { return FFrame * FScale; }

  TQtWindowHost& FHost;
  THostWindowClient& FClient;
  THandle FHandle;
  bool FStandIn;
  bool FTranslucent;
  std::unique_ptr<TQtWindowWidget> FWidget;
  TX11Mapping FMapping;
  bool FMapActivates = false;  // the map asked for activates the window
  bool FActivateOnMap = false;
  TLayer FLayer = TLayer::Normal;
  std::chrono::steady_clock::time_point FRaisedOverDesktop;
  int FFrame;  // the dialog frame's width in the program's pixels
  int FClientWidth = 0;
  int FClientHeight = 0;
  int FScale = 1;
  int FFixedScale = 0;
  double FRatio = 1;      // device pixels per Qt pixel on the window's screen
  TBitmap FClientDevice;  // the client area as last presented, in device pixels
  QImage FImage;          // the whole window in device pixels, frame included
  bool FStandInShowing = false;
  bool FPaintPending = false;
  bool FPaintPosted = false;
  QPoint FReportedPosition;
  std::unique_ptr<TQtMoveLoop> FMove;  // while a move runs
  QPoint FPressAt;  // where the left button last went down, on the screen
};
