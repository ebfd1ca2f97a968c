/*
 * Keeps each QTimer in a map under a number counted up from 1, which its signal looks up before
 * calling back.
 */
#include "platform/qt/QtTimers.h"

int TQtTimers::Set(unsigned interval, std::function<void()> onTimer) {
  const int id = FNextTimer++;
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(static_cast<int>(interval));
  QObject::connect(timer.get(), &QTimer::timeout, [this, id] {
    const auto it = FTimers.find(id);
    if (it == FTimers.end()) return;
    const std::function<void()> onTimer = it->second.OnTimer;  // it may kill itself
    onTimer();
  });
  timer->start();
  FTimers[id] = TEntry{std::move(timer), std::move(onTimer)};
  return id;
}

void TQtTimers::Kill(int timer) {
  const auto it = FTimers.find(timer);
  if (it == FTimers.end()) return;
  // The timer may be the one whose signal is running.
  it->second.Timer->stop();
  // Released first, or erasing the entry would delete the QTimer at once, in its own signal.
  it->second.Timer.release()->deleteLater();
  FTimers.erase(it);
}
