/*
 * Carries a signal from its handler to the event loop: OnEndingSignal writes to gPipe, the
 * notifier wakes, and Drain calls the callback. The pipe is shared by the process, so only one
 * TEndSignals may exist at a time.
 */
#include "platform/qt/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
int gPipe[2] = {-1, -1};

void OnEndingSignal(int) {
  // The interrupted code may be about to read errno, which write can change.
  const int saved = errno;
  const char byte = 1;
  if (::write(gPipe[1], &byte, 1) < 0) {
    // The pipe is full: a wake-up is already waiting.
  }
  errno = saved;
}

}  // namespace

TEndSignals::TEndSignals(std::function<void()> onSignal) : FOnSignal(std::move(onSignal)) {
  // Non-blocking at both ends: the handler cannot hang on a full pipe, and Drain's loop ends on an
  // empty one. If this fails, the signals keep their former handling.
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gPipe[0] = gPipe[1] = -1;
    return;
  }
  FNotifier = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { Drain(); });
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : EndingSignals) ::sigaction(signal, &action, nullptr);
}

TEndSignals::~TEndSignals() {
  if (!FNotifier) return;
  // The handlers go before the pipe closes, so none writes to a closed descriptor.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : EndingSignals) ::sigaction(signal, &action, nullptr);
  FNotifier.reset();
  ::close(gPipe[0]);
  ::close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}

void TEndSignals::Drain() {
  char bytes[64];
  // Several waiting signals end in one callback.
  while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
  }
  if (FOnSignal) FOnSignal();
}
