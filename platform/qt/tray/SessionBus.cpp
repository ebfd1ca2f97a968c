#include "platform/qt/tray/SessionBus.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QUrl>
#include <utility>

namespace {

// libdbus tells a connection's end by a signal of its own.
constexpr const char* LocalPath = "/org/freedesktop/DBus/Local";
constexpr const char* LocalInterface = "org.freedesktop.DBus.Local";
// A socket that has just appeared may not listen yet.
constexpr int RetryMs = 100;
constexpr int Retries = 3;

// The keys of an address, "transport:key=value,key=value", each value
// escaped with %XX.
QStringList Keys(const QString& address) {
  const qsizetype colon = address.indexOf(':');
  return colon < 0 ? QStringList() : address.mid(colon + 1).split(',', Qt::SkipEmptyParts);
}

TFileStamp Stamp(const struct stat& file) {
  return TFileStamp{file.st_dev, file.st_ino, file.st_ctim.tv_sec, file.st_ctim.tv_nsec};
}

// The socket file of the first address of the list that names one.
QString SocketPath(const QString& addresses) {
  for (const QString& address : addresses.split(';', Qt::SkipEmptyParts)) {
    if (!address.startsWith(QLatin1String("unix:"))) continue;
    for (const QString& key : Keys(address))
      if (key.startsWith(QLatin1String("path=")))
        return QUrl::fromPercentEncoding(key.mid(5).toUtf8());
  }
  return {};
}

}  // namespace

QString SessionBusAddress() {
  QStringList addresses;
  for (const QString& address :
       qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").split(';', Qt::SkipEmptyParts)) {
    QStringList keys = Keys(address);
    keys.removeIf([](const QString& key) { return key.startsWith(QLatin1String("guid=")); });
    addresses << address.left(address.indexOf(':') + 1) + keys.join(',');
  }
  return addresses.join(';');
}

TSessionBus::TSessionBus(std::function<void()> lost, std::function<void()> back)
    : FAddress(SessionBusAddress()),
      FSocket(SocketPath(FAddress)),
      FLost(std::move(lost)),
      FBack(std::move(back)) {
  FRetry.setSingleShot(true);
  connect(&FRetry, &QTimer::timeout, this, [this] { Retry(); });
  if (!Connect()) Watch();
}

TSessionBus::~TSessionBus() { QDBusConnection::disconnectFromBus(FName); }

// Each connection has a name of its own: the one that was lost is let go
// of, though its name's users may hold it a while yet.
bool TSessionBus::Connect() {
  static int connections = 0;
  QDBusConnection::disconnectFromBus(FName);
  FName = QStringLiteral("session-%1").arg(++connections);
  QDBusConnection bus = QDBusConnection::connectToBus(FAddress, FName);
  if (!bus.isConnected()) return false;
  bus.connect(QString(), LocalPath, LocalInterface, QStringLiteral("Disconnected"), this,
              SLOT(Disconnected()));
  FFolder.reset();
  FRetry.stop();
  return true;
}

void TSessionBus::Disconnected() {
  FLost();
  if (Connect())
    FBack();
  else
    Watch();
}

// The socket file there now, if any, was just tried. A folder that is gone
// has no bus to bring back.
void TSessionBus::Watch() {
  if (FSocket.isEmpty() || FFolder) return;
  const QString folder = QFileInfo(FSocket).path();
  if (!QFileInfo(folder).isDir()) return;
  FFolder = std::make_unique<QFileSystemWatcher>(QStringList{folder});
  connect(FFolder.get(), &QFileSystemWatcher::directoryChanged, this, [this] { SocketChanged(); });
  struct stat file {};
  if (::stat(FSocket.toLocal8Bit().constData(), &file) == 0) FTried = Stamp(file);
}

// Only a socket file that was not there before is tried.
void TSessionBus::SocketChanged() {
  struct stat file {};
  if (::stat(FSocket.toLocal8Bit().constData(), &file) != 0 || !S_ISSOCK(file.st_mode)) return;
  const TFileStamp socket = Stamp(file);
  if (socket == FTried) return;
  FTried = socket;
  FTriesLeft = Retries;
  // Tried once the watch's signal is over: a connection made ends the watch.
  FRetry.start(0);
}

void TSessionBus::Retry() {
  if (Connect()) {
    FBack();
    return;
  }
  if (FTriesLeft-- > 0) FRetry.start(RetryMs);
}
