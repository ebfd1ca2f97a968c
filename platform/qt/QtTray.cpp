/*
 * Puts one icon in the tray and carries what happens to it back to the program through the
 * callbacks. Add copies the program's record and keeps it until Remove, so there is a record
 * whenever there is an icon, and the callbacks about the icon get a copy of it. Clicks and choices
 * are queued, while the message that precedes the menu is sent at once. News of a tray, from the
 * session bus or from an X11 event, ends in Appeared.
 */
#include "platform/qt/QtTray.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>

#include "platform/Menus.h"
#include "platform/qt/X11Desktop.h"

namespace {

constexpr const char* StatusNotifierWatcher = "org.kde.StatusNotifierWatcher";

// The mouse message of a tray icon activation.
unsigned TrayMouseMessage(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return WM_LBUTTONDOWN;
    case QSystemTrayIcon::Context:
      return WM_RBUTTONDOWN;
    case QSystemTrayIcon::DoubleClick:
      return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::MiddleClick:
      return WM_MBUTTONDOWN;
    default:
      return 0;
  }
}

}  // namespace

TQtTray::TQtTray(const QIcon& icon, TX11Desktop& desktop, TCallbacks callbacks)
    : FIcon(icon), FDesktop(desktop), FCallbacks(std::move(callbacks)) {
  desktop.ListenForTrays();
  QCoreApplication::instance()->installNativeEventFilter(this);
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus only the X11 event is left to tell of a tray.
  if (bus.isConnected()) {
    FWatcherWatch = std::make_unique<QDBusServiceWatcher>(
        StatusNotifierWatcher, bus, QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(FWatcherWatch.get(), &QDBusServiceWatcher::serviceRegistered, &FContext,
                     [this] { Appeared(); });
  }
}

TQtTray::~TQtTray() {
  if (auto* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
  // The icon goes before the menu it points at; left to the members' reverse order, the menu would
  // go first.
  FIconItem.reset();
}

bool TQtTray::Add(const TNotifyIconData& data) {
  if (FIconItem || !QSystemTrayIcon::isSystemTrayAvailable()) return false;
  FIconItem = std::make_unique<QSystemTrayIcon>(FIcon);
  if (data.Flags & NIF_TIP) FIconItem->setToolTip(QString::fromStdString(data.Tip));
  FRecord = data;
  if (data.Menu) {
    FMenu = std::make_unique<QMenu>();
    FMenuActions.clear();
    AddMenuItems(*FMenu, *data.Menu->Items(), FMenuActions);
    QObject::connect(FMenu.get(), &QMenu::aboutToShow, FMenu.get(), [this] { MenuAboutToShow(); });
    // Qt sends a choice in a submenu on to the menu at the top, so this one connection serves
    // every level.
    QObject::connect(FMenu.get(), &QMenu::triggered, FMenu.get(),
                     [this](QAction* action) { ItemChosen(action); });
    FIconItem->setContextMenu(FMenu.get());
  }
  QObject::connect(FIconItem.get(), &QSystemTrayIcon::activated, FIconItem.get(),
                   [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
  FIconItem->show();
  return true;
}

bool TQtTray::Remove(const TNotifyIconData& data) {
  if (!FIconItem || FRecord->Wnd != data.Wnd || FRecord->ID != data.ID) return false;
  FIconItem->hide();
  FIconItem.reset();
  FMenu.reset();
  FMenuActions.clear();
  FRecord.reset();
  return true;
}

bool TQtTray::Modify(const TNotifyIconData& data, const QIcon& icon) {
  if (!FIconItem || FRecord->Wnd != data.Wnd || FRecord->ID != data.ID) return false;
  FIcon = icon;
  FIconItem->setIcon(FIcon);
  return true;
}

bool TQtTray::IsIconMenu(const TPopupMenu& menu) const { return FRecord && FRecord->Menu == &menu; }

// The icon's callback, with the mouse message of the activation; handled
// from the loop once the tray's own event is over. A right click opens the
// icon's menu itself, which asks the program first.
void TQtTray::Activated(QSystemTrayIcon::ActivationReason reason) {
  const unsigned mouse = TrayMouseMessage(reason);
  if (!mouse || !FRecord || !(FRecord->Flags & NIF_MESSAGE)) return;
  // MenuAboutToShow sends this message itself; sent here too, one right click would reach the
  // program twice.
  if (mouse == WM_RBUTTONDOWN && FMenu) return;
  // A copy, since a callback that removes the icon resets FRecord under the reference it was
  // given.
  const TNotifyIconData record = *FRecord;
  // Queued on the icon, so that the call is dropped if the icon is removed first.
  QMetaObject::invokeMethod(
      FIconItem.get(), [this, record, mouse] { FCallbacks.Notify(record, mouse); },
      Qt::QueuedConnection);
}

void TQtTray::MenuAboutToShow() {
  if (!FRecord || !(FRecord->Flags & NIF_MESSAGE)) return;
  const TNotifyIconData record = *FRecord;
  // Not queued: the menu opens once this returns, so its items have to be up to date by then.
  FUpdatingMenu = true;
  FCallbacks.Notify(record, WM_RBUTTONDOWN);
  FUpdatingMenu = false;
}

// Handled from the loop, once the menu (or the tray's message that chose
// from it) is done, by the window the icon belongs to.
void TQtTray::ItemChosen(QAction* action) {
  const auto it = FMenuActions.find(action);
  if (it == FMenuActions.end() || !FRecord) return;
  TMenuItem* item = it->second;
  const TNotifyIconData record = *FRecord;
  QMetaObject::invokeMethod(
      action, [this, record, item] { FCallbacks.Chosen(record, *item); }, Qt::QueuedConnection);
}

void TQtTray::Appeared() {
  if (!FIconItem && QSystemTrayIcon::isSystemTrayAvailable()) FCallbacks.TrayAppeared();
}

bool TQtTray::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  // The filter sees the event before Qt does; by the time the queued call runs, Qt has had the
  // announcement too.
  if (eventType == "xcb_generic_event_t" && FDesktop.IsTrayAnnouncement(message))
    QMetaObject::invokeMethod(
        &FContext, [this] { Appeared(); }, Qt::QueuedConnection);
  return false;
}
