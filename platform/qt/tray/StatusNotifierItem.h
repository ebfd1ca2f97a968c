// The tray icon as a StatusNotifierItem on the session bus, for the trays
// that show such items (KDE Plasma's, Xfce's, GNOME's with its AppIndicator
// extension): the item, registered with the trays' watcher, whose menu is a
// DBusMenu the tray shows itself.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/qt/tray/DBusObject.h"
#include "platform/qt/tray/DBusTypes.h"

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
  // An item that cannot be served is not registered.
  TStatusNotifierItem(QDBusConnection bus, const QIcon& icon, const QString& title,
                      const QString& menuPath, TCallbacks callbacks);
  ~TStatusNotifierItem() override;
  TStatusNotifierItem(const TStatusNotifierItem&) = delete;
  TStatusNotifierItem& operator=(const TStatusNotifierItem&) = delete;

  // The watcher names the item so: by its connection's name, alone or with
  // its path.
  bool NamedBy(const QString& item) const;
  bool Served() const { return FServed; }
  void Register();
  // Each tells the trays of what changed, and of nothing else.
  void SetIcon(const QIcon& icon);
  void SetTitle(const QString& title);

  QString introspect(const QString& path) const override;

 protected:
  QVariantMap Properties() const override;
  bool Call(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  void Emit(const char* signal) const;

  QDBusConnection FBus;
  QList<TDBusPixmap> FPixmaps;  // the icon at each size sent, made once per icon
  QString FTitle;
  QString FMenuPath;
  TCallbacks FCallbacks;
  bool FServed = false;
  QObject FContext;  // what the watcher's answer is handled on
};
