// The pointer of the simulated desktop and its buttons, in screen
// coordinates. A press activates the window under the pointer and raises
// it; while the system's move loop runs, the window follows the pointer
// until the left button is released.
#pragma once

#include "platform/Messages.h"
#include "platform/Types.h"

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

  bool Moving() const { return FMoveWindow != 0; }
  void StartMoveLoop(const THeadlessWindow& window);
  void WindowGone(const THeadlessWindow& window);

 private:
  void MouseMessage(TPoint screen, unsigned msg);

  TWindowStack& FWindows;
  TMessageQueue& FQueue;
  TPoint FPosition{512, 384};
  THandle FMoveWindow = 0;
  TPoint FMoveGrab;
};
