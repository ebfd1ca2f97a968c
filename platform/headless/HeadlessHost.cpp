#include "platform/headless/HeadlessHost.h"

THeadlessHost::THeadlessHost() { SetHost(this); }

THeadlessHost::~THeadlessHost() { SetHost(nullptr); }

TDateTime THeadlessHost::LocalTime() {
  ++FReadCount;
  if (!FQueued.empty()) {
    FNow = FQueued.front();
    FQueued.pop_front();
  }
  return FNow;
}

void THeadlessHost::QueueReadings(std::initializer_list<TDateTime> times) {
  FQueued.insert(FQueued.end(), times.begin(), times.end());
}
