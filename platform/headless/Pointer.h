// The pointer of the simulated desktop and its buttons, in screen
// coordinates. A press activates the window under the pointer and raises
// it. The system's move loop is a nested loop, as on a real desktop: the
// window follows the pointer until the left button is released, and is told
// then that its move is over; the loop returns to the program once the
// test's hand, which moves the pointer and lets go inside it (OnMoveLoop),
// is done.
#pragma once

#include <functional>

#include "platform/base/Messages.h"
#include "platform/base/Types.h"

class TMessageQueue;
class THeadlessWindow;
class TWindowStack;

class TPointer {
 public:
  TPointer(TWindowStack& windows, TMessageQueue& queue) : FWindows(windows), FQueue(queue) {}

  TPoint Position() const { return FPosition; }
  // Puts the pointer somewhere without telling any window, as over the tray.
  void Place(TPoint screen) { FPosition = screen; }

  void MovePointer(TPoint screen);
  void LeftDown(TPoint screen);
  void LeftUp();
  void RightDown(TPoint screen);
  void RightUp();
  void RightClick(TPoint screen);

  // What the user's hand does while a move loop runs: moves the pointer,
  // and lets the button go. A hand that keeps it held, or no hand at all,
  // lets go where the pointer is once it is done.
  void OnMoveLoop(std::function<void()> hand) { FHand = std::move(hand); }
  bool Moving() const { return FMoveWindow != 0; }
  int MoveLoops() const { return FMoveLoops; }
  // Runs the system's move loop for the window; returns once the left
  // button is up.
  void RunMoveLoop(const THeadlessWindow& window);
  void WindowGone(const THeadlessWindow& window);

 private:
  void MouseMessage(TPoint screen, unsigned msg);

  TWindowStack& FWindows;
  TMessageQueue& FQueue;
  TPoint FPosition{512, 384};
  bool FLeftHeld = false;
  THandle FMoveWindow = 0;
  TPoint FMoveGrab;
  std::function<void()> FHand;
  int FMoveLoops = 0;
};
