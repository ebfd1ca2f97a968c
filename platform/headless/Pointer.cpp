/*
 * Turns the pointer's movements and button changes into window activation, posted mouse messages
 * and window moves. Presses and ordinary releases go through MouseMessage, which finds the window
 * under the pointer and drains the queue before it returns. While a move loop runs, FMoveWindow
 * names the window being dragged: MovePointer shifts that window, and LeftUp ends the drag instead
 * of posting a release.
 */
#include "platform/headless/Pointer.h"

#include <utility>

#include "platform/headless/MessageQueue.h"
#include "platform/headless/WindowStack.h"

namespace {
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
}  // namespace

void TPointer::MouseMessage(TPoint screen, unsigned msg) {
  FPosition = screen;
  const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN;
  THeadlessWindow* w = FWindows.Window(FWindows.WindowAt(screen));
  if (!w) {
    if (press)
      if (THeadlessWindow* active = FWindows.Window(FWindows.Active()))
        FWindows.Deactivate(*active);
    FQueue.ProcessMessages();
    return;
  }
  // The window is raised and activated before the press is posted, so its handler already runs in
  // the active window.
  if (press && FWindows.Active() != w->Handle()) {
    CarryOutWindowPos(*w, w->Handle(), HWND_TOP, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FWindows.Activate(*w, WA_CLICKACTIVE);
  }
  // A press on the frame can still activate the window, but no button message is posted for it.
  if (w->ClientRectOnScreen().Contains(screen)) {
    const unsigned keys = msg == WM_LBUTTONDOWN   ? MK_LBUTTON
                          : msg == WM_RBUTTONDOWN ? MK_RBUTTON
                                                  : 0;
    const TPoint client = w->ScreenToClient(screen);
    FQueue.Post(w->Handle(), msg, keys, MakeLParam(client.X, client.Y));
  }
  FQueue.ProcessMessages();
}

void TPointer::MovePointer(TPoint screen) {
  FPosition = screen;
  if (THeadlessWindow* moving = FWindows.Window(FMoveWindow))
    MoveByWindowPos(*moving, FMoveWindow, screen.X - FMoveGrab.X, screen.Y - FMoveGrab.Y);
  FQueue.ProcessMessages();
}

void TPointer::LeftDown(TPoint screen) {
  FLeftHeld = true;
  MouseMessage(screen, WM_LBUTTONDOWN);
}

// The release that ends a move loop is the loop's own: the window does not
// see it, but is told that its move is over.
void TPointer::LeftUp() {
  if (!FLeftHeld) return;
  FLeftHeld = false;
  if (FMoveWindow) {
    // FMoveWindow is cleared before the send, so a handler of WM_EXITSIZEMOVE finds Moving()
    // false.
    THeadlessWindow* moving = FWindows.Window(std::exchange(FMoveWindow, 0));
    if (moving) moving->Send(WM_EXITSIZEMOVE, 0, 0);
    FQueue.ProcessMessages();
    return;
  }
  MouseMessage(FPosition, WM_LBUTTONUP);
}

void TPointer::RightDown(TPoint screen) { MouseMessage(screen, WM_RBUTTONDOWN); }

void TPointer::RightUp() { MouseMessage(FPosition, WM_RBUTTONUP); }

void TPointer::RightClick(TPoint screen) {
  RightDown(screen);
  RightUp();
}

void TPointer::RunMoveLoop(const THeadlessWindow& window) {
  if (!FLeftHeld || FMoveWindow) return;
  ++FMoveLoops;
  FMoveWindow = window.Handle();
  const TRect r = window.WindowRect();
  // Keeps the grabbed spot under the pointer: with the window's left at 100 and the pointer at 130
  // the grab is 30, so moving to 180 puts the left at 150.
  FMoveGrab = TPoint{FPosition.X - r.Left, FPosition.Y - r.Top};
  // The hand is the test's: it may start another drag of its own.
  const std::function<void()> hand = FHand;
  if (hand) hand();
  if (FMoveWindow == window.Handle()) LeftUp();
  FMoveWindow = 0;
}

void TPointer::WindowGone(const THeadlessWindow& window) {
  if (FMoveWindow == window.Handle()) FMoveWindow = 0;
}
