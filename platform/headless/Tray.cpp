/*
 * Holds at most one icon and turns clicks on it into callbacks to its window, handled before the
 * call returns. The clicks are sequences of Message, which looks for the icon anew each time, so a
 * handler that deletes it stops the rest.
 */
#include "platform/headless/Tray.h"

#include "platform/headless/MessageQueue.h"
#include "platform/headless/Pointer.h"

bool TTray::NotifyIcon(unsigned message, const TNotifyIconData& data) {
  const bool same = FIcon && FIcon->Wnd == data.Wnd && FIcon->ID == data.ID;
  if (message == NIM_ADD) {
    // An add for another window or ID replaces the icon held.
    if (!FAvailable || same) return false;
    FIcon = data;
    ++FAdds;
    return true;
  }
  if (message == NIM_MODIFY && same) {
    if (data.Flags & NIF_ICON) FIcon->Icon = data.Icon;
    if (data.Flags & NIF_TIP) FIcon->Tip = data.Tip;
    ++FModifies;
    return true;
  }
  if (message == NIM_DELETE && same) {
    FIcon.reset();
    return true;
  }
  return false;
}

bool TTray::Message(unsigned mouseMessage) {
  if (!FIcon) return false;
  FPointer.Place(IconPoint);
  FQueue.Post(FIcon->Wnd, FIcon->CallbackMessage, FIcon->ID, mouseMessage);
  FQueue.ProcessMessages();
  return true;
}

void TTray::LeftClick() {
  Message(WM_LBUTTONDOWN);
  Message(WM_LBUTTONUP);
}

void TTray::RightClick() {
  Message(WM_RBUTTONDOWN);
  Message(WM_RBUTTONUP);
}

void TTray::DoubleClick() {
  Message(WM_LBUTTONDOWN);
  Message(WM_LBUTTONUP);
  Message(WM_LBUTTONDBLCLK);
  Message(WM_LBUTTONUP);
}

void TTray::Restart() {
  FIcon.reset();
  FAvailable = true;
}

void TTray::Stop() {
  FAvailable = false;
  if (!FIcon) return;
  // The copy outlives the reset, so the handler of WM_TRAYGONE runs with no icon left.
  const TNotifyIconData icon = *FIcon;
  FIcon.reset();
  FQueue.Post(icon.Wnd, WM_TRAYGONE, icon.ID, 0);
  FQueue.ProcessMessages();
}
