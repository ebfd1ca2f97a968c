// A connection of the tray item's own to the session bus. The item and its
// menu are served on it, and it registers the item by its unique name: the
// name goes from the bus with the item, which tells every watcher that the
// item is gone. An item registered by a name of its choosing is watched
// through that name by GNOME's AppIndicator extension, which loses the
// item's menu when the name's first report comes after the item's
// properties.
#pragma once

#include <QDBusConnection>
#include <QString>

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
