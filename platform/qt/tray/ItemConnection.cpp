#include "platform/qt/tray/ItemConnection.h"

TItemConnection::TItemConnection() {
  static int connections = 0;
  FName = QStringLiteral("tray-item-%1").arg(++connections);
  QDBusConnection::connectToBus(QDBusConnection::SessionBus, FName);
}

// The connection closes once the item and its menu, which hold it too, are
// gone.
TItemConnection::~TItemConnection() { QDBusConnection::disconnectFromBus(FName); }
