// Whether a tray of StatusNotifierItems is there, as trays come and go (a
// watcher on the session bus with a host, a tray, registered with it), and
// the items that the watcher lets go. A session bus that goes takes every
// tray of items with it; one that comes back may bring one.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QDBusServiceWatcher;
class TSessionBus;

// Whether a tray of StatusNotifierItems is there: a watcher on the bus with
// a host (a tray) registered with it. Told as it changes, and of an item the
// watcher let go.
class TStatusNotifierWatch final : public QObject {
  Q_OBJECT

 public:
  TStatusNotifierWatch(std::function<void()> changed,
                       std::function<void(const QString& item)> itemDropped);
  ~TStatusNotifierWatch() override;

  // Asks the watcher whether a tray is there, and waits a moment for the
  // answer.
  void WaitForAnswer();

  bool Available() const { return FHostRegistered; }
  // The watcher is kept by KDE's service daemon, whose desktop turns the
  // icons of its XEmbed tray into items: that tray shows nothing while no
  // tray of items does.
  bool ProxiesXEmbed() const { return FKeptByDaemon; }

 private slots:
  void HostsChanged();
  void ItemUnregistered(const QString& item);

 private:
  QDBusConnection Bus() const;
  void Watch();
  void BusLost();
  static QDBusMessage HostQuestion();
  bool Take(const QDBusMessage& reply);
  void WatcherCame();
  void WatcherGone();
  bool WatcherKeptByDaemon() const;
  bool HostNamed() const;
  static bool IsHostName(const QString& name);
  void Update(bool hostRegistered);

  std::function<void()> FChanged;
  std::function<void(const QString&)> FItemDropped;
  std::unique_ptr<QDBusServiceWatcher> FWatcherWatch;
  std::unique_ptr<QDBusServiceWatcher> FHostWatch;
  std::unique_ptr<TSessionBus> FSession;
  bool FHostRegistered = false;
  bool FKeptByDaemon = false;
  bool FAsking = false;
  bool FAskAgain = false;
  int FConnection = 0;  // counts the connections to the bus: an answer is of one
};
