#include "platform/qt/tray/XEmbedIcon.h"

#include <xcb/xcb.h>

#include <QMouseEvent>
#include <QPainter>

#include "platform/base/Messages.h"
#include "platform/qt/x11/X11Connection.h"
#include "platform/qt/x11/X11Events.h"

namespace {

// The size trays start an icon at before they size it.
constexpr int InitialSize = 22;
constexpr std::uint32_t SystemTrayRequestDock = 0;

}  // namespace

TXEmbedIcon::TXEmbedIcon(const TX11Connection& x11, std::uint32_t manager, bool alpha,
                         const QIcon& icon, const QString& tip, std::function<void(unsigned)> mouse)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint),
      FX11(x11),
      FManager(manager),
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
  Dock();
}

// The icon says it is to be shown (XEMBED_MAPPED in _XEMBED_INFO), then
// asks the tray with SYSTEM_TRAY_REQUEST_DOCK, and is told when the tray's
// window is destroyed: a window that is gone by the time the icon asks to be
// told is a tray that went as the icon came, and is not asked.
void TXEmbedIcon::Dock() {
  const auto icon = static_cast<std::uint32_t>(winId());
  if (!FX11.Open() || FManager == XCB_WINDOW_NONE) return;
  xcb_connection_t* connection = FX11.Connection();
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  const TReply<xcb_generic_error_t> gone(xcb_request_check(
      connection,
      xcb_change_window_attributes_checked(connection, FManager, XCB_CW_EVENT_MASK, &mask)));
  if (gone) return;
  FDocking = true;
  const xcb_atom_t info = FX11.Atoms().XEmbedInfo;
  const std::uint32_t versionAndFlags[] = {0, 1};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, icon, info, info, 32, 2, versionAndFlags);
  FX11.SendClientMessage(FManager, XCB_EVENT_MASK_NO_EVENT, FManager,
                         FX11.Atoms().NetSystemTrayOpcode,
                         {XCB_CURRENT_TIME, SystemTrayRequestDock, icon, 0, 0});
}

bool TXEmbedIcon::IsTrayGone(const void* xcbEvent) const { return IsDestroyOf(xcbEvent, FManager); }

bool TXEmbedIcon::IsTakenIn(const void* xcbEvent) const {
  return IsReparentOf(xcbEvent, static_cast<std::uint32_t>(winId()), FX11.Root());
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
