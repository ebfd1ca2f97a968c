// The simulated desktop's tray: one icon at a time, its callback sent with
// the mouse message as the pointer acts on it. A desktop may start without
// a tray and get one later.
#pragma once

#include <optional>

#include "platform/seam/SystemApi.h"

class TMessageQueue;
class TPointer;

class TTray {
 public:
  // Where the icon is on the screen.
  static constexpr TPoint IconPoint{1000, 756};

  TTray(TPointer& pointer, TMessageQueue& queue) : FPointer(pointer), FQueue(queue) {}

  // NIM_ADD, NIM_MODIFY (its icon and tip) and NIM_DELETE.
  bool NotifyIcon(unsigned message, const TNotifyIconData& data);

  const std::optional<TNotifyIconData>& Icon() const { return FIcon; }
  int Adds() const { return FAdds; }
  int Modifies() const { return FModifies; }
  // Sends the icon's callback with the mouse message, the pointer over the
  // icon; false when there is no icon.
  bool Message(unsigned mouseMessage);
  void LeftClick();
  void RightClick();
  void DoubleClick();

  // Makes adding an icon fail, as when there is no tray.
  void SetAvailable(bool available) { FAvailable = available; }
  // The tray comes up anew and empty.
  void Restart();
  // The tray goes away, with the icon; the window it belonged to is told
  // (WM_TRAYGONE). Adding fails until the tray comes up again.
  void Stop();

 private:
  TPointer& FPointer;
  TMessageQueue& FQueue;
  std::optional<TNotifyIconData> FIcon;
  int FAdds = 0;
  int FModifies = 0;
  bool FAvailable = true;
};
