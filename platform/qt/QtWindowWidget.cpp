#include "platform/qt/QtWindowWidget.h"

#include <QCloseEvent>

#include "platform/qt/QtMoveLoop.h"
#include "platform/qt/QtWindow.h"

const QEvent::Type TQtWindowWidget::PaintRequest =
    static_cast<QEvent::Type>(QEvent::registerEventType());

TQtWindowWidget::TQtWindowWidget(TQtWindow& window, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), FWindow(window) {}

bool TQtWindowWidget::event(QEvent* event) {
  if (event->type() == PaintRequest) {
    FWindow.DeliverPaint();
    return true;
  }
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
    FWindow.ReportActivation(event->type() == QEvent::WindowActivate);
  if (event->type() == QEvent::ScreenChangeInternal) FWindow.UpdateScale();
  return QWidget::event(event);
}

void TQtWindowWidget::paintEvent(QPaintEvent* event) {
  FWindow.FPicture.Paint(*this, event->rect());
}

void TQtWindowWidget::mousePressEvent(QMouseEvent* event) { FWindow.MouseButton(event, true); }

void TQtWindowWidget::mouseMoveEvent(QMouseEvent*) {
  if (FWindow.FMove) FWindow.FMove->PointerMoved();
}

void TQtWindowWidget::mouseReleaseEvent(QMouseEvent* event) { FWindow.MouseButton(event, false); }

void TQtWindowWidget::moveEvent(QMoveEvent*) { FWindow.ReportMove(); }

void TQtWindowWidget::closeEvent(QCloseEvent* event) {
  // The program decides whether the window closes.
  event->ignore();
  FWindow.Send(WM_CLOSE, 0, 0);
}
