// The Qt widget of a Qt host's window: it hands the window its events and
// its paints, and leaves its closing to the program.
#pragma once

#include <QEvent>
#include <QWidget>

class TQtWindow;

class TQtWindowWidget : public QWidget {
 public:
  explicit TQtWindowWidget(TQtWindow& window, Qt::WindowFlags flags);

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
  TQtWindow& FWindow;
};
