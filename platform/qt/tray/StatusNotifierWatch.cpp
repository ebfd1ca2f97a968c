#include "platform/qt/tray/StatusNotifierWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/qt/tray/SessionBus.h"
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
    : FChanged(std::move(changed)), FItemDropped(std::move(itemDropped)) {
  FSession = std::make_unique<TSessionBus>([this] { BusLost(); },
                                           [this] {
                                             Watch();
                                             HostsChanged();
                                           });
  Watch();
}

QDBusConnection TStatusNotifierWatch::Bus() const { return FSession->Bus(); }

void TStatusNotifierWatch::Watch() {
  QDBusConnection bus = Bus();
  if (!bus.isConnected()) return;
  ++FConnection;
  FWatcherWatch = std::make_unique<QDBusServiceWatcher>(
      WatcherService, bus,
      QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
  QObject::connect(FWatcherWatch.get(), &QDBusServiceWatcher::serviceRegistered, this,
                   [this] { WatcherCame(); });
  QObject::connect(FWatcherWatch.get(), &QDBusServiceWatcher::serviceUnregistered, this,
                   [this] { WatcherGone(); });
  // KDE's trays tell of themselves only by their names on the bus.
  FHostWatch = std::make_unique<QDBusServiceWatcher>(
      QStringLiteral("org.kde*"), bus,
      QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
  FHostWatch->addWatchedService(QStringLiteral("org.freedesktop*"));
  const auto hostName = [this](const QString& name) {
    if (IsHostName(name)) HostsChanged();
  };
  QObject::connect(FHostWatch.get(), &QDBusServiceWatcher::serviceRegistered, this, hostName);
  QObject::connect(FHostWatch.get(), &QDBusServiceWatcher::serviceUnregistered, this, hostName);
  for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
    bus.connect(WatcherService, WatcherPath, WatcherInterface, signal, this, SLOT(HostsChanged()));
  bus.connect(WatcherService, WatcherPath, WatcherInterface, "StatusNotifierItemUnregistered", this,
              SLOT(ItemUnregistered(QString)));
}

// Every tray of items went with the bus; a question still out to it is
// answered by nobody.
void TStatusNotifierWatch::BusLost() {
  FWatcherWatch.reset();
  FHostWatch.reset();
  FAsking = false;
  FAskAgain = false;
  ++FConnection;
  WatcherGone();
}

// The event loop runs while the start waits, so that what comes meanwhile
// is handled as it comes.
void TStatusNotifierWatch::WaitForAnswer() {
  QDBusConnection bus = Bus();
  if (bus.isConnected() && bus.interface()->isServiceRegistered(WatcherService) &&
      !Take(bus.call(HostQuestion(), QDBus::BlockWithGui, FirstAnswerMs)))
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
  QDBusConnection bus = Bus();
  if (!bus.isConnected()) return;
  if (FAsking) {
    FAskAgain = true;
    return;
  }
  FAsking = true;
  auto* pending =
      new QDBusPendingCallWatcher(bus.asyncCall(HostQuestion(), WatcherTimeoutMs), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [this, connection = FConnection](QDBusPendingCallWatcher* answer) {
            answer->deleteLater();
            if (connection != FConnection) return;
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
  QDBusConnectionInterface* bus = Bus().interface();
  if (!bus) return false;
  const QString watcher = bus->serviceOwner(WatcherService);
  return !watcher.isEmpty() && std::any_of(std::begin(KdeDaemonServices),
                                           std::end(KdeDaemonServices), [&](const char* daemon) {
                                             return watcher == bus->serviceOwner(daemon).value();
                                           });
}

bool TStatusNotifierWatch::HostNamed() const {
  const QDBusConnectionInterface* bus = Bus().interface();
  if (!bus) return false;
  const QStringList names = bus->registeredServiceNames();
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
