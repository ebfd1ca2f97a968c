/*
 * Tells the D-Bus errors NoReply and Timeout from replies and errors that are real answers.
 */
#include "platform/qt/tray/Watcher.h"

#include <QLatin1String>

bool Unanswered(const QDBusMessage& reply) {
  return reply.type() == QDBusMessage::ErrorMessage &&
         (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
          reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}
