#include "platform/qt/QtWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "platform/qt/QtMoveLoop.h"
#include "platform/qt/QtWindowWidget.h"
#include "platform/qt/x11/X11Events.h"
#include "platform/qt/x11/X11Wallpaper.h"
#include "platform/rules/Desktop.h"
#include "platform/rules/DialogFrame.h"
#include "platform/rules/Screens.h"

namespace {

constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;

// Qt pixels that hold a number of device pixels, rounded up.
int QtPixels(int device, double ratio) {
  // At ratio 1.5, 10 device pixels take 6.67, so 7. Without the 1e-9 a quotient a rounding error
  // above a whole number would gain a pixel.
  return static_cast<int>(std::ceil(device / ratio - 1e-9));
}

}  // namespace

TQtWindow::TQtWindow(TQtWindowHost& host, THostWindowClient& client, const TCreateParams& params,
                     THandle handle, bool standIn, bool translucent)
    : FHost(host),
      FClient(client),
      FHandle(handle),
      FStandIn(standIn),
      FWidget(std::make_unique<TQtWindowWidget>(
          static_cast<TQtWidgetClient&>(*this),
          Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)),
      FLayer(*FWidget, host.X11(), host.Layers()),
      FPicture(params.Style & WS_DLGFRAME ? DialogFrameWidth : 0, translucent && !standIn, 1) {
  FWidget->setWindowTitle(QString::fromStdString(params.Caption));
  FWidget->setWindowIcon(FHost.Icon());
  FWidget->setAttribute(Qt::WA_OpaquePaintEvent);
  if (FPicture.Translucent()) FWidget->setAttribute(Qt::WA_TranslucentBackground);
  // Moved first: until the widget has a native window, Screen() goes by where it stands. The ratio
  // and the scale then have to be set before the size, which is worked out from both.
  FWidget->move(params.X, params.Y);
  FRatio = Screen() ? Screen()->devicePixelRatio() : 1;
  FPicture.SetScale(WholeScale(FRatio));
  SetClientSize(params.ClientWidth, params.ClientHeight);
  // The place it is made at is not a move to report.
  FReportedPosition = FWidget->pos();
  if (!FStandIn) QCoreApplication::instance()->installNativeEventFilter(this);
  FHost.WindowMade(*this);
}

TQtWindow::~TQtWindow() {
  FHost.WindowGone(*this);
  if (auto* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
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

TPoint TQtWindow::ClientOrigin() const { return ClientToScreen(TPoint{}); }

// The sum is made in device pixels and rounded once: with a frame of 6, scale 2 and ratio 2,
// client X 10 lies (6 + 20) / 2 = 13 Qt pixels from the window's left edge.
TPoint TQtWindow::ClientToScreen(TPoint client) const {
  const QPoint at = FWidget->pos();
  const auto qt = [this](int device) { return static_cast<int>(std::lround(device / FRatio)); };
  const int frame = FPicture.FrameOnScreen();
  return TPoint{at.x() + qt(frame + client.X * FPicture.Scale()),
                at.y() + qt(frame + client.Y * FPicture.Scale())};
}

// Qt's coordinates are the device's divided by the ratio, around the
// screen's own top-left corner.
TPoint TQtWindow::DeviceClientOrigin() const {
  const QPoint at = FWidget->pos();
  const QPoint corner = Screen() ? Screen()->geometry().topLeft() : QPoint();
  // On a screen whose left edge is at 1920, at ratio 1.5, a window at 2020 is at 1920 + 100 * 1.5
  // = 2070.
  const auto device = [this](int qt, int origin) {
    return origin + static_cast<int>(std::lround((qt - origin) * FRatio));
  };
  return TPoint{device(at.x(), corner.x()) + FPicture.FrameOnScreen(),
                device(at.y(), corner.y()) + FPicture.FrameOnScreen()};
}

const QScreen* TQtWindow::Screen() const {
  if (const QWindow* window = FWidget->windowHandle(); window && window->screen())
    return window->screen();
  if (const QScreen* screen = QGuiApplication::screenAt(FWidget->geometry().center()))
    return screen;
  return QGuiApplication::primaryScreen();
}

void TQtWindow::SetFixedScale(int scale) {
  FFixedScale = scale;
  UpdateScale();
}

// As a system tells a window that its density changed: the window is made
// the size of the new scale, its top-left corner kept, and shows what it
// showed at the new scale until the program draws it anew.
void TQtWindow::UpdateScale() {
  const double ratio = Screen() ? Screen()->devicePixelRatio() : 1;
  const int scale = WholeScale(ratio, FFixedScale);
  // A new ratio counts even at the same scale, as the size in Qt pixels hangs on it.
  if (scale == FPicture.Scale() && ratio == FRatio) return;
  FRatio = ratio;
  FPicture.SetScale(scale);
  FitToPicture();
  Send(WM_SIZE, 0, MakeLParam(FPicture.ClientWidth() * scale, FPicture.ClientHeight() * scale));
  // The same density for both axes, in the high and the low word: ratio 1.5 gives 144 in each.
  const std::uintptr_t dpi = static_cast<std::uintptr_t>(std::lround(96 * ratio));
  Send(WM_DPICHANGED, dpi << 16 | dpi, 0);
}

void TQtWindow::MoveTo(int left, int top) { MoveByWindowPos(*this, FHandle, left, top); }

// The move is reported by the caller; the window manager's own report of it
// then finds nothing new.
bool TQtWindow::MoveOuter(int left, int top) {
  FWidget->move(left, top);
  // False when the window stands where it was last reported, so the caller has no move to report.
  if (FWidget->pos() == FReportedPosition) return false;
  FReportedPosition = FWidget->pos();
  return true;
}

void TQtWindow::ReportMove() {
  if (FWidget->pos() == FReportedPosition) return;
  if (FMove) FMove->Moved();
  // Noted before the message goes out, so that a move made while handling it is measured from
  // here.
  FReportedPosition = FWidget->pos();
  const TPoint origin = ClientOrigin();
  Send(WM_MOVE, 0, MakeLParam(origin.X, origin.Y));
}

void TQtWindow::SetClientSize(int width, int height) {
  FPicture.SetClientSize(width, height);
  FitToPicture();
}

void TQtWindow::FitToPicture() {
  const QSize size = FPicture.Size();
  FWidget->setFixedSize(QtPixels(size.width(), FRatio), QtPixels(size.height(), FRatio));
  FWidget->update();
}

void TQtWindow::SetText(const std::string& text) {
  FWidget->setWindowTitle(QString::fromStdString(text));
}

void TQtWindow::Show(bool activate) { ShowByWindowPos(*this, FHandle, activate); }

bool TQtWindow::PutOnScreen(bool activate) {
  if (FStandIn) return !std::exchange(FStandInShowing, true);
  if (Showing()) return false;
  FLayer.Map(activate);
  // A paint asked for while the window was hidden was only noted; it is posted now.
  PostPaint();
  return true;
}

void TQtWindow::Hide() {
  FStandInShowing = false;
  // This only tells the loop to quit: Run is still on the stack, and RunMove deletes FMove once it
  // returns.
  if (FMove) FMove->End();
  FLayer.Unmap();
}

bool TQtWindow::Showing() const { return FStandIn ? FStandInShowing : FLayer.Shown(); }

void TQtWindow::Activate() {
  if (!FStandIn) FLayer.Activate();
}

void TQtWindow::PlaceInZOrder(std::intptr_t insertAfter) {
  if (FStandIn) return;
  switch (insertAfter) {
    case HWND_TOPMOST:
      FLayer.SetLayer(TLayer::Above);
      break;
    case HWND_NOTOPMOST:
      FLayer.SetLayer(TLayer::Normal);
      break;
    case HWND_BOTTOM:
      // The layer keeps it beneath every other window; within the layer it
      // goes over the desktop's own windows, such as one for icons.
      FLayer.SetLayer(TLayer::Desktop);
      break;
    case HWND_TOP:
      break;
    default:
      // Any other value, such as another window's handle, changes neither layer nor order.
      return;
  }
  FLayer.Raise();
}

bool TQtWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (const void* event = X11Event(eventType, message)) FLayer.Notice(event);
  return false;
}

void TQtWindow::RequestPaint() {
  if (FStandIn) return;
  FPaintPending = true;
  PostPaint();
}

// The paint comes once the events already waiting are handled.
void TQtWindow::PostPaint() {
  // However many requests come before the event is delivered, one event is in the queue. A hidden
  // window posts none and keeps the request pending.
  if (FPaintPosted || !FPaintPending || !Showing()) return;
  FPaintPosted = true;
  QCoreApplication::postEvent(FWidget.get(), new QEvent(TQtWindowWidget::PaintRequest),
                              Qt::LowEventPriority);
}

void TQtWindow::DeliverPaint() {
  FPaintPosted = false;
  if (!FPaintPending || !Showing()) return;
  // Cleared before the message, so that a request made while painting leads to another paint.
  FPaintPending = false;
  Send(WM_PAINT, 0, 0);
}

void TQtWindow::Present(const TBitmap& frame, const TRect& area) {
  const TRect a = IntersectRect(area, frame.BoundsRect());
  if (a.IsEmpty()) return;
  FPicture.Present(frame, a, [this](const TRect& d, TBitmap& picture) { ReadDesktop(d, picture); });
  FWidget->update();
}

// Under a compositing manager a translucent window shows the desktop itself
// where it is see-through; otherwise the wallpaper is copied in, or the
// desktop's colour where there is none.
void TQtWindow::ReadDesktop(const TRect& deviceArea, TBitmap& picture) const {
  if (FPicture.Translucent() && CompositorRunning(FHost.X11())) return;
  TRect screen = deviceArea;
  const TPoint origin = DeviceClientOrigin();
  OffsetRect(screen, origin.X, origin.Y);
  if (ReadWallpaper(FHost.X11(), screen, picture)) return;
  picture.SetSize(deviceArea.Width(), deviceArea.Height());
  picture.Canvas().Brush().Color = DesktopColor;
  picture.Canvas().Brush().Style = bsSolid;
  picture.Canvas().FillRect(picture.BoundsRect());
}

void TQtWindow::MouseButton(QMouseEvent* event, bool down) {
  const Qt::MouseButton button = event->button();
  // The window holds the mouse during such a move, so clicks anywhere come here; the program hears
  // none of them.
  if (FMove && FMove->ByHand()) {
    if (!down && button == Qt::LeftButton) FMove->ButtonUp();
    return;
  }
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  const bool left = button == Qt::LeftButton;
  // Kept before the program hears of the press, since it may start a move from that very message,
  // and RunMove needs the place.
  if (left && down) FPressAt = event->globalPosition().toPoint();
  const QPointF device = event->position() * FWidget->devicePixelRatioF();
  const int frame = FPicture.FrameOnScreen();
  // Floored, not cast: in a window without a frame, -0.5 has to become -1 and fall outside, where
  // a cast would make it 0.
  const TPoint p = ProgramPixel(TPoint{static_cast<int>(std::floor(device.x())) - frame,
                                       static_cast<int>(std::floor(device.y())) - frame},
                                FPicture.Scale());
  if (!Rect(0, 0, FPicture.ClientWidth(), FPicture.ClientHeight()).Contains(p)) return;
  const unsigned msg =
      down ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN) : (left ? WM_LBUTTONUP : WM_RBUTTONUP);
  Send(msg, down ? (left ? MK_LBUTTON : MK_RBUTTON) : 0, MakeLParam(p.X, p.Y));
}

void TQtWindow::PaintWidget(QWidget& widget, const QRect& area) { FPicture.Paint(widget, area); }

void TQtWindow::PointerMoved() {
  if (FMove) FMove->PointerMoved();
}

void TQtWindow::ReportActivation(bool active) {
  if (active) GuardRaise(*this, FHandle);
  Send(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

void TQtWindow::DefaultHandler(TMessage& message) {
  // The low four bits of the command are the system's own: 0xF012 still counts as SC_MOVE, 0xF010.
  if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_MOVE) RunMove();
}

// The window manager moves the window while the button is held, unless it
// is on the desktop's layer, whose windows it moves none of. A window hidden
// meanwhile ends the move.
void TQtWindow::RunMove() {
  // The loop handles events, so a second SC_MOVE can come while the first runs; it is dropped.
  if (FStandIn || !FLayer.Mapped() || FMove) return;
  FMove = std::make_unique<TQtMoveLoop>(
      *FWidget, FHost.X11(), [this](QPoint to) { MoveTo(to.x(), to.y()); },
      [this] { Send(WM_EXITSIZEMOVE, 0, 0); });
  FMove->Run(FLayer.Layer() != TLayer::Desktop, FPressAt);
  FMove.reset();
}
