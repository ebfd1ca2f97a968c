/*
 * Serves a popup menu on D-Bus, so that a tray host can read its items, draw them and report
 * clicks. Calls come in through Call, whose handlers find items by id in FItems and answer with a
 * reply or an error. Changes of the menu go the other way: MenuChanged gathers them into one
 * posted Publish, which sends the signals, while PrepareToShow publishes at once because its
 * answer depends on the result. Publish and AnnounceUnread share FAnnounced, which holds the
 * submenus already told of under the present layout.
 */
#include "platform/qt/tray/DBusMenu.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QTimer>

#include "platform/qt/tray/DBusTypes.h"

namespace {

constexpr const char* MenuInterface = "com.canonical.dbusmenu";

// Handed out as it stands by introspect. Call doesn't consult it, so a method added to one must be
// added to the other, and the argument types must match what the handlers put in their replies.
constexpr const char* MenuIntrospection = R"xml(<interface name="com.canonical.dbusmenu">
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
  <method name="GetLayout">
    <arg type="i" name="parentId" direction="in"/>
    <arg type="i" name="recursionDepth" direction="in"/>
    <arg type="as" name="propertyNames" direction="in"/>
    <arg type="u" name="revision" direction="out"/>
    <arg type="(ia{sv}av)" name="layout" direction="out"/>
  </method>
  <method name="GetGroupProperties">
    <arg type="ai" name="ids" direction="in"/>
    <arg type="as" name="propertyNames" direction="in"/>
    <arg type="a(ia{sv})" name="properties" direction="out"/>
  </method>
  <method name="GetProperty">
    <arg type="i" name="id" direction="in"/>
    <arg type="s" name="name" direction="in"/>
    <arg type="v" name="value" direction="out"/>
  </method>
  <method name="Event">
    <arg type="i" name="id" direction="in"/>
    <arg type="s" name="eventId" direction="in"/>
    <arg type="v" name="data" direction="in"/>
    <arg type="u" name="timestamp" direction="in"/>
  </method>
  <method name="EventGroup">
    <arg type="a(isvu)" name="events" direction="in"/>
    <arg type="ai" name="idErrors" direction="out"/>
  </method>
  <method name="AboutToShow">
    <arg type="i" name="id" direction="in"/>
    <arg type="b" name="needUpdate" direction="out"/>
  </method>
  <method name="AboutToShowGroup">
    <arg type="ai" name="ids" direction="in"/>
    <arg type="ai" name="updatesNeeded" direction="out"/>
    <arg type="ai" name="idErrors" direction="out"/>
  </method>
  <signal name="ItemsPropertiesUpdated">
    <arg type="a(ia{sv})" name="updatedProps" direction="out"/>
    <arg type="a(ias)" name="removedProps" direction="out"/>
  </signal>
  <signal name="LayoutUpdated">
    <arg type="u" name="revision" direction="out"/>
    <arg type="i" name="parent" direction="out"/>
  </signal>
  <signal name="ItemActivationRequested">
    <arg type="i" name="id" direction="out"/>
    <arg type="u" name="timestamp" direction="out"/>
  </signal>
</interface>
)xml";

// An empty list of names asks for everything. A name the item lacks is left out rather than sent
// empty: an item with only a label, asked for label and icon, gives just the label.
QVariantMap Only(const QVariantMap& properties, const QStringList& names) {
  if (names.isEmpty()) return properties;
  QVariantMap chosen;
  for (const QString& name : names)
    if (const auto it = properties.find(name); it != properties.end()) chosen.insert(name, *it);
  return chosen;
}

// An array of integers reaches Qt as a QDBusArgument still to be unpacked, where an array of
// strings arrives as a QStringList already.
QList<int> IntList(const QVariant& value) { return qdbus_cast<QList<int>>(value); }

}  // namespace

TDBusMenu::TDBusMenu(TPopupMenu& menu, QDBusConnection bus, TCallbacks callbacks)
    : TDBusObject(MenuInterface),
      FItems(menu),
      FBus(std::move(bus)),
      FCallbacks(std::move(callbacks)) {
  // The menu's own structures must be known to Qt's D-Bus layer before a call or signal can carry
  // them, so this precedes Serve.
  RegisterDBusTypes();
  menu.OnChange = [this](TComponent*) { MenuChanged(); };
  menu.OnDestroy = [this](TComponent*) { FItems.MenuGone(); };
  FServed = Serve(FBus, Path);
}

TDBusMenu::~TDBusMenu() {
  if (FServed) FBus.unregisterObject(Path);
  // Both handlers hold this object's address, so a menu that outlives it must lose them. A menu
  // destroyed first has told FItems through OnDestroy, hence the test.
  if (TPopupMenu* menu = FItems.Menu()) menu->OnChange = menu->OnDestroy = nullptr;
}

// Items that are gone are forgotten at each change, since a host's call may look up an id before
// the posted publish runs. The signal itself waits for the event loop: ten changes made in a row
// post one Publish.
void TDBusMenu::MenuChanged() {
  FItems.ForgetGone();
  if (std::exchange(FPublishPosted, true)) return;
  QTimer::singleShot(0, &FContext, [this] {
    // Cleared before publishing, so that a change made from then on posts a publish of its own.
    FPublishPosted = false;
    Publish();
  });
}

QString TDBusMenu::introspect(const QString&) const { return QString::fromLatin1(MenuIntrospection); }

QVariantMap TDBusMenu::Properties() const {
  // The interface declares Version as unsigned, and a plain 3 would go out as a signed integer.
  return {{"Version", QVariant::fromValue(3u)},
          {"TextDirection", QStringLiteral("ltr")},
          {"Status", QStringLiteral("normal")},
          {"IconThemePath", QStringList()}};
}

// False means that the member is none of these and nothing was replied. A handler that answers
// with an error still counts as having taken the call.
bool TDBusMenu::Call(const QDBusMessage& message, const QDBusConnection& connection) {
  const QString member = message.member();
  if (member == "GetLayout") GetLayout(message, connection);
  else if (member == "GetGroupProperties") GetGroupProperties(message, connection);
  else if (member == "GetProperty") GetProperty(message, connection);
  else if (member == "Event") Event(message, connection);
  else if (member == "EventGroup") EventGroup(message, connection);
  else if (member == "AboutToShow") AboutToShow(message, connection);
  else if (member == "AboutToShowGroup") AboutToShowGroup(message, connection);
  else return false;
  return true;
}

// Tells the host what changed since it was last told; true when anything
// had.
bool TDBusMenu::Publish() {
  const TDBusMenuItems::TChanges changes = FItems.Changes();
  // A new layout makes the host read the items again, properties included, so property changes
  // found along with it aren't signalled separately. The 0 names the root, and the submenus may be
  // announced afresh.
  if (changes.Layout) {
    FAnnounced.clear();
    Emit("LayoutUpdated", {QVariant::fromValue(FItems.Revision()), 0});
    return true;
  }
  if (changes.Updated.isEmpty() && changes.Removed.isEmpty()) return false;
  Emit("ItemsPropertiesUpdated",
       {QVariant::fromValue(changes.Updated), QVariant::fromValue(changes.Removed)});
  return true;
}

void TDBusMenu::Emit(const char* signal, const QVariantList& arguments) const {
  QDBusMessage message = QDBusMessage::createSignal(Path, MenuInterface, signal);
  message.setArguments(arguments);
  FBus.send(message);
}

// The methods

void TDBusMenu::GetLayout(const QDBusMessage& message, const QDBusConnection& connection) {
  // A missing argument reads as an empty value, so a call without any asks for id 0 at depth 0:
  // the root without its children.
  const QVariantList arguments = message.arguments();
  const int parentId = arguments.value(0).toInt();
  const int depth = arguments.value(1).toInt();
  const QStringList names = arguments.value(2).toStringList();
  const TMenuItem* parent = FItems.ItemOf(parentId);
  if (!parent) {
    ReplyError(message, connection, "com.canonical.dbusmenu.Error.UnknownId",
               QString("No item %1").arg(parentId));
    return;
  }
  QList<int> unread;
  // A std::function, because the lambda calls itself. A negative depth stays at -1 and so reads
  // the whole tree. With depth 1 on a root holding a plain item 1 and a submenu 2, both are laid
  // out at level 0 without children, and 2 goes into unread.
  const std::function<TDBusMenuLayout(const TMenuItem&, int, int)> layoutOf =
      [&](const TMenuItem& item, int id, int levels) {
        TDBusMenuLayout layout{id, Only(FItems.Properties(item), names), {}};
        if (levels == 0) {
          // The item asked for is left out: at depth 0 the host wanted it alone and knows that it
          // did.
          if (item.Count() > 0 && id != parentId) unread.append(id);
          return layout;
        }
        for (int i = 0; i < item.Count(); ++i) {
          const TMenuItem& child = *item.Items(i);
          layout.Children.append(layoutOf(child, FItems.IdOf(child), levels < 0 ? -1 : levels - 1));
        }
        return layout;
      };
  Reply(message, connection,
        {QVariant::fromValue(FItems.Revision()),
         QVariant::fromValue(layoutOf(*parent, parentId, depth))});
  // Comes after the reply because unread is filled only while layoutOf builds it.
  AnnounceUnread(unread);
}

// A host that reads the menu a level at a time (Plasma's tray) reads a
// submenu's items only once it has opened it, placed by the size it had
// empty: the first opening runs off the screen. The submenus below what it
// read are told as laid out, once each per layout, so that it reads them
// before it opens them.
void TDBusMenu::AnnounceUnread(const QList<int>& ids) {
  // The insertion succeeds once per id until Publish clears the set. Without that, a host that
  // answered each signal by reading from the root again would be sent the same signal for ever.
  for (const int id : ids)
    if (FAnnounced.insert(id).second)
      Emit("LayoutUpdated", {QVariant::fromValue(FItems.Revision()), id});
}

// Unknown ids are passed over without an error, so the answer can be shorter than the list asked
// for. Each entry carries its id for the host to match.
void TDBusMenu::GetGroupProperties(const QDBusMessage& message,
                                   const QDBusConnection& connection) {
  const QVariantList arguments = message.arguments();
  const QStringList names = arguments.value(1).toStringList();
  QList<TDBusMenuItem> items;
  for (const int id : IntList(arguments.value(0)))
    if (const TMenuItem* item = FItems.ItemOf(id))
      items.append(TDBusMenuItem{id, Only(FItems.Properties(*item), names)});
  Reply(message, connection, {QVariant::fromValue(items)});
}

void TDBusMenu::GetProperty(const QDBusMessage& message, const QDBusConnection& connection) {
  const QVariantList arguments = message.arguments();
  const TMenuItem* item = FItems.ItemOf(arguments.value(0).toInt());
  // An unknown item gives an empty map, so that a missing item and a missing property end in the
  // same error.
  const QVariantMap properties = item ? FItems.Properties(*item) : QVariantMap();
  const auto it = properties.find(arguments.value(1).toString());
  if (it == properties.end()) {
    ReplyError(message, connection, "com.canonical.dbusmenu.Error.UnknownProperty",
               "No such item or property");
    return;
  }
  // The reply is declared as a variant. Without the QDBusVariant the value would be sent as its
  // bare type.
  Reply(message, connection, {QVariant::fromValue(QDBusVariant(*it))});
}

// Only an unknown id is an error; an event that asks nothing is still acknowledged. A click's
// callback has run by the time the reply is sent.
void TDBusMenu::Event(const QDBusMessage& message, const QDBusConnection& connection) {
  const QVariantList arguments = message.arguments();
  if (!ItemEvent(arguments.value(0).toInt(), arguments.value(1).toString())) {
    ReplyError(message, connection, "com.canonical.dbusmenu.Error.UnknownId", "No such item");
    return;
  }
  Reply(message, connection);
}

// An unknown id doesn't stop the group: the remaining events are still carried out, in order, and
// the failed ids are returned together.
void TDBusMenu::EventGroup(const QDBusMessage& message, const QDBusConnection& connection) {
  QList<int> errors;
  for (const TDBusMenuEvent& event :
       qdbus_cast<QList<TDBusMenuEvent>>(message.arguments().value(0)))
    if (!ItemEvent(event.Id, event.EventId)) errors.append(event.Id);
  Reply(message, connection, {QVariant::fromValue(errors)});
}

// A click on an item that has no items below it chooses it; the host's
// other events (hovered, opened, closed) ask nothing of the program.
bool TDBusMenu::ItemEvent(int id, const QString& event) {
  const TMenuItem* item = FItems.ItemOf(id);
  if (!item) return false;
  // The root has no parent and can't be chosen. The item isn't touched after the callback, which
  // is free to change the menu.
  if (event == QLatin1String("clicked") && item->Parent() && item->Count() == 0 &&
      FCallbacks.Clicked)
    FCallbacks.Clicked(id);
  return true;
}

// Finds an item as FItems does, but gives null for the root as well as for an unknown id.
TMenuItem* TDBusMenu::Item(int id) {
  TMenuItem* item = FItems.ItemOf(id);
  return item && item->Parent() ? item : nullptr;
}

void TDBusMenu::AboutToShow(const QDBusMessage& message, const QDBusConnection& connection) {
  const int id = message.arguments().value(0).toInt();
  if (!FItems.ItemOf(id)) {
    ReplyError(message, connection, "com.canonical.dbusmenu.Error.UnknownId", "No such item");
    return;
  }
  Reply(message, connection, {PrepareToShow(id)});
}

void TDBusMenu::AboutToShowGroup(const QDBusMessage& message,
                                 const QDBusConnection& connection) {
  QList<int> updates;
  QList<int> errors;
  // A known id with nothing new goes into neither list. For 0, 5 and 99, where preparing 0 changed
  // something, 5 is known and 99 is not, updates holds 0 and errors holds 99. Each id is looked up
  // in its turn, as preparing 0 may alter which items exist.
  for (const int id : IntList(message.arguments().value(0))) {
    if (!FItems.ItemOf(id))
      errors.append(id);
    else if (PrepareToShow(id)) updates.append(id);
  }
  Reply(message, connection, {QVariant::fromValue(updates), QVariant::fromValue(errors)});
}

// The whole menu is about to open: the program brings it up to date, and
// what changed is told before the answer, which says so.
bool TDBusMenu::PrepareToShow(int id) {
  // Only the root prompts the program; a submenu's id is answered with false, its items having
  // been brought up to date with the whole menu.
  if (id != 0 || !FCallbacks.AboutToShow) return false;
  FCallbacks.AboutToShow();
  // Changes made in the callback may also have posted a publish, but waiting for that would answer
  // the host before the changes were known.
  return Publish();
}
