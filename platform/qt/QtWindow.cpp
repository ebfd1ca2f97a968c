#include "platform/qt/QtWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "platform/qt/QtMoveLoop.h"
#include "platform/qt/x11/X11Connection.h"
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
  return static_cast<int>(std::ceil(device / ratio - 1e-9));
}

// Asks the window to send the paint the form asked for.
const QEvent::Type PaintRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

// How soon a window manager restacks after a raise of the window's own.
constexpr auto RaiseAnswer = std::chrono::milliseconds(250);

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
  if (event->type() == QEvent::ScreenChangeInternal) FWindow.UpdateScale();
  return QWidget::event(event);
}

void TQtWindowWidget::paintEvent(QPaintEvent* event) { FWindow.Paint(*this, event->rect()); }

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

// TQtWindow

TQtWindow::TQtWindow(TQtWindowHost& host, THostWindowClient& client, const TCreateParams& params,
                     THandle handle, bool standIn, bool translucent)
    : FHost(host),
      FClient(client),
      FHandle(handle),
      FStandIn(standIn),
      FTranslucent(translucent && !standIn),
      FWidget(std::make_unique<TQtWindowWidget>(
          *this, Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)),
      FMapping(host.X11(), TX11Mapping::TSteps{[this] { MapNow(); }, [this] { FWidget->hide(); }}),
      FFrame(params.Style & WS_DLGFRAME ? DialogFrameWidth : 0) {
  FWidget->setWindowTitle(QString::fromStdString(params.Caption));
  FWidget->setWindowIcon(FHost.Icon());
  FWidget->setAttribute(Qt::WA_OpaquePaintEvent);
  if (FTranslucent) FWidget->setAttribute(Qt::WA_TranslucentBackground);
  FWidget->move(params.X, params.Y);
  FRatio = Screen() ? Screen()->devicePixelRatio() : 1;
  FScale = WholeScale(FRatio);
  SetClientSize(params.ClientWidth, params.ClientHeight);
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

TPoint TQtWindow::ClientToScreen(TPoint client) const {
  const QPoint at = FWidget->pos();
  const auto qt = [this](int device) { return static_cast<int>(std::lround(device / FRatio)); };
  return TPoint{at.x() + qt(FrameOnScreen() + client.X * FScale),
                at.y() + qt(FrameOnScreen() + client.Y * FScale)};
}

// Qt's coordinates are the device's divided by the ratio, around the
// screen's own top-left corner.
TPoint TQtWindow::DeviceClientOrigin() const {
  const QPoint at = FWidget->pos();
  const QPoint corner = Screen() ? Screen()->geometry().topLeft() : QPoint();
  const auto device = [this](int qt, int origin) {
    return origin + static_cast<int>(std::lround((qt - origin) * FRatio));
  };
  return TPoint{device(at.x(), corner.x()) + FrameOnScreen(),
                device(at.y(), corner.y()) + FrameOnScreen()};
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
  if (scale == FScale && ratio == FRatio) return;
  RescaleBlocks(FClientDevice, FScale, scale);
  FScale = scale;
  FRatio = ratio;
  Rebuild();
  Send(WM_SIZE, 0, MakeLParam(FClientWidth * FScale, FClientHeight * FScale));
  const std::uintptr_t dpi = static_cast<std::uintptr_t>(std::lround(96 * ratio));
  Send(WM_DPICHANGED, dpi << 16 | dpi, 0);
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
  if (FMove) FMove->Moved();
  FReportedPosition = FWidget->pos();
  const TPoint origin = ClientOrigin();
  Send(WM_MOVE, 0, MakeLParam(origin.X, origin.Y));
}

void TQtWindow::SetClientSize(int width, int height) {
  FClientWidth = width;
  FClientHeight = height;
  if (FClientDevice.Width() != width * FScale || FClientDevice.Height() != height * FScale)
    FClientDevice.SetSize(width * FScale, height * FScale);
  Rebuild();
}

void TQtWindow::Rebuild() {
  const int width = FClientWidth + 2 * FFrame;
  const int height = FClientHeight + 2 * FFrame;
  TBitmap window(width, height);
  if (FFrame > 0) DrawDialogFrame(window.Canvas(), window.BoundsRect());
  TBitmap device;
  EnlargeNearest(window, window.BoundsRect(), FScale, device);
  FImage = QImage(device.Width(), device.Height(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < device.Height(); ++y) {
    const TPixel* from = device.ScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(FImage.scanLine(y));
    for (int x = 0; x < device.Width(); ++x) to[x] = 0xFF000000u | from[x];
  }
  CopyClient(FClientDevice.BoundsRect());
  FWidget->setFixedSize(QtPixels(FImage.width(), FRatio), QtPixels(FImage.height(), FRatio));
  FWidget->update();
}

// Copies an area of the client's device picture into the window's.
void TQtWindow::CopyClient(const TRect& deviceArea) {
  const TRect a = IntersectRect(deviceArea, FClientDevice.BoundsRect());
  const int offset = FrameOnScreen();
  for (int y = a.Top; y < a.Bottom; ++y) {
    const TPixel* from = FClientDevice.ScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(FImage.scanLine(y + offset)) + offset;
    for (int x = a.Left; x < a.Right; ++x)
      to[x] = FTranslucent && from[x] == SeeThroughPixel ? 0 : 0xFF000000u | from[x];
  }
}

void TQtWindow::SetText(const std::string& text) {
  FWidget->setWindowTitle(QString::fromStdString(text));
}

void TQtWindow::Show(bool activate) { ShowByWindowPos(*this, FHandle, activate); }

bool TQtWindow::PutOnScreen(bool activate) {
  if (FStandIn) return !std::exchange(FStandInShowing, true);
  if (Showing()) return false;
  Map(activate);
  PostPaint();
  return true;
}

void TQtWindow::Map(bool activate) {
  FMapActivates = activate;
  FMapping.Map(NativeWindow());
}

// The window manager forgets a window's states when it is withdrawn: each
// map carries them anew, those of the layer the window is in by then. An
// activation asked for meanwhile comes with it.
void TQtWindow::MapNow() {
  FHost.Layers().Give(NativeWindow(), FLayer);
  FWidget->setAttribute(Qt::WA_ShowWithoutActivating, !FMapActivates);
  FWidget->show();
  if (std::exchange(FActivateOnMap, false)) FWidget->activateWindow();
}

// The widget keeps the id of its first native window; its QWindow knows the
// one it has.
std::uint32_t TQtWindow::NativeWindow() const {
  FWidget->winId();
  return static_cast<std::uint32_t>(FWidget->windowHandle()->winId());
}

void TQtWindow::Hide() {
  FStandInShowing = false;
  if (FMove) FMove->End();
  Unmap();
}

void TQtWindow::Unmap() {
  FActivateOnMap = false;
  FMapping.Unmap();
}

bool TQtWindow::Showing() const { return FStandIn ? FStandInShowing : FMapping.Shown(); }

// Shown on the server as the program last asked.
bool TQtWindow::Mapped() const { return !FStandIn && FMapping.Shown() && FMapping.Settled(); }

void TQtWindow::Activate() {
  if (FStandIn || !Showing()) return;
  if (Mapped())
    FWidget->activateWindow();
  else
    FActivateOnMap = true;
}

void TQtWindow::PlaceInZOrder(std::intptr_t insertAfter) {
  if (FStandIn) return;
  switch (insertAfter) {
    case HWND_TOPMOST:
      SetLayer(TLayer::Above);
      break;
    case HWND_NOTOPMOST:
      SetLayer(TLayer::Normal);
      break;
    case HWND_BOTTOM:
      // The layer keeps it beneath every other window; within the layer it
      // goes over the desktop's own windows, such as one for icons.
      SetLayer(TLayer::Desktop);
      break;
    case HWND_TOP:
      break;
    default:
      return;
  }
  FWidget->raise();
}

void TQtWindow::SetLayer(TLayer layer) {
  const TLayer from = std::exchange(FLayer, layer);
  if (layer == from || !Mapped()) return;
  if (!TX11Layers::TypeDiffers(from, layer)) {
    FHost.Layers().Change(NativeWindow(), layer);
    return;
  }
  Unmap();
  Map(false);
}

bool TQtWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  const void* event = X11Event(eventType, message);
  if (!event) return false;
  FMapping.Notice(event);
  if (FLayer == TLayer::Desktop && Mapped() && FHost.Layers().IsRestack(event)) KeepOverDesktop();
  return false;
}

// The desktop's own window goes over the clock when it is mapped or clicked.
// Where the desktop is none of X11's windows, the clock asks to be raised at
// every restack but the one that answers its own raise.
void TQtWindow::KeepOverDesktop() {
  const TX11Layers& layers = FHost.Layers();
  const auto now = std::chrono::steady_clock::now();
  const bool covered = layers.DesktopWindowAbove(NativeWindow()) ||
                       (!layers.ListsEveryWindow() && now - FRaisedOverDesktop > RaiseAnswer);
  if (!covered) return;
  FRaisedOverDesktop = now;
  FWidget->raise();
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
  const TRect a = IntersectRect(area, frame.BoundsRect());
  if (a.IsEmpty()) return;
  EnlargeOverDesktop(frame, a, FScale, FClientDevice,
                     [this](const TRect& d, TBitmap& picture) { ReadDesktop(d, picture); });
  CopyClient(ScaledRect(a, FScale));
  FWidget->update();
}

// Under a compositing manager a translucent window shows the desktop itself
// where it is see-through; otherwise the wallpaper is copied in, or the
// desktop's colour where there is none.
void TQtWindow::ReadDesktop(const TRect& deviceArea, TBitmap& picture) const {
  if (FTranslucent && CompositorRunning(FHost.X11())) return;
  TRect screen = deviceArea;
  const TPoint origin = DeviceClientOrigin();
  OffsetRect(screen, origin.X, origin.Y);
  if (ReadWallpaper(FHost.X11(), screen, picture)) return;
  picture.SetSize(deviceArea.Width(), deviceArea.Height());
  picture.Canvas().Brush().Color = DesktopColor;
  picture.Canvas().Brush().Style = bsSolid;
  picture.Canvas().FillRect(picture.BoundsRect());
}

// The picture goes on one to one: it carries the screen's own ratio. Where
// the widget is a fraction of a device pixel larger, black shows. The
// picture is laid over what its see-through pixels show (nothing, on a
// translucent window) rather than copied in: Qt copies a picture with an
// alpha channel through a painter that scales, as at a scale factor of 2,
// in rows shared out among pooled threads, which it starts for the frame
// and lets expire, where it lays one over row by row itself.
void TQtWindow::Paint(QWidget& widget, const QRect& area) {
  QPainter painter(&widget);
  painter.setClipRect(area);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(widget.rect(), Qt::black);
  FImage.setDevicePixelRatio(widget.devicePixelRatioF());
  if (FTranslucent)
    painter.fillRect(QRectF(QPointF(0, 0), FImage.deviceIndependentSize()), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(QPointF(0, 0), FImage);
}

void TQtWindow::MouseButton(QMouseEvent* event, bool down) {
  const Qt::MouseButton button = event->button();
  if (FMove && FMove->ByHand()) {
    if (!down && button == Qt::LeftButton) FMove->ButtonUp();
    return;
  }
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  const bool left = button == Qt::LeftButton;
  if (left && down) FPressAt = event->globalPosition().toPoint();
  const QPointF device = event->position() * FWidget->devicePixelRatioF();
  const TPoint p = ProgramPixel(TPoint{static_cast<int>(std::floor(device.x())) - FrameOnScreen(),
                                       static_cast<int>(std::floor(device.y())) - FrameOnScreen()},
                                FScale);
  if (!Rect(0, 0, FClientWidth, FClientHeight).Contains(p)) return;
  const unsigned msg =
      down ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN) : (left ? WM_LBUTTONUP : WM_RBUTTONUP);
  Send(msg, down ? (left ? MK_LBUTTON : MK_RBUTTON) : 0, MakeLParam(p.X, p.Y));
}

void TQtWindow::ReportActivation(bool active) {
  if (active) GuardRaise(*this, FHandle);
  Send(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

void TQtWindow::DefaultHandler(TMessage& message) {
  if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_MOVE) RunMove();
}

// The window manager moves the window while the button is held, unless it
// is on the desktop's layer, whose windows it moves none of. A window hidden
// meanwhile ends the move.
void TQtWindow::RunMove() {
  if (!Mapped() || FMove) return;
  FMove = std::make_unique<TQtMoveLoop>(*FWidget, FHost.X11(),
                                        [this](QPoint to) { MoveTo(to.x(), to.y()); });
  FMove->Run(FLayer != TLayer::Desktop, FPressAt);
  FMove.reset();
}
