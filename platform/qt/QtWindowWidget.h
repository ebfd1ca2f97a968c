// The Qt widget of a Qt host's window: it hands the window its events and
// its paints, and leaves its closing to the program.
#pragma once

#include <QEvent>
#include <QWidget>

class QMouseEvent;
class QRect;

// What the widget hands on: the window behind it takes each of these.
class TQtWidgetClient {
 public:
  virtual void DeliverPaint() = 0;
  virtual void PaintWidget(QWidget& widget, const QRect& area) = 0;
  virtual void ReportActivation(bool active) = 0;
  virtual void UpdateScale() = 0;
  virtual void MouseButton(QMouseEvent* event, bool down) = 0;
  virtual void PointerMoved() = 0;
  virtual void ReportMove() = 0;
  virtual void CloseAsked() = 0;

 protected:
  ~TQtWidgetClient() = default;
};

class TQtWindowWidget : public QWidget {
 public:
  TQtWindowWidget(TQtWidgetClient& client, Qt::WindowFlags flags);

  // Asks the window to send the paint the form asked for.
  static const QEvent::Type PaintRequest;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TQtWidgetClient& FClient;
};
