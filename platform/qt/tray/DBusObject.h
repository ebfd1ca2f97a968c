// An object that the program serves on the session bus itself, with its
// interfaces' properties: the calls of its own interfaces go to Call, and
// org.freedesktop.DBus.Properties is answered from Properties.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantMap>

class TDBusObject : public QDBusVirtualObject {
 public:
  explicit TDBusObject(QString interface);

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 protected:
  // The interface's properties, by name.
  virtual QVariantMap Properties() const = 0;
  // A call of the interface's own; false for a method it does not have.
  virtual bool Call(const QDBusMessage& message, const QDBusConnection& connection) = 0;

  // Serves the object at the path of the connection; false, and logged,
  // when it cannot be.
  bool Serve(QDBusConnection& bus, const QString& path);

  // Answers the call with the values given.
  static void Reply(const QDBusMessage& message, const QDBusConnection& connection,
                    const QVariantList& values = {});
  static void ReplyError(const QDBusMessage& message, const QDBusConnection& connection,
                         const QString& error, const QString& text);

 private:
  bool CallProperties(const QDBusMessage& message, const QDBusConnection& connection);

  QString FInterface;
};
