// The simulated desktop: a host that lives inside the test process, with a
// virtual local clock that tests set and advance.
#pragma once

#include <deque>

#include "platform/Host.h"
#include "platform/headless/MemoryKeyStore.h"

class THeadlessHost : public THost {
 public:
  THeadlessHost();
  ~THeadlessHost() override;

  TDateTime LocalTime() override;
  // The simulated registry; tests prepare values and failures in it.
  TMemoryKeyStore& KeyStore() override { return FKeyStore; }

  void SetLocalTime(const TDateTime& t) { FNow = t; }
  void AdvanceSeconds(std::int64_t seconds) { FNow = IncSecond(FNow, seconds); }
  // Times the clock steps to at the next readings, one per reading, so that
  // a test can change the time between two readings of one handler.
  void QueueReadings(std::initializer_list<TDateTime> times);
  int ReadCount() const { return FReadCount; }

 private:
  TDateTime FNow{2026, 1, 1, 12, 0, 0, 0};
  std::deque<TDateTime> FQueued;
  int FReadCount = 0;
  TMemoryKeyStore FKeyStore;
};
