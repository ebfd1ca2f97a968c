// Messages the system sends to every top-level window (the tray come up
// anew, monitors or work areas changed): as on Windows, a window that another
// window owns is left out while it is hidden. The application's own window,
// which owns the forms' windows and is never left out, hands them on to a
// hidden main form (TApplication). The end of the session reaches every window.
#pragma once

#include "platform/base/Messages.h"

inline bool ReachedByBroadcast(unsigned msg, bool owned, bool showing) {
  return msg == WM_ENDSESSION || showing || !owned;
}

// The messages a hidden main form learns of through the application's window.
inline bool HandedOnToHiddenForms(unsigned msg) {
  return msg == WM_TASKBARCREATED || msg == WM_DISPLAYCHANGE || msg == WM_SETTINGCHANGE;
}
