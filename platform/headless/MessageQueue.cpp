#include "platform/headless/MessageQueue.h"

#include <algorithm>
#include <stdexcept>

void TMessageQueue::Post(THandle window, unsigned msg, std::uintptr_t wParam,
                         std::intptr_t lParam) {
  FPosted.push_back(TPosted{window, TMessage{msg, wParam, lParam, 0}});
}

void TMessageQueue::Forget(THandle window) {
  FPosted.erase(std::remove_if(FPosted.begin() + static_cast<std::ptrdiff_t>(FHead), FPosted.end(),
                               [window](const TPosted& p) { return p.Window == window; }),
                FPosted.end());
}

bool TMessageQueue::DeliverOne() {
  if (FHead < FPosted.size()) {
    const TPosted posted = FPosted[FHead++];
    if (FHead == FPosted.size()) {
      FPosted.clear();
      FHead = 0;
    }
    FSink.Deliver(posted.Window, posted.Message);
    return true;
  }
  return FSink.DeliverPaint();
}

void TMessageQueue::ProcessMessages() {
  // A window that asks for a new paint from every paint would never let the
  // desktop settle; that is a fault of the program, not a state to wait out.
  for (int delivered = 0; DeliverOne(); ++delivered)
    if (delivered > 100000) throw std::logic_error("the message queue never settles");
}

void TMessageQueue::RunMessageLoop() {
  FQuit = false;
  ProcessMessages();
  if (FQuit || !FSession) return;
  const std::function<void()> session = std::move(FSession);
  FSession = nullptr;
  session();
  ProcessMessages();
}
