// The D-Bus structures of the StatusNotifierItem and DBusMenu interfaces,
// as Qt D-Bus marshals them.
#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// An icon picture: width, height and ARGB32 pixels in network byte order,
// (iiay).
struct TDBusPixmap {
  int Width = 0;
  int Height = 0;
  QByteArray Pixels;
};

// A tooltip: icon name, icon pictures, title and text, (sa(iiay)ss).
struct TDBusToolTip {
  QString IconName;
  QList<TDBusPixmap> Pixmaps;
  QString Title;
  QString Text;
};

// A menu item with the items below it, (ia{sv}av).
struct TDBusMenuLayout {
  int Id = 0;
  QVariantMap Properties;
  QList<TDBusMenuLayout> Children;
};

// The properties of one item, (ia{sv}).
struct TDBusMenuItem {
  int Id = 0;
  QVariantMap Properties;
};

// The names of properties of one item, (ias).
struct TDBusMenuItemKeys {
  int Id = 0;
  QStringList Names;
};

// An event on an item, (isvu).
struct TDBusMenuEvent {
  int Id = 0;
  QString EventId;
  QDBusVariant Data;
  uint Timestamp = 0;
};

Q_DECLARE_METATYPE(TDBusPixmap)
Q_DECLARE_METATYPE(TDBusToolTip)
Q_DECLARE_METATYPE(TDBusMenuLayout)
Q_DECLARE_METATYPE(TDBusMenuItem)
Q_DECLARE_METATYPE(TDBusMenuItemKeys)
Q_DECLARE_METATYPE(TDBusMenuEvent)

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const TDBusToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusToolTip& tip);
QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuLayout& layout);
QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuItemKeys& keys);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuItemKeys& keys);
QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuEvent& event);

// Makes the structures known to Qt D-Bus; once per process is enough.
void RegisterDBusTypes();
