// The timers of the Qt host: each one the program sets is a QTimer under a
// number of its own, calling the program back at its interval until it is
// killed, also from its own callback.
#pragma once

#include <QTimer>
#include <functional>
#include <map>
#include <memory>

class TQtTimers {
 public:
  int Set(unsigned interval, std::function<void()> onTimer);
  void Kill(int timer);

 private:
  struct TEntry {
    std::unique_ptr<QTimer> Timer;
    std::function<void()> OnTimer;
  };

  std::map<int, TEntry> FTimers;
  int FNextTimer = 1;
};
