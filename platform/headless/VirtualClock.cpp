/*
 * Moves FNow, the local time, together with FElapsed, the virtual time by which timers fall due.
 * AdvanceMilliseconds goes from one due timer to the next, handling the queue after each, and then
 * steps to the target.
 */
#include "platform/headless/VirtualClock.h"

#include "platform/headless/MessageQueue.h"

TDateTime TVirtualClock::Read() {
  ++FReadCount;
  if (!FQueued.empty()) {
    FNow = FQueued.front();
    FQueued.pop_front();
  }
  return FNow;
}

void TVirtualClock::QueueReadings(std::initializer_list<TDateTime> times) {
  FQueued.insert(FQueued.end(), times.begin(), times.end());
}

TDateTime TVirtualClock::ClockAt(std::int64_t milliseconds) const {
  const std::int64_t total = FNow.Millisecond + (milliseconds - FElapsed);
  std::int64_t seconds = total / 1000;
  std::int64_t rest = total % 1000;
  // Division rounds toward zero, so a moment before FElapsed may need a borrow: a total of -200
  // gives 0 seconds and -200, which becomes -1 second and 800.
  if (rest < 0) {
    rest += 1000;
    --seconds;
  }
  TDateTime t = IncSecond(FNow, seconds);
  t.Millisecond = static_cast<int>(rest);
  return t;
}

void TVirtualClock::AdvanceMilliseconds(std::int64_t milliseconds) {
  const std::int64_t target = FElapsed + milliseconds;
  for (;;) {
    auto next = FTimers.end();
    for (auto it = FTimers.begin(); it != FTimers.end(); ++it)
      if (it->second.Due <= target && (next == FTimers.end() || it->second.Due < next->second.Due))
        next = it;
    if (next == FTimers.end()) break;
    FNow = ClockAt(next->second.Due);
    FElapsed = next->second.Due;
    // The next due time is set before the callback, which may erase this entry. A new timer of
    // 1000, advanced by 2500, fires at 1000 and 2000.
    next->second.Due += next->second.Interval;
    const std::function<void()> onTimer = next->second.OnTimer;  // it may kill itself
    onTimer();
    FQueue.ProcessMessages();
  }
  FNow = ClockAt(target);
  FElapsed = target;
  FQueue.ProcessMessages();
}

int TVirtualClock::SetTimer(unsigned interval, std::function<void()> onTimer) {
  const int id = FNextTimer++;
  FTimers[id] = TTimer{interval, FElapsed + interval, std::move(onTimer)};
  return id;
}
