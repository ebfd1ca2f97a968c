// A top-level window of the Qt host: a frameless Qt widget that draws the
// thin dialog frame itself around the last client frame the form presented,
// so the client area keeps its size and the outer corner is the window's
// position. Input and window events go to the form as window messages.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/HostWindow.h"

class TQtHost;
class TQtWindow;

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

class TQtWindow : public THostWindow {
 public:
  // The frame width of a WS_DLGFRAME window.
  static constexpr int DialogFrame = 3;
  // Black with a mark in the pixel's unused top byte: the desktop painted
  // for a translucent window. Nothing the program draws carries the mark,
  // so its own black stays opaque and only these pixels are see-through.
  static constexpr TPixel SeeThroughPixel = 0xFF000000u;

  // A stand-in window is only recorded, never put on screen (see
  // TQtHost::CreateWindow). A translucent window can show what lies beneath
  // it through when a compositing manager runs.
  TQtWindow(TQtHost& host, THostWindowClient& client, const TCreateParams& params, THandle handle,
            bool standIn, bool translucent);
  ~TQtWindow() override;

  THandle Handle() const override { return FHandle; }
  TRect WindowRect() const override;
  TPoint ClientOrigin() const override;
  void MoveTo(int left, int top) override;
  void SetClientSize(int width, int height) override;
  void SetText(const std::string& text) override;
  void Show(bool activate) override;
  void Hide() override;
  bool Showing() const override;
  void RequestPaint() override;
  void Present(const TBitmap& frame, const TRect& area) override;
  void DefaultHandler(TMessage& message) override;

  // What the host does to the window on a z-order change.
  THostWindowClient& Client() const { return FClient; }
  bool Translucent() const { return FTranslucent; }
  void PlaceInZOrder(std::intptr_t insertAfter);
  void MoveWidget(int left, int top);
  // Puts the window on screen; false when it already was.
  bool ShowWidget(bool activate);
  void Activate();

 private:
  friend class TQtWindowWidget;
  enum class TLayer { Above, Normal, Below };

  std::intptr_t Send(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);
  void SetLayer(TLayer layer);
  void PostPaint();
  void DeliverPaint();
  void ReportMove();
  void ReportActivation(bool active);
  void MouseButton(QMouseEvent* event, bool down);
  void StartMove();
  void Paint(QWidget& widget, const QRect& area);

  TQtHost& FHost;
  THostWindowClient& FClient;
  THandle FHandle;
  bool FStandIn;
  bool FTranslucent;
  Qt::WindowFlags FBaseFlags;
  std::unique_ptr<TQtWindowWidget> FWidget;
  QImage FImage;  // the client area as last presented
  bool FStandInShowing = false;
  bool FPaintPending = false;
  bool FPaintPosted = false;
  QPoint FReportedPosition;
  bool FMovingByHand = false;  // the window follows the pointer itself
  QPoint FGrab;
};
