// The watcher of StatusNotifierItems as the item and the watch ask it: where
// it is on the session bus, how long a question to it may take, and what a
// question left unanswered comes to.
#pragma once

#include <QDBusMessage>

inline constexpr const char* WatcherService = "org.kde.StatusNotifierWatcher";
inline constexpr const char* WatcherPath = "/StatusNotifierWatcher";
inline constexpr const char* WatcherInterface = "org.kde.StatusNotifierWatcher";
// How long a question to the watcher may take before it counts as
// unanswered. The watcher lives in the desktop's shell, which answers late
// while it is busy (as at log-in); a question left unanswered is asked
// again, and never taken for a "no".
inline constexpr int WatcherTimeoutMs = 25000;

// No answer came in time: the one asked is there, but busy.
bool Unanswered(const QDBusMessage& reply);
