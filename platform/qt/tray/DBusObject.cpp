/*
 * Sorts the method calls that reach an object on the bus: property reads are answered from a
 * Properties map built anew for the call, and the rest go to the subclass's Call. True from a
 * handler means the call is dealt with, even if by an error reply; false from handleMessage leaves
 * it to Qt D-Bus.
 */
#include "platform/qt/tray/DBusObject.h"

#include <QDBusVariant>
#include <QtGlobal>

namespace {

constexpr const char* PropertiesInterface = "org.freedesktop.DBus.Properties";

}  // namespace

TDBusObject::TDBusObject(QString interface) : FInterface(std::move(interface)) {}

bool TDBusObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  if (message.interface() == QLatin1String(PropertiesInterface))
    return CallProperties(message, connection);
  // D-Bus lets a caller leave the interface out, and such a call is taken as one of FInterface's
  // own: a bare Get goes to Call, not to CallProperties.
  if (!message.interface().isEmpty() && message.interface() != FInterface) return false;
  if (Call(message, connection)) return true;
  ReplyError(message, connection, "org.freedesktop.DBus.Error.UnknownMethod",
             "No such method: " + message.member());
  return true;
}

bool TDBusObject::CallProperties(const QDBusMessage& message, const QDBusConnection& connection) {
  const QVariantList arguments = message.arguments();
  const QString interface = arguments.value(0).toString();
  // GetAll may name an empty interface. With no arguments at all, value(0) reads as an empty
  // string too, so the counts are checked further down.
  if (interface != FInterface && !(message.member() == "GetAll" && interface.isEmpty())) {
    ReplyError(message, connection, "org.freedesktop.DBus.Error.UnknownInterface",
               "No such interface: " + interface);
    return true;
  }
  const QVariantMap properties = Properties();
  // The argument count is part of the match: GetAll with no arguments passes the interface check,
  // then ends in UnknownMethod.
  if (message.member() == "GetAll" && arguments.size() == 1) {
    Reply(message, connection, {properties});
    return true;
  }
  if (message.member() == "Get" && arguments.size() == 2) {
    const auto it = properties.find(arguments.value(1).toString());
    if (it == properties.end()) {
      ReplyError(message, connection, "org.freedesktop.DBus.Error.UnknownProperty",
                 "No such property: " + arguments.value(1).toString());
      return true;
    }
    // Get returns a D-Bus variant, so the value is wrapped: a string goes out as v holding s, not
    // as a plain s.
    Reply(message, connection, {QVariant::fromValue(QDBusVariant(*it))});
    return true;
  }
  if (message.member() == "Set") {
    ReplyError(message, connection, "org.freedesktop.DBus.Error.PropertyReadOnly",
               "The properties cannot be set");
    return true;
  }
  ReplyError(message, connection, "org.freedesktop.DBus.Error.UnknownMethod",
             "No such method: " + message.member());
  return true;
}

bool TDBusObject::Serve(QDBusConnection& bus, const QString& path) {
  if (bus.registerVirtualObject(path, this)) return true;
  qWarning("morvane: nothing can be served at %s on the session bus", qUtf8Printable(path));
  return false;
}

void TDBusObject::Reply(const QDBusMessage& message, const QDBusConnection& connection,
                        const QVariantList& values) {
  if (message.isReplyRequired()) connection.send(message.createReply(values));
}

void TDBusObject::ReplyError(const QDBusMessage& message, const QDBusConnection& connection,
                             const QString& error, const QString& text) {
  if (message.isReplyRequired()) connection.send(message.createErrorReply(error, text));
}
