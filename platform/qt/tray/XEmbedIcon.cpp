#include "platform/qt/tray/XEmbedIcon.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/base/Messages.h"

namespace {

// The size trays start an icon at before they size it.
constexpr int InitialSize = 22;

}  // namespace

TXEmbedIcon::TXEmbedIcon(const QIcon& icon, const QString& tip, bool alpha,
                         std::function<void(unsigned)> mouse)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint),
      FIcon(icon),
      FAlpha(alpha),
      FMouse(std::move(mouse)) {
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setAttribute(Qt::WA_QuitOnClose, false);
  if (FAlpha) setAttribute(Qt::WA_TranslucentBackground);
  setToolTip(tip);
  // Trays take the smallest size an icon asks for.
  setMinimumSize(InitialSize, InitialSize);
  resize(InitialSize, InitialSize);
}

void TXEmbedIcon::SetIcon(const QIcon& icon) {
  FIcon = icon;
  update();
}

// Without a tray that blends, the icon stands on the colour of windows.
void TXEmbedIcon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), FAlpha ? QColor(Qt::transparent) : palette().window().color());
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  FIcon.paint(&painter, rect());
}

void TXEmbedIcon::mousePressEvent(QMouseEvent* event) {
  Report(event, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN);
}

void TXEmbedIcon::mouseReleaseEvent(QMouseEvent* event) {
  Report(event, WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP);
}

void TXEmbedIcon::mouseDoubleClickEvent(QMouseEvent* event) {
  Report(event, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, 0);
}

void TXEmbedIcon::Report(QMouseEvent* event, unsigned left, unsigned right, unsigned middle) {
  unsigned message = 0;
  switch (event->button()) {
    case Qt::LeftButton:
      message = left;
      break;
    case Qt::RightButton:
      message = right;
      break;
    case Qt::MiddleButton:
      message = middle;
      break;
    default:
      break;
  }
  if (message && FMouse) FMouse(message);
}
