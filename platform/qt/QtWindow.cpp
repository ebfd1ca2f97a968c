#include "platform/qt/QtWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/DialogFrame.h"
#include "platform/qt/X11Desktop.h"

namespace {

constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;

QColor Opaque(TPixel pixel) { return QColor(0xFF000000u | pixel); }

// Asks the window to send the paint the form asked for.
const QEvent::Type PaintRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

// TQtWindowWidget

TQtWindowWidget::TQtWindowWidget(TQtWindow& window, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), FWindow(window) {}

bool TQtWindowWidget::event(QEvent* event) {
  if (event->type() == PaintRequest) {
    FWindow.DeliverPaint();
    return true;
  }
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
    FWindow.ReportActivation(event->type() == QEvent::WindowActivate);
  return QWidget::event(event);
}

void TQtWindowWidget::paintEvent(QPaintEvent* event) { FWindow.Paint(*this, event->rect()); }

void TQtWindowWidget::mousePressEvent(QMouseEvent* event) { FWindow.MouseButton(event, true); }

void TQtWindowWidget::mouseMoveEvent(QMouseEvent*) {
  if (FWindow.FMovingByHand) {
    const QPoint to = QCursor::pos() - FWindow.FGrab;
    FWindow.MoveTo(to.x(), to.y());
  }
}

void TQtWindowWidget::mouseReleaseEvent(QMouseEvent* event) { FWindow.MouseButton(event, false); }

void TQtWindowWidget::moveEvent(QMoveEvent*) { FWindow.ReportMove(); }

void TQtWindowWidget::closeEvent(QCloseEvent* event) {
  // The program decides whether the window closes.
  event->ignore();
  FWindow.Send(WM_CLOSE, 0, 0);
}

// TQtWindow

TQtWindow::TQtWindow(TQtWindowHost& host, THostWindowClient& client, const TCreateParams& params,
                     THandle handle, bool standIn, bool translucent)
    : FHost(host),
      FClient(client),
      FHandle(handle),
      FStandIn(standIn),
      FTranslucent(translucent && !standIn),
      FBaseFlags(Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      FWidget(std::make_unique<TQtWindowWidget>(*this, FBaseFlags)) {
  FWidget->setWindowTitle(QString::fromStdString(params.Caption));
  FWidget->setWindowIcon(FHost.Icon());
  const int frame = params.Style & WS_DLGFRAME ? DialogFrameWidth : 0;
  FWidget->setContentsMargins(frame, frame, frame, frame);
  FWidget->setAttribute(Qt::WA_OpaquePaintEvent);
  if (FTranslucent) FWidget->setAttribute(Qt::WA_TranslucentBackground);
  FWidget->move(params.X, params.Y);
  SetClientSize(params.ClientWidth, params.ClientHeight);
  FReportedPosition = FWidget->pos();
  FHost.WindowMade(*this);
}

TQtWindow::~TQtWindow() {
  FHost.WindowGone(*this);
  FWidget.reset();
}

std::intptr_t TQtWindow::Send(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
  TMessage message{msg, wParam, lParam, 0};
  FClient.HostMessage(message);
  return message.Result;
}

TRect TQtWindow::WindowRect() const {
  const QRect g = FWidget->geometry();
  return Bounds(g.x(), g.y(), g.width(), g.height());
}

TPoint TQtWindow::ClientOrigin() const {
  const QRect g = FWidget->geometry();
  const QMargins m = FWidget->contentsMargins();
  return TPoint{g.x() + m.left(), g.y() + m.top()};
}

TPoint TQtWindow::ClientToScreen(TPoint client) const {
  const TPoint origin = ClientOrigin();
  return TPoint{origin.X + client.X, origin.Y + client.Y};
}

void TQtWindow::MoveTo(int left, int top) { MoveByWindowPos(*this, FHandle, left, top); }

// The move is reported by the caller; the window manager's own report of it
// then finds nothing new.
bool TQtWindow::MoveOuter(int left, int top) {
  FWidget->move(left, top);
  if (FWidget->pos() == FReportedPosition) return false;
  FReportedPosition = FWidget->pos();
  return true;
}

void TQtWindow::ReportMove() {
  if (FWidget->pos() == FReportedPosition) return;
  FReportedPosition = FWidget->pos();
  const TPoint origin = ClientOrigin();
  Send(WM_MOVE, 0, MakeLParam(origin.X, origin.Y));
}

void TQtWindow::SetClientSize(int width, int height) {
  const QMargins m = FWidget->contentsMargins();
  FWidget->setFixedSize(width + m.left() + m.right(), height + m.top() + m.bottom());
  if (FImage.width() == width && FImage.height() == height) return;
  FImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  FImage.fill(qRgb(0, 0, 0));
}

void TQtWindow::SetText(const std::string& text) {
  FWidget->setWindowTitle(QString::fromStdString(text));
}

void TQtWindow::Show(bool activate) { ShowByWindowPos(*this, FHandle, activate); }

bool TQtWindow::PutOnScreen(bool activate) {
  if (FStandIn) return !std::exchange(FStandInShowing, true);
  if (FWidget->isVisible()) return false;
  // The window manager forgets a window's states when it is withdrawn.
  FHost.Desktop().SkipTaskbarAndPager(static_cast<std::uint32_t>(FWidget->winId()));
  FWidget->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  FWidget->show();
  PostPaint();
  return true;
}

void TQtWindow::Hide() {
  FStandInShowing = false;
  FMovingByHand = false;
  FWidget->hide();
}

bool TQtWindow::Showing() const { return FStandIn ? FStandInShowing : FWidget->isVisible(); }

void TQtWindow::Activate() {
  if (FStandIn || !FWidget->isVisible()) return;
  FWidget->activateWindow();
}

void TQtWindow::PlaceInZOrder(std::intptr_t insertAfter) {
  if (FStandIn) return;
  switch (insertAfter) {
    case HWND_TOPMOST:
      SetLayer(TLayer::Above);
      FWidget->raise();
      break;
    case HWND_NOTOPMOST:
      SetLayer(TLayer::Normal);
      FWidget->raise();
      break;
    case HWND_BOTTOM:
      SetLayer(TLayer::Below);
      FWidget->lower();
      break;
    case HWND_TOP:
      FWidget->raise();
      break;
    default:
      break;
  }
}

// The layer is a window state that the window manager keeps: above every
// normal window, among them, or below them all.
void TQtWindow::SetLayer(TLayer layer) {
  Qt::WindowFlags flags = FBaseFlags;
  if (layer == TLayer::Above) flags |= Qt::WindowStaysOnTopHint;
  if (layer == TLayer::Below) flags |= Qt::WindowStaysOnBottomHint;
  if (flags == FWidget->windowFlags()) return;
  // Changed on the native window, so that a shown window is not hidden and
  // made anew as QWidget::setWindowFlags would do.
  FWidget->overrideWindowFlags(flags);
  FWidget->winId();
  FWidget->windowHandle()->setFlags(flags);
}

void TQtWindow::RequestPaint() {
  if (FStandIn) return;
  FPaintPending = true;
  PostPaint();
}

// The paint comes once the events already waiting are handled.
void TQtWindow::PostPaint() {
  if (FPaintPosted || !FPaintPending || !Showing()) return;
  FPaintPosted = true;
  QCoreApplication::postEvent(FWidget.get(), new QEvent(PaintRequest), Qt::LowEventPriority);
}

void TQtWindow::DeliverPaint() {
  FPaintPosted = false;
  if (!FPaintPending || !Showing()) return;
  FPaintPending = false;
  Send(WM_PAINT, 0, 0);
}

void TQtWindow::Present(const TBitmap& frame, const TRect& area) {
  if (frame.Width() != FImage.width() || frame.Height() != FImage.height()) {
    FImage = QImage(frame.Width(), frame.Height(), QImage::Format_ARGB32_Premultiplied);
    FImage.fill(qRgb(0, 0, 0));
  }
  const TRect a = IntersectRect(area, frame.BoundsRect());
  if (a.IsEmpty()) return;
  for (int y = a.Top; y < a.Bottom; ++y) {
    const TPixel* from = frame.ScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(FImage.scanLine(y));
    for (int x = a.Left; x < a.Right; ++x)
      to[x] = FTranslucent && from[x] == SeeThroughPixel ? 0 : 0xFF000000u | from[x];
  }
  const QMargins m = FWidget->contentsMargins();
  FWidget->update(QRect(a.Left + m.left(), a.Top + m.top(), a.Width(), a.Height()));
}

void TQtWindow::Paint(QWidget& widget, const QRect& area) {
  QPainter painter(&widget);
  painter.setClipRect(area);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const QMargins m = widget.contentsMargins();
  const int w = widget.width();
  const int h = widget.height();
  for (int i = 0; i < m.left() && i < DialogFrameWidth; ++i) {
    painter.fillRect(i, i, w - 2 * i, 1, Opaque(DialogFrameLit[i]));
    painter.fillRect(i, h - 1 - i, w - 2 * i, 1, Opaque(DialogFrameShaded[i]));
    painter.fillRect(i, i, 1, h - 2 * i, Opaque(DialogFrameLit[i]));
    painter.fillRect(w - 1 - i, i, 1, h - 2 * i, Opaque(DialogFrameShaded[i]));
  }
  painter.drawImage(m.left(), m.top(), FImage);
}

void TQtWindow::MouseButton(QMouseEvent* event, bool down) {
  const Qt::MouseButton button = event->button();
  if (FMovingByHand) {
    if (!down && button == Qt::LeftButton) {
      FMovingByHand = false;
      FWidget->releaseMouse();
    }
    return;
  }
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  const bool left = button == Qt::LeftButton;
  const QMargins m = FWidget->contentsMargins();
  const QPoint p = event->position().toPoint() - QPoint(m.left(), m.top());
  if (!QRect(0, 0, FImage.width(), FImage.height()).contains(p)) return;
  const unsigned msg =
      down ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN) : (left ? WM_LBUTTONUP : WM_RBUTTONUP);
  Send(msg, down ? (left ? MK_LBUTTON : MK_RBUTTON) : 0, MakeLParam(p.x(), p.y()));
}

void TQtWindow::ReportActivation(bool active) {
  if (active) GuardRaise(*this, FHandle);
  Send(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

void TQtWindow::DefaultHandler(TMessage& message) {
  if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_MOVE) StartMove();
}

// The window manager moves the window while the button is held; where it
// cannot, the window follows the pointer itself.
void TQtWindow::StartMove() {
  if (FStandIn || !FWidget->isVisible()) return;
  if (FWidget->windowHandle() && FWidget->windowHandle()->startSystemMove()) return;
  FMovingByHand = true;
  FGrab = QCursor::pos() - FWidget->pos();
  FWidget->grabMouse();
}
