// The seam between the class library and the system it runs on. One host is
// installed per process (the real desktop, or a simulated one in tests);
// everything the library needs of the system goes through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/SysUtils.h"
#include "platform/rules/Screens.h"
#include "platform/seam/Folders.h"
#include "platform/seam/HostWindow.h"
#include "platform/seam/KeyStore.h"
#include "platform/seam/PngImage.h"
#include "platform/seam/Resources.h"
#include "platform/seam/SystemApi.h"

class TMenuItem;
class TPopupMenu;

class THost {
 public:
  virtual ~THost() = default;

  // The current local date and time.
  virtual TDateTime LocalTime() = 0;

  // The store the settings are kept in.
  virtual TKeyStore& KeyStore() = 0;

  // Windows. A new window is hidden; its messages go to the client.
  virtual std::unique_ptr<THostWindow> CreateWindow(THostWindowClient& client,
                                                    const TCreateParams& params) = 0;
  virtual THostWindow* FindWindow(THandle window) = 0;
  virtual bool SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                            unsigned flags) = 0;
  virtual std::intptr_t SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                                    std::intptr_t lParam) = 0;
  virtual bool SetForegroundWindow(THandle window) = 0;
  virtual TPoint CursorPos() = 0;
  // The monitors, the primary one marked; a change of them is told to
  // every window: WM_DISPLAYCHANGE for monitors added, removed, moved or
  // resized, WM_SETTINGCHANGE with SPI_SETWORKAREA for a work area.
  virtual std::vector<TMonitor> Monitors() = 0;

  // The message loop: ProcessMessages handles what is waiting and returns;
  // RunMessageLoop runs until Quit.
  virtual void ProcessMessages() = 0;
  virtual void RunMessageLoop() = 0;
  virtual void Quit() = 0;
  // Calls onTimer every interval milliseconds from the message loop; the
  // result names the timer for KillTimer.
  virtual int SetTimer(unsigned interval, std::function<void()> onTimer) = 0;
  virtual void KillTimer(int timer) = 0;

  // The tray icon (NIM_ADD, NIM_MODIFY, NIM_DELETE).
  virtual bool NotifyIcon(unsigned message, const TNotifyIconData& data) = 0;
  // An icon of the picture, for the tray: its pure black pixels are
  // transparent, and it is scaled by nearest pixel to the sizes the system
  // shows. 0 when none can be made; DestroyIcon frees it.
  virtual THandle CreateIcon(const TBitmap& picture) = 0;
  virtual void DestroyIcon(THandle icon) = 0;
  // Shows the menu at a screen point until the user chooses or dismisses;
  // returns the chosen item, or none.
  virtual TMenuItem* TrackPopupMenu(TPopupMenu& menu, int x, int y) = 0;
  // Whether the tray's menus open a submenu inside the menu that holds it,
  // as GNOME Shell's top bar does. A submenu in a submenu then gets only
  // the room left over, and a long list reads better as one that scrolls.
  virtual bool OpensSubmenusInline() = 0;
  // A modal box; flags are MB_* values. Returns the button chosen (IDOK).
  virtual int MessageBox(THandle owner, const std::string& text, const std::string& caption,
                         unsigned flags) = 0;

  // The named single-instance guard: creates the mutex or opens the existing
  // one. lastError is the system's error right after the call:
  // ERROR_ALREADY_EXISTS when it existed before. The handle lives as long as
  // the process; 0 when the mutex cannot be made at all.
  virtual THandle CreateMutex(const std::string& name, std::uint32_t& lastError) = 0;

  // The application's icon, loaded from the resource "MAINICON".
  virtual THandle ApplicationIcon() = 0;
  // The bytes of a resource, empty when there is none of that name.
  virtual std::span<const std::uint8_t> FindResource(std::string_view name) = 0;

  // Characters of one's own: the folders they are looked for in, the
  // user's first; the files, read through the system; the system's PNG
  // decoder (see TPngDecoder).
  virtual std::vector<std::string> CharacterFolders() = 0;
  virtual TFolders& Folders() = 0;
  virtual TRgbaImage DecodePng(std::span<const std::uint8_t> bytes, int maxSide) = 0;
  // The folder of the user's own characters, the first of
  // CharacterFolders; empty when the user has none.
  virtual std::string UserCharacterFolder() = 0;
  // Makes the folder, with those above it, where it is missing, and opens
  // it in the system's file manager; false when that cannot be done.
  virtual bool OpenFolder(const std::string& folder) = 0;

  // The start of the program at log-in, as the system keeps it: whether
  // the system will start it, and the change of that, false when it cannot
  // be made. The program keeps nothing of it itself.
  virtual bool StartsAtLogIn() = 0;
  virtual bool SetStartAtLogIn(bool start) = 0;
};

// The installed host. Raises Exception when none is installed.
THost& Host();

// Installs a host (or none); the caller keeps ownership and must uninstall it
// before destroying it.
void SetHost(THost* host);
