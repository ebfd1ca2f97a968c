/*
 * Turns one positioning call into an ordered series of steps on the window, once the window has
 * been asked and may have rewritten the request. The move and show helpers go through that same
 * sequence, while the guard only asks and corrects the z-order.
 */
#include "platform/rules/WindowPos.h"

namespace {

void AskWindow(TWindowPosSteps& window, TWindowPos& pos) {
  window.Send(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<std::intptr_t>(&pos));
}

}  // namespace

void CarryOutWindowPos(TWindowPosSteps& window, THandle handle, std::intptr_t insertAfter, int x,
                       int y, int cx, int cy, unsigned flags) {
  TWindowPos pos{handle, insertAfter, x, y, cx, cy, flags};
  AskWindow(window, pos);
  // From here on only pos counts, since the window may have changed any field, flags included.
  if (!(pos.Flags & SWP_NOZORDER)) window.PlaceInZOrder(pos.HwndInsertAfter);
  const bool moved = !(pos.Flags & SWP_NOMOVE) && window.MoveOuter(pos.X, pos.Y);
  if (pos.Flags & SWP_SHOWWINDOW && window.PutOnScreen(!(pos.Flags & SWP_NOACTIVATE)))
    window.Send(WM_SHOWWINDOW, 1, 0);
  if (pos.Flags & SWP_HIDEWINDOW) window.TakeOffScreen();
  if (!(pos.Flags & SWP_NOACTIVATE) && window.OnScreen()) window.Activate();
  // Reported last, so that the client origin is read after any show, hide or activation.
  if (moved) {
    const TPoint origin = window.ClientOrigin();
    window.Send(WM_MOVE, 0, MakeLParam(origin.X, origin.Y));
    window.Moved();
  }
}

void MoveByWindowPos(TWindowPosSteps& window, THandle handle, int left, int top) {
  CarryOutWindowPos(window, handle, 0, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowByWindowPos(TWindowPosSteps& window, THandle handle, bool activate) {
  CarryOutWindowPos(window, handle, HWND_TOP, 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
}

void GuardRaise(TWindowPosSteps& window, THandle handle) {
  TWindowPos pos{handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE};
  AskWindow(window, pos);
  // HWND_TOP left as it was needs no step, as the window is already raised.
  if (!(pos.Flags & SWP_NOZORDER) && pos.HwndInsertAfter != HWND_TOP)
    window.PlaceInZOrder(pos.HwndInsertAfter);
}
