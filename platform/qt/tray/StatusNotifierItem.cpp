/*
 * Puts the icon on the session bus as an object whose properties come from the pictures, title and
 * menu path kept here, and whose method calls become the owner's callbacks. The object is served
 * before it is registered, since the watcher may read it at once. A later change replaces the kept
 * value first and then sends a signal; the signal carries no value, so a receiver has to read the
 * property again.
 */
#include "platform/qt/tray/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QImage>
#include <QPixmap>
#include <QtEndian>
#include <utility>

#include "platform/qt/tray/Watcher.h"

namespace {

constexpr const char* ItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* ItemPath = "/StatusNotifierItem";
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
    // The ratio of 1.0 makes the size count in real pixels, whatever the scale of the display.
    const QImage image =
        icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    // QIcon does not enlarge a plain pixmap: one of 32 by 32 yields the sizes 16 to 32, and 48, 64
    // and 128 are left out. A null icon yields an empty list.
    if (image.width() != size || image.height() != size) continue;
    // The rows are packed without padding: at size 22 a row takes 88 bytes and the picture 1936.
    // The loop writes every byte, so the array needs no clearing.
    QByteArray pixels(size * size * 4, Qt::Uninitialized);
    for (int y = 0; y < size; ++y)
      qToBigEndian<quint32>(image.constScanLine(y), size, pixels.data() + y * size * 4);
    pixmaps.append(TDBusPixmap{size, size, pixels});
  }
  return pixmaps;
}

}  // namespace

TStatusNotifierItem::TStatusNotifierItem(QDBusConnection bus, const QIcon& icon,
                                         const QString& title, const QString& menuPath,
                                         TCallbacks callbacks)
    : TDBusObject(ItemInterface),
      FBus(std::move(bus)),
      FPixmaps(Pixmaps(icon)),
      FTitle(title),
      FMenuPath(menuPath),
      FCallbacks(std::move(callbacks)) {
  RegisterDBusTypes();
  FServed = Serve(FBus, ItemPath);
  if (FServed) Register();
}

TStatusNotifierItem::~TStatusNotifierItem() {
  // Where serving failed, the path may belong to another object on the connection and is left
  // alone.
  if (FServed) FBus.unregisterObject(ItemPath);
}

// The watcher's answer comes when it comes: it may first read the item,
// which is served meanwhile.
void TStatusNotifierItem::Register() {
  QDBusMessage call = QDBusMessage::createMethodCall(WatcherService, WatcherPath, WatcherInterface,
                                                     "RegisterStatusNotifierItem");
  // Only the connection's unique name is sent, so the item has to be at the path where watchers
  // expect one.
  call.setArguments({FBus.baseService()});
  // FContext owns the pending call and is the last member declared, so it is destroyed first: an
  // answer cannot reach an item that is gone.
  auto* pending = new QDBusPendingCallWatcher(FBus.asyncCall(call, WatcherTimeoutMs), &FContext);
  QObject::connect(pending, &QDBusPendingCallWatcher::finished, &FContext,
                   [this](QDBusPendingCallWatcher* answer) {
                     answer->deleteLater();
                     // A timeout is no refusal, as the watcher may still take the item; any other
                     // error is one.
                     if (answer->isError() && !Unanswered(answer->reply()) && FCallbacks.Refused)
                       FCallbacks.Refused();
                   });
}

bool TStatusNotifierItem::NamedBy(const QString& item) const {
  const QString name = FBus.baseService();
  // The separator keeps longer names apart: for ":1.42", ":1.42/StatusNotifierItem" matches and
  // ":1.420" does not.
  return item == name || item.startsWith(name + '/') || item.startsWith(name + '@');
}

void TStatusNotifierItem::SetIcon(const QIcon& icon) {
  FPixmaps = Pixmaps(icon);
  Emit("NewIcon");
}

// The tip is the title.
void TStatusNotifierItem::SetTitle(const QString& title) {
  if (title == FTitle) return;
  FTitle = title;
  // The title is read through two properties, Title and ToolTip, and each has its own signal.
  Emit("NewTitle");
  Emit("NewToolTip");
}

// Sends signals without arguments only; NewStatus, declared with one, cannot go this way.
void TStatusNotifierItem::Emit(const char* signal) const {
  FBus.send(QDBusMessage::createSignal(ItemPath, ItemInterface, signal));
}

QString TStatusNotifierItem::introspect(const QString&) const {
  return QString::fromLatin1(ItemIntrospection);
}

QVariantMap TStatusNotifierItem::Properties() const {
  // Each value must have the D-Bus type the introspection declares, so even an empty picture list
  // is wrapped as a list of TDBusPixmap. With IconName empty, trays draw IconPixmap.
  return {{"Category", QStringLiteral("ApplicationStatus")},
          {"Id", QCoreApplication::applicationName()},
          {"Title", FTitle},
          {"Status", QStringLiteral("Active")},
          {"WindowId", 0},
          {"IconThemePath", QString()},
          {"IconName", QString()},
          {"IconPixmap", QVariant::fromValue(FPixmaps)},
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
  // Stays empty for Scroll and ProvideXdgActivationToken, which are answered and otherwise
  // ignored. It is a copy, so it outlives the item's own callbacks if the action destroys them.
  std::function<void()> action;
  if (member == "Activate")
    action = FCallbacks.Activate;
  else if (member == "SecondaryActivate")
    action = FCallbacks.SecondaryActivate;
  else if (member == "ContextMenu")
    action = FCallbacks.ContextMenu;
  else if (member != "Scroll" && member != "ProvideXdgActivationToken")
    return false;
  Reply(message, connection);
  if (action) action();
  return true;
}
