#include "platform/qt/tray/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <utility>

#include "platform/qt/tray/DBusTypes.h"

namespace {

constexpr const char* ItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* ItemPath = "/StatusNotifierItem";
constexpr const char* WatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* WatcherPath = "/StatusNotifierWatcher";
constexpr const char* WatcherInterface = "org.kde.StatusNotifierWatcher";
constexpr const char* KdeDaemonService = "org.kde.kded5";
// How long a question to the watcher may take before it counts as
// unanswered. The watcher lives in the desktop's shell, which answers late
// while it is busy (as at log-in); a question left unanswered is asked
// again, and never taken for a "no".
constexpr int WatcherTimeoutMs = 25000;
// How long the start waits to know whether there is a tray; an answer that
// comes later is taken when it comes.
constexpr int FirstAnswerMs = 5000;
// The sizes the icon is sent in: those of panels at every density.
constexpr int PixmapSizes[] = {16, 22, 24, 32, 48, 64, 128};

constexpr const char* ItemIntrospection = R"xml(<interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconThemePath" type="s" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="OverlayIconName" type="s" access="read"/>
  <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionIconName" type="s" access="read"/>
  <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionMovieName" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewAttentionIcon"/>
  <signal name="NewOverlayIcon"/>
  <signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
</interface>
)xml";

// The icon's pictures, each exactly its size, as ARGB words with the most
// significant byte first.
QList<TDBusPixmap> Pixmaps(const QIcon& icon) {
  QList<TDBusPixmap> pixmaps;
  for (const int size : PixmapSizes) {
    const QImage image =
        icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.width() != size || image.height() != size) continue;
    QByteArray pixels;
    pixels.reserve(size * size * 4);
    for (int y = 0; y < size; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < size; ++x)
        for (const int shift : {24, 16, 8, 0}) pixels.append(static_cast<char>(row[x] >> shift));
    }
    pixmaps.append(TDBusPixmap{size, size, pixels});
  }
  return pixmaps;
}

QVariant Answer(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().first().value<QDBusVariant>().variant();
}

// No answer came in time: the one asked is there, but busy.
bool Unanswered(const QDBusMessage& reply) {
  return reply.type() == QDBusMessage::ErrorMessage &&
         (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
          reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}

}  // namespace

// The item's connection

TItemConnection::TItemConnection() {
  static int connections = 0;
  FName = QStringLiteral("tray-item-%1").arg(++connections);
  QDBusConnection::connectToBus(QDBusConnection::SessionBus, FName);
}

// The connection closes once the item and its menu, which hold it too, are
// gone.
TItemConnection::~TItemConnection() { QDBusConnection::disconnectFromBus(FName); }

// The item

TStatusNotifierItem::TStatusNotifierItem(QDBusConnection bus, const QIcon& icon,
                                         const QString& title, const QString& menuPath,
                                         TCallbacks callbacks)
    : TDBusObject(ItemInterface),
      FBus(std::move(bus)),
      FIcon(icon),
      FTitle(title),
      FMenuPath(menuPath),
      FCallbacks(std::move(callbacks)) {
  RegisterDBusTypes();
  FBus.registerVirtualObject(ItemPath, this);
  Register();
}

TStatusNotifierItem::~TStatusNotifierItem() { FBus.unregisterObject(ItemPath); }

// The watcher's answer comes when it comes: it may first read the item,
// which is served meanwhile.
void TStatusNotifierItem::Register() {
  QDBusMessage call = QDBusMessage::createMethodCall(WatcherService, WatcherPath,
                                                     WatcherInterface,
                                                     "RegisterStatusNotifierItem");
  call.setArguments({FBus.baseService()});
  auto* pending = new QDBusPendingCallWatcher(FBus.asyncCall(call, WatcherTimeoutMs), &FContext);
  QObject::connect(pending, &QDBusPendingCallWatcher::finished, &FContext,
                   [this](QDBusPendingCallWatcher* answer) {
                     answer->deleteLater();
                     if (answer->isError() && !Unanswered(answer->reply()) && FCallbacks.Refused)
                       FCallbacks.Refused();
                   });
}

bool TStatusNotifierItem::NamedBy(const QString& item) const {
  const QString name = FBus.baseService();
  return item == name || item.startsWith(name + '/') || item.startsWith(name + '@');
}

void TStatusNotifierItem::SetIcon(const QIcon& icon) {
  FIcon = icon;
  Emit("NewIcon");
  Emit("NewToolTip");
}

void TStatusNotifierItem::SetTitle(const QString& title) {
  if (title == FTitle) return;
  FTitle = title;
  Emit("NewTitle");
  Emit("NewToolTip");
}

void TStatusNotifierItem::Emit(const char* signal) const {
  FBus.send(QDBusMessage::createSignal(ItemPath, ItemInterface, signal));
}

QString TStatusNotifierItem::introspect(const QString&) const {
  return QString::fromLatin1(ItemIntrospection);
}

QVariantMap TStatusNotifierItem::Properties() const {
  const QList<TDBusPixmap> pixmaps = Pixmaps(FIcon);
  return {{"Category", QStringLiteral("ApplicationStatus")},
          {"Id", QCoreApplication::applicationName()},
          {"Title", FTitle},
          {"Status", QStringLiteral("Active")},
          {"WindowId", 0},
          {"IconThemePath", QString()},
          {"IconName", QString()},
          {"IconPixmap", QVariant::fromValue(pixmaps)},
          {"OverlayIconName", QString()},
          {"OverlayIconPixmap", QVariant::fromValue(QList<TDBusPixmap>())},
          {"AttentionIconName", QString()},
          {"AttentionIconPixmap", QVariant::fromValue(QList<TDBusPixmap>())},
          {"AttentionMovieName", QString()},
          {"ToolTip", QVariant::fromValue(TDBusToolTip{QString(), {}, FTitle, QString()})},
          {"ItemIsMenu", false},
          {"Menu", QVariant::fromValue(QDBusObjectPath(FMenuPath))}};
}

// Each request is answered before it is carried out.
bool TStatusNotifierItem::Call(const QDBusMessage& message, const QDBusConnection& connection) {
  const QString member = message.member();
  std::function<void()> action;
  if (member == "Activate") action = FCallbacks.Activate;
  else if (member == "SecondaryActivate") action = FCallbacks.SecondaryActivate;
  else if (member == "ContextMenu") action = FCallbacks.ContextMenu;
  else if (member != "Scroll" && member != "ProvideXdgActivationToken") return false;
  Reply(message, connection);
  if (action) action();
  return true;
}

// The watch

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
  if (FBus.interface()->isServiceRegistered(WatcherService) &&
      !Take(FBus.call(HostQuestion(), QDBus::Block, FirstAnswerMs)))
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
  return !watcher.isEmpty() && watcher == FBus.interface()->serviceOwner(KdeDaemonService).value();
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
