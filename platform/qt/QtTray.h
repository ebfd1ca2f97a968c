// The tray icon of the Qt host: a QSystemTrayIcon, shown by a
// StatusNotifierItem host over D-Bus or embedded in an XEmbed tray, with the
// icon's menu handed to Qt so that either kind of tray can show it (a
// StatusNotifierItem host reads it over DBusMenu). Before the menu opens,
// the program is sent the icon's callback as for a right click, and brings
// the menu's items up to date; an item chosen runs its handler as from any
// menu of the program's.
//
// A tray that comes up later is noticed as it comes, not looked for: an
// XEmbed tray announces itself to the root window, and a StatusNotifierItem
// watcher takes its name on the session bus.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>

#include "platform/SystemApi.h"
#include "platform/qt/QtMenu.h"

class QDBusServiceWatcher;
class TMenuItem;
class TX11Desktop;

class TQtTray : private QAbstractNativeEventFilter {
 public:
  struct TCallbacks {
    // The icon's callback message, with the mouse message as its lParam.
    std::function<void(const TNotifyIconData& record, unsigned mouseMessage)> Notify;
    // A tray came up while there was no icon.
    std::function<void()> TrayAppeared;
    // An item of the icon's menu was chosen in the tray.
    std::function<void(const TNotifyIconData& record, TMenuItem& item)> Chosen;
  };

  TQtTray(const QIcon& icon, TX11Desktop& desktop, TCallbacks callbacks);
  ~TQtTray() override;
  TQtTray(const TQtTray&) = delete;
  TQtTray& operator=(const TQtTray&) = delete;

  // NIM_ADD and NIM_DELETE.
  bool Add(const TNotifyIconData& data);
  bool Remove(const TNotifyIconData& data);
  // NIM_MODIFY of the icon: it shows the one given, now and when it is
  // added again.
  bool Modify(const TNotifyIconData& data, const QIcon& icon);

  // While the icon's menu is being brought up to date, before it opens.
  bool UpdatingMenu() const { return FUpdatingMenu; }
  // The program asks for its menu while it is brought up to date.
  bool IsIconMenu(const TPopupMenu& menu) const;
  void UpdateMenu() { UpdateMenuItems(FMenuActions); }

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  void Activated(QSystemTrayIcon::ActivationReason reason);
  void MenuAboutToShow();
  void ItemChosen(QAction* action);
  void Appeared();

  QObject FContext;  // what queued calls run on; they go with the tray
  QIcon FIcon;
  const TX11Desktop& FDesktop;
  TCallbacks FCallbacks;
  std::unique_ptr<QSystemTrayIcon> FIconItem;
  std::unique_ptr<QMenu> FMenu;
  TMenuActions FMenuActions;
  std::optional<TNotifyIconData> FRecord;
  bool FUpdatingMenu = false;
  std::unique_ptr<QDBusServiceWatcher> FWatcherWatch;
};
