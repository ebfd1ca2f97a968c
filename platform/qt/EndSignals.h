// The signals that end a process from outside (SIGTERM from the session or
// the system, SIGHUP when the terminal or session goes, SIGINT from the
// keyboard), turned into one call on the GUI thread: the handler only
// writes a byte into a pipe that the event loop watches.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class TEndSignals {
 public:
  explicit TEndSignals(std::function<void()> onSignal);
  ~TEndSignals();
  TEndSignals(const TEndSignals&) = delete;
  TEndSignals& operator=(const TEndSignals&) = delete;

 private:
  void Drain();

  std::function<void()> FOnSignal;
  std::unique_ptr<QSocketNotifier> FNotifier;
};
