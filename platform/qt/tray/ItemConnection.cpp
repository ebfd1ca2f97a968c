#include "platform/qt/tray/ItemConnection.h"

#include "platform/qt/tray/SessionBus.h"

TItemConnection::TItemConnection() {
  static int connections = 0;
  FName = QStringLiteral("tray-item-%1").arg(++connections);
  QDBusConnection::connectToBus(SessionBusAddress(), FName);
}

// The connection closes once the item and its menu, which hold it too, are
// gone.
TItemConnection::~TItemConnection() { QDBusConnection::disconnectFromBus(FName); }
