// The session bus as the tray keeps to it: a connection that tells when the
// bus is lost (its daemon ended, as in a crash or at the end of a session),
// and comes back when a bus is there again at the same address. Qt's own
// connection to the session bus never comes back once its daemon is gone.
//
// While the bus is gone, the folder of its socket is watched (a watch of
// the file system, which costs nothing until the folder changes); a new
// socket there is connected to, a few times a moment apart if it does not
// take the connection yet. An address with no socket file is not watched.
#pragma once

#include <sys/types.h>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QFileSystemWatcher;

// A file as it was made: its inode, which a new file may take over once the
// old one is gone, and the time of its making.
struct TFileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  time_t Seconds = 0;
  long Nanoseconds = 0;
  bool operator==(const TFileStamp&) const = default;
};

// The address of the session bus, without the server's guid: a daemon that
// comes anew at the same place has another.
QString SessionBusAddress();

class TSessionBus final : public QObject {
  Q_OBJECT

 public:
  // lost is told when the connection goes, back when a new one is made.
  TSessionBus(std::function<void()> lost, std::function<void()> back);
  ~TSessionBus() override;

  QDBusConnection Bus() const { return QDBusConnection(FName); }

 private slots:
  void Disconnected();

 private:
  bool Connect();
  void Watch();
  void SocketChanged();
  void Retry();

  QString FAddress;
  QString FSocket;  // the socket file of the address, if it names one
  QString FName;    // of the connection
  std::function<void()> FLost;
  std::function<void()> FBack;
  std::unique_ptr<QFileSystemWatcher> FFolder;  // while the bus is gone
  TFileStamp FTried{};                          // the socket file last tried
  QTimer FRetry;
  int FTriesLeft = 0;
};
