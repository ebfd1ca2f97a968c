/*
 * Hands a top-level widget's events to its client, the window behind it, and keeps no state of its
 * own beyond that reference.
 */
#include "platform/qt/QtWindowWidget.h"

#include <QCloseEvent>
#include <QPaintEvent>

const QEvent::Type TQtWindowWidget::PaintRequest =
    static_cast<QEvent::Type>(QEvent::registerEventType());

TQtWindowWidget::TQtWindowWidget(TQtWidgetClient& client, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), FClient(client) {}

bool TQtWindowWidget::event(QEvent* event) {
  // PaintRequest is the widget's own event and ends here. What follows is only noticed in passing:
  // QWidget::event still has to see it, since it also dispatches to the handlers below.
  if (event->type() == PaintRequest) {
    FClient.DeliverPaint();
    return true;
  }
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
    FClient.ReportActivation(event->type() == QEvent::WindowActivate);
  // The window has come to another screen, whose scale may differ.
  if (event->type() == QEvent::ScreenChangeInternal) FClient.UpdateScale();
  return QWidget::event(event);
}

void TQtWindowWidget::paintEvent(QPaintEvent* event) { FClient.PaintWidget(*this, event->rect()); }

void TQtWindowWidget::mousePressEvent(QMouseEvent* event) { FClient.MouseButton(event, true); }

void TQtWindowWidget::mouseMoveEvent(QMouseEvent*) { FClient.PointerMoved(); }

void TQtWindowWidget::mouseReleaseEvent(QMouseEvent* event) { FClient.MouseButton(event, false); }

void TQtWindowWidget::moveEvent(QMoveEvent*) { FClient.ReportMove(); }

void TQtWindowWidget::closeEvent(QCloseEvent* event) {
  // The program decides whether the window closes.
  event->ignore();
  FClient.CloseAsked();
}
