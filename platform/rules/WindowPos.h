// What a SetWindowPos call means, for the hosts that carry it out
// themselves (on Windows the system does). A host's window provides the
// steps; the order and the meaning of the flags are decided here.
#pragma once

#include <cstdint>

#include "platform/base/Messages.h"
#include "platform/base/Types.h"

class TWindowPosSteps {
 public:
  virtual ~TWindowPosSteps() = default;

  // Delivers a message to the program's side of the window.
  virtual std::intptr_t Send(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // Puts the window after insertAfter in the z-order: HWND_TOPMOST,
  // HWND_NOTOPMOST, HWND_TOP, HWND_BOTTOM or a window's handle.
  virtual void PlaceInZOrder(std::intptr_t insertAfter) = 0;
  // Moves the outer top-left corner; true when the window moved.
  virtual bool MoveOuter(int left, int top) = 0;
  // Puts the window on screen, activating it unless told not to; true when
  // it was not on screen before.
  virtual bool PutOnScreen(bool activate) = 0;
  virtual void TakeOffScreen() = 0;
  virtual bool OnScreen() const = 0;
  virtual void Activate() = 0;
  // Where the client area's (0,0) lies on the screen.
  virtual TPoint ClientOrigin() const = 0;
  // Told once a move is over and reported, when the window may stand on a
  // monitor of another density.
  virtual void Moved() {}
};

// Carries out SetWindowPos on a window. The window first sees
// WM_WINDOWPOSCHANGING with the change and may rewrite it; then, as the
// flags say: the z-order (unless SWP_NOZORDER), the move (unless
// SWP_NOMOVE), SWP_SHOWWINDOW (WM_SHOWWINDOW when the window came on
// screen), SWP_HIDEWINDOW, the activation of a shown window (unless
// SWP_NOACTIVATE), and WM_MOVE when it moved, then Moved(). The size is the window's own
// business: no host here resizes through this call.
void CarryOutWindowPos(TWindowPosSteps& window, THandle handle, std::intptr_t insertAfter, int x,
                       int y, int cx, int cy, unsigned flags);

// A window's own move of its outer corner, and its own show on top of its
// layer (activating it or not), as the SetWindowPos calls they are.
void MoveByWindowPos(TWindowPosSteps& window, THandle handle, int left, int top);
void ShowByWindowPos(TWindowPosSteps& window, THandle handle, bool activate);

// A window that the system raised by itself, as a window manager does when
// it activates one: the window is asked as for a raise to the top, and where
// it rewrites the place (a window that must stay at the bottom), it goes
// there.
void GuardRaise(TWindowPosSteps& window, THandle handle);
