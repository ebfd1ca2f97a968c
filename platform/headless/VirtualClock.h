// The simulated desktop's clock: time moves only when the test moves it,
// and the timers that fall due on the way fire in order, each with the
// clock at its moment and the messages they cause handled after it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>

#include "platform/base/SysUtils.h"

class TMessageQueue;

class TVirtualClock {
 public:
  explicit TVirtualClock(TMessageQueue& queue) : FQueue(queue) {}

  // A reading of the local time, as the program takes one.
  TDateTime Read();
  void SetLocalTime(const TDateTime& t) { FNow = t; }
  void AdvanceSeconds(std::int64_t seconds) { AdvanceMilliseconds(seconds * 1000); }
  void AdvanceMilliseconds(std::int64_t milliseconds);
  // Times the clock steps to at the next readings, one per reading, so that
  // a test can change the time between two readings of one handler.
  void QueueReadings(std::initializer_list<TDateTime> times);
  int ReadCount() const { return FReadCount; }

  int SetTimer(unsigned interval, std::function<void()> onTimer);
  void KillTimer(int timer) { FTimers.erase(timer); }

 private:
  struct TTimer {
    unsigned Interval;
    std::int64_t Due;
    std::function<void()> OnTimer;
  };

  TDateTime ClockAt(std::int64_t milliseconds) const;

  TMessageQueue& FQueue;
  TDateTime FNow{2026, 1, 1, 12, 0, 0, 0};
  std::int64_t FElapsed = 0;  // virtual milliseconds since the desktop began
  std::deque<TDateTime> FQueued;
  int FReadCount = 0;
  std::map<int, TTimer> FTimers;
  int FNextTimer = 1;
};
