/*
 * Writes and reads the tray's structures field by field. The order of the fields in each << makes
 * the D-Bus signature, so the matching >> must take them in the same order and types. Lists and
 * nested structures come back to these operators through Qt's templates, and values held in
 * variants need RegisterDBusTypes to have run first.
 */
#include "platform/qt/tray/DBusTypes.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusPixmap& pixmap) {
  argument.beginStructure();
  // The pixels go out as they are, so they must already be in network byte order: a 2 by 1 picture
  // takes 2 * 1 * 4 = 8 bytes.
  argument << pixmap.Width << pixmap.Height << pixmap.Pixels;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusPixmap& pixmap) {
  argument.beginStructure();
  argument >> pixmap.Width >> pixmap.Height >> pixmap.Pixels;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusToolTip& tip) {
  argument.beginStructure();
  argument << tip.IconName << tip.Pixmaps << tip.Title << tip.Text;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusToolTip& tip) {
  argument.beginStructure();
  argument >> tip.IconName >> tip.Pixmaps >> tip.Title >> tip.Text;
  argument.endStructure();
  return argument;
}

// The items below come as variants, each holding an (ia{sv}av) of its own.
QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuLayout& layout) {
  argument.beginStructure();
  argument << layout.Id << layout.Properties;
  // Qt D-Bus works out a type's signature by writing a default-made value. That one has no
  // Children, so the loop writes nothing, and the element type named here still makes the array
  // av.
  argument.beginArray(QMetaType::fromType<QDBusVariant>());
  for (const TDBusMenuLayout& child : layout.Children)
    argument << QDBusVariant(QVariant::fromValue(child));
  argument.endArray();
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuLayout& layout) {
  argument.beginStructure();
  argument >> layout.Id >> layout.Properties;
  argument.beginArray();
  // Without this, a layout that already had children would keep them in front of those read.
  layout.Children.clear();
  while (!argument.atEnd()) {
    QDBusVariant child;
    argument >> child;
    // The variant holds the child still marshalled; the cast runs this operator again, one level
    // deeper.
    layout.Children.append(qdbus_cast<TDBusMenuLayout>(child.variant()));
  }
  argument.endArray();
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuItem& item) {
  argument.beginStructure();
  argument << item.Id << item.Properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuItem& item) {
  argument.beginStructure();
  argument >> item.Id >> item.Properties;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuItemKeys& keys) {
  argument.beginStructure();
  argument << keys.Id << keys.Names;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuItemKeys& keys) {
  argument.beginStructure();
  argument >> keys.Id >> keys.Names;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuEvent& event) {
  argument.beginStructure();
  argument << event.Id << event.EventId << event.Data << event.Timestamp;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuEvent& event) {
  argument.beginStructure();
  argument >> event.Id >> event.EventId >> event.Data >> event.Timestamp;
  argument.endStructure();
  return argument;
}

void RegisterDBusTypes() {
  // The static's initializer runs on the first call alone, even with several threads calling.
  static const bool registered = [] {
    qDBusRegisterMetaType<TDBusPixmap>();
    // An element type is registered before its list, and both before the tooltip that holds them:
    // a(iiay) is built from (iiay).
    qDBusRegisterMetaType<QList<TDBusPixmap>>();
    qDBusRegisterMetaType<TDBusToolTip>();
    qDBusRegisterMetaType<TDBusMenuLayout>();
    qDBusRegisterMetaType<TDBusMenuItem>();
    qDBusRegisterMetaType<QList<TDBusMenuItem>>();
    qDBusRegisterMetaType<TDBusMenuItemKeys>();
    qDBusRegisterMetaType<QList<TDBusMenuItemKeys>>();
    qDBusRegisterMetaType<TDBusMenuEvent>();
    qDBusRegisterMetaType<QList<TDBusMenuEvent>>();
    return true;
  }();
  (void)registered;
}
