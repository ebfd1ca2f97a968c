// The tray icon as a StatusNotifierItem on the session bus, for the trays
// that show such items (KDE Plasma's, Xfce's, GNOME's with its AppIndicator
// extension): the item, registered with the trays' watcher, whose menu is a
// DBusMenu the tray shows itself; and what tells whether such a tray is
// there, as trays come and go.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

#include "platform/qt/tray/DBusObject.h"

class QDBusServiceWatcher;

// A connection of the item's own to the session bus. The item and its menu
// are served on it, and it registers the item by its unique name: the name
// goes from the bus with the item, which tells every watcher that the item
// is gone. An item registered by a name of its choosing is watched through
// that name by GNOME's AppIndicator extension, which loses the item's menu
// when the name's first report comes after the item's properties.
class TItemConnection {
 public:
  TItemConnection();
  ~TItemConnection();
  TItemConnection(const TItemConnection&) = delete;
  TItemConnection& operator=(const TItemConnection&) = delete;

  bool Connected() const { return Bus().isConnected(); }
  QDBusConnection Bus() const { return QDBusConnection(FName); }

 private:
  QString FName;
};

class TStatusNotifierItem final : public TDBusObject {
 public:
  struct TCallbacks {
    // A click on the item: the first, or the middle button; a request for
    // the item's own menu at a point of the screen.
    std::function<void()> Activate;
    std::function<void()> SecondaryActivate;
    std::function<void()> ContextMenu;
    // The watcher would not take the item.
    std::function<void()> Refused;
  };

  // Serves the item on a connection of its own (bus) and registers it with
  // the watcher; menuPath is where its menu is served on that connection.
  TStatusNotifierItem(QDBusConnection bus, const QIcon& icon, const QString& title,
                      const QString& menuPath, TCallbacks callbacks);
  ~TStatusNotifierItem() override;
  TStatusNotifierItem(const TStatusNotifierItem&) = delete;
  TStatusNotifierItem& operator=(const TStatusNotifierItem&) = delete;

  // The watcher names the item so: by its connection's name, alone or with
  // its path.
  bool NamedBy(const QString& item) const;
  void Register();
  void SetIcon(const QIcon& icon);
  void SetTitle(const QString& title);

  QString introspect(const QString& path) const override;

 protected:
  QVariantMap Properties() const override;
  bool Call(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  void Emit(const char* signal) const;

  QDBusConnection FBus;
  QIcon FIcon;
  QString FTitle;
  QString FMenuPath;
  TCallbacks FCallbacks;
  QObject FContext;  // what the watcher's answer is handled on
};

// Whether a tray of StatusNotifierItems is there: a watcher on the bus with
// a host (a tray) registered with it. Told as it changes, and of an item the
// watcher let go.
class TStatusNotifierWatch final : public QObject {
  Q_OBJECT

 public:
  TStatusNotifierWatch(std::function<void()> changed,
                       std::function<void(const QString& item)> itemDropped);
  ~TStatusNotifierWatch() override;

  bool Available() const { return FHostRegistered; }
  // The watcher is kept by KDE's service daemon, whose desktop turns the
  // icons of its XEmbed tray into items: that tray shows nothing while no
  // tray of items does.
  bool ProxiesXEmbed() const { return FKeptByDaemon; }
  QDBusConnection Bus() const { return FBus; }

 private slots:
  void HostsChanged();
  void ItemUnregistered(const QString& item);

 private:
  static QDBusMessage HostQuestion();
  bool Take(const QDBusMessage& reply);
  void WatcherCame();
  void WatcherGone();
  bool WatcherKeptByDaemon() const;
  bool HostNamed() const;
  static bool IsHostName(const QString& name);
  void Update(bool hostRegistered);

  QDBusConnection FBus;
  std::function<void()> FChanged;
  std::function<void(const QString&)> FItemDropped;
  std::unique_ptr<QDBusServiceWatcher> FWatcherWatch;
  std::unique_ptr<QDBusServiceWatcher> FHostWatch;
  bool FHostRegistered = false;
  bool FKeptByDaemon = false;
  bool FAsking = false;
  bool FAskAgain = false;
};
