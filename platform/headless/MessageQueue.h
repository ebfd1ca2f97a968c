// The message loop of the simulated desktop: messages posted to windows,
// delivered in order, then the paints that windows asked for; the program's
// own loop, and the user who takes over once it is idle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/Messages.h"

// Where the queue's messages go.
class TMessageSink {
 public:
  virtual ~TMessageSink() = default;
  virtual void Deliver(THandle window, const TMessage& message) = 0;
  // Delivers one paint that a shown window asked for; false when none is due.
  virtual bool DeliverPaint() = 0;
};

class TMessageQueue {
 public:
  explicit TMessageQueue(TMessageSink& sink) : FSink(sink) {}

  void Post(THandle window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);
  // Drops what waits for a window that is gone.
  void Forget(THandle window);

  // Handles everything waiting, paints included, and returns.
  void ProcessMessages();
  // The program's loop: what is waiting, then the session, if there is one,
  // unless the program quit first. When the session returns without the
  // program having quit, the session is over and so is the program.
  void RunMessageLoop();
  void Quit() { FQuit = true; }
  bool QuitPosted() const { return FQuit; }
  // What runs once the program's loop is idle, as the user.
  void OnSession(std::function<void()> session) { FSession = std::move(session); }

 private:
  struct TPosted {
    THandle Window;
    TMessage Message;
  };

  bool DeliverOne();

  TMessageSink& FSink;
  // Posted messages from FHead on; kept in one vector whose room is reused,
  // so a long run allocates nothing for its messages.
  std::vector<TPosted> FPosted;
  std::size_t FHead = 0;
  bool FQuit = false;
  std::function<void()> FSession;
};
