#include "platform/qt/tray/StatusNotifierWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/qt/tray/Watcher.h"

namespace {

// KDE's service daemon, of Plasma 5 and of Plasma 6.
constexpr const char* KdeDaemonServices[] = {"org.kde.kded5", "org.kde.kded6"};
// How long the start waits to know whether there is a tray; an answer that
// comes later is taken when it comes.
constexpr int FirstAnswerMs = 5000;

QVariant Answer(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().first().value<QDBusVariant>().variant();
}

}  // namespace

TStatusNotifierWatch::TStatusNotifierWatch(std::function<void()> changed,
                                           std::function<void(const QString&)> itemDropped)
    : FBus(QDBusConnection::sessionBus()),
      FChanged(std::move(changed)),
      FItemDropped(std::move(itemDropped)) {
  if (!FBus.isConnected()) return;
  FWatcherWatch = std::make_unique<QDBusServiceWatcher>(
      WatcherService, FBus,
      QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
  QObject::connect(FWatcherWatch.get(), &QDBusServiceWatcher::serviceRegistered, this,
                   [this] { WatcherCame(); });
  QObject::connect(FWatcherWatch.get(), &QDBusServiceWatcher::serviceUnregistered, this,
                   [this] { WatcherGone(); });
  // KDE's trays tell of themselves only by their names on the bus.
  FHostWatch = std::make_unique<QDBusServiceWatcher>(
      QStringLiteral("org.kde*"), FBus,
      QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
  FHostWatch->addWatchedService(QStringLiteral("org.freedesktop*"));
  const auto hostName = [this](const QString& name) {
    if (IsHostName(name)) HostsChanged();
  };
  QObject::connect(FHostWatch.get(), &QDBusServiceWatcher::serviceRegistered, this, hostName);
  QObject::connect(FHostWatch.get(), &QDBusServiceWatcher::serviceUnregistered, this, hostName);
  for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
    FBus.connect(WatcherService, WatcherPath, WatcherInterface, signal, this,
                 SLOT(HostsChanged()));
  FBus.connect(WatcherService, WatcherPath, WatcherInterface, "StatusNotifierItemUnregistered",
               this, SLOT(ItemUnregistered(QString)));
}

// The event loop runs while the start waits, so that what comes meanwhile
// is handled as it comes.
void TStatusNotifierWatch::WaitForAnswer() {
  if (FBus.isConnected() && FBus.interface()->isServiceRegistered(WatcherService) &&
      !Take(FBus.call(HostQuestion(), QDBus::BlockWithGui, FirstAnswerMs)))
    HostsChanged();
}

TStatusNotifierWatch::~TStatusNotifierWatch() = default;

void TStatusNotifierWatch::WatcherCame() {
  FKeptByDaemon = WatcherKeptByDaemon();
  HostsChanged();
}

void TStatusNotifierWatch::WatcherGone() {
  FKeptByDaemon = false;
  Update(false);
}

// Asked of the watcher itself, since several trays may be registered. The
// answer comes while the clock goes on; one question is out at a time, and a
// change meanwhile asks again once it is answered.
void TStatusNotifierWatch::HostsChanged() {
  if (FAsking) {
    FAskAgain = true;
    return;
  }
  FAsking = true;
  auto* pending =
      new QDBusPendingCallWatcher(FBus.asyncCall(HostQuestion(), WatcherTimeoutMs), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [this](QDBusPendingCallWatcher* answer) {
            answer->deleteLater();
            FAsking = false;
            const bool told = Take(answer->reply());
            if (std::exchange(FAskAgain, false) || !told) HostsChanged();
          });
}

QDBusMessage TStatusNotifierWatch::HostQuestion() {
  QDBusMessage call = QDBusMessage::createMethodCall(WatcherService, WatcherPath,
                                                     "org.freedesktop.DBus.Properties", "Get");
  call.setArguments({QString(WatcherInterface), QStringLiteral("IsStatusNotifierHostRegistered")});
  return call;
}

// KDE's service daemon keeps a watcher that says a tray is there whether
// one is or not; its trays take a name of their own on the bus, which tells.
// An answer that did not come in time tells nothing.
bool TStatusNotifierWatch::Take(const QDBusMessage& reply) {
  if (Unanswered(reply)) return false;
  bool hosted = Answer(reply).toBool();
  FKeptByDaemon = WatcherKeptByDaemon();
  if (hosted && FKeptByDaemon) hosted = HostNamed();
  Update(hosted);
  return true;
}

bool TStatusNotifierWatch::WatcherKeptByDaemon() const {
  const QString watcher = FBus.interface()->serviceOwner(WatcherService);
  return !watcher.isEmpty() &&
         std::any_of(std::begin(KdeDaemonServices), std::end(KdeDaemonServices),
                     [&](const char* daemon) {
                       return watcher == FBus.interface()->serviceOwner(daemon).value();
                     });
}

bool TStatusNotifierWatch::HostNamed() const {
  const QStringList names = FBus.interface()->registeredServiceNames();
  return std::any_of(names.begin(), names.end(), IsHostName);
}

bool TStatusNotifierWatch::IsHostName(const QString& name) {
  return name.startsWith(QLatin1String("org.kde.StatusNotifierHost-")) ||
         name.startsWith(QLatin1String("org.freedesktop.StatusNotifierHost-"));
}

void TStatusNotifierWatch::ItemUnregistered(const QString& item) {
  if (FItemDropped) FItemDropped(item);
}

void TStatusNotifierWatch::Update(bool hostRegistered) {
  if (hostRegistered == FHostRegistered) return;
  FHostRegistered = hostRegistered;
  if (FChanged) FChanged();
}
