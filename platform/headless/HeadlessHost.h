// The simulated desktop: a host that lives inside the test process, made
// of the parts a test drives: a virtual clock with timers, a message queue,
// windows with a z-order and activation, a pointer, a tray, menus and boxes
// that the test answers, a screen with a wallpaper, a memory registry,
// simulated processes with their named mutexes, and a shell that starts the
// program at log-in and opens folders.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/headless/Dialogs.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/MemoryFolders.h"
#include "platform/headless/MemoryKeyStore.h"
#include "platform/headless/MessageQueue.h"
#include "platform/headless/Pointer.h"
#include "platform/headless/Processes.h"
#include "platform/headless/Screen.h"
#include "platform/headless/Shell.h"
#include "platform/headless/Tray.h"
#include "platform/headless/VirtualClock.h"
#include "platform/headless/WindowStack.h"
#include "platform/seam/Host.h"

class THeadlessHost final : public THost,
                            public THeadlessWindowHost,
                            public TMessageSink,
                            public TMonitorListener {
 public:
  // Installs itself as the process's host.
  THeadlessHost();
  ~THeadlessHost() override;
  THeadlessHost(const THeadlessHost&) = delete;
  THeadlessHost& operator=(const THeadlessHost&) = delete;

  TVirtualClock& Clock() { return FClock; }
  const TVirtualClock& Clock() const { return FClock; }
  TMessageQueue& Messages() { return FQueue; }
  const TMessageQueue& Messages() const { return FQueue; }
  TWindowStack& Windows() { return FWindows; }
  const TWindowStack& Windows() const { return FWindows; }
  TPointer& Pointer() { return FPointer; }
  const TPointer& Pointer() const { return FPointer; }
  TTray& Tray() { return FTray; }
  const TTray& Tray() const { return FTray; }
  TDialogs& Dialogs() { return FDialogs; }
  const TDialogs& Dialogs() const { return FDialogs; }
  TScreen& Screen() { return FScreen; }
  const TScreen& Screen() const { return FScreen; }
  TProcesses& Processes() { return FProcesses; }
  TShell& Shell() { return FShell; }
  const TShell& Shell() const { return FShell; }

  void SetResources(std::span<const TResource> resources) { FResources = resources; }
  // A window of another program, to raise over the clock or activate.
  THandle AddForeignWindow(const TRect& rect, bool topmost = false);
  // The tray comes up anew, empty, and tells every window so.
  void RestartTray();
  // The tray goes away (a panel that crashed), with the icon.
  void StopTray() { FTray.Stop(); }
  // Tells every window that the session is ending (WM_ENDSESSION); the
  // process is then ended by the system, as a story that returns ends it.
  void EndSession();

  // Where characters are looked for, the user's first, and what their
  // files are read from: the folders in memory unless a test gives others.
  void SetCharacterFolders(std::vector<std::string> folders) {
    FCharacterFolders = std::move(folders);
  }
  TMemoryFolders& MemoryFolders() { return FMemoryFolders; }
  // A tray whose menus open submenus inline, as GNOME Shell's.
  void SetSubmenusInline(bool value) { FSubmenusInline = value; }
  void UseFolders(TFolders* folders) { FFolders = folders ? folders : &FMemoryFolders; }
  // The PNG decoder of the system the tests run on; without one no PNG
  // file can be read.
  void SetPngDecoder(TPngDecoder decoder) { FPngDecoder = std::move(decoder); }
  // The picture each icon made of a character's icon was made from.
  const TBitmap* IconPicture(THandle icon) const;
  int IconsAlive() const { return static_cast<int>(FIcons.size()); }

  // THost
  TDateTime LocalTime() override { return FClock.Read(); }
  TMemoryKeyStore& KeyStore() override { return FKeyStore; }
  std::unique_ptr<THostWindow> CreateWindow(THostWindowClient& client,
                                            const TCreateParams& params) override;
  THostWindow* FindWindow(THandle window) override { return FWindows.Window(window); }
  bool SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                    unsigned flags) override;
  std::intptr_t SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  bool SetForegroundWindow(THandle window) override;
  TPoint CursorPos() override { return FPointer.Position(); }
  std::vector<TMonitor> Monitors() override { return FScreen.Monitors(); }
  void ProcessMessages() override { FQueue.ProcessMessages(); }
  void RunMessageLoop() override { FQueue.RunMessageLoop(); }
  void Quit() override { FQueue.Quit(); }
  int SetTimer(unsigned interval, std::function<void()> onTimer) override {
    return FClock.SetTimer(interval, std::move(onTimer));
  }
  void KillTimer(int timer) override { FClock.KillTimer(timer); }
  bool NotifyIcon(unsigned message, const TNotifyIconData& data) override {
    return FTray.NotifyIcon(message, data);
  }
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, int x, int y) override {
    return FDialogs.TrackPopupMenu(menu, x, y);
  }
  bool OpensSubmenusInline() override { return FSubmenusInline; }
  int MessageBox(THandle owner, const std::string& text, const std::string& caption,
                 unsigned flags) override {
    return FDialogs.MessageBox(owner, text, caption, flags);
  }
  THandle CreateMutex(const std::string& name, std::uint32_t& lastError) override {
    return FProcesses.CreateMutex(name, lastError);
  }
  THandle ApplicationIcon() override;
  std::span<const std::uint8_t> FindResource(std::string_view name) override {
    return FindResourceIn(FResources, name);
  }
  THandle CreateIcon(const TBitmap& picture) override;
  void DestroyIcon(THandle icon) override { FIcons.erase(icon); }
  std::vector<std::string> CharacterFolders() override { return FCharacterFolders; }
  TFolders& Folders() override { return *FFolders; }
  TRgbaImage DecodePng(std::span<const std::uint8_t> bytes, int maxSide) override;
  bool StartsAtLogIn() override { return FShell.StartsAtLogIn(); }
  bool SetStartAtLogIn(bool start) override { return FShell.ChangeStartAtLogIn(start); }
  std::string UserCharacterFolder() override {
    return FCharacterFolders.empty() ? std::string() : FCharacterFolders.front();
  }
  bool OpenFolder(const std::string& folder) override { return FShell.OpenFolder(folder); }

 private:
  void WindowMade(THeadlessWindow& window) override { FWindows.Add(window); }
  void WindowGone(THeadlessWindow& window) override;
  void PlaceInZOrder(THeadlessWindow& window, std::intptr_t insertAfter) override {
    FWindows.Raise(window, insertAfter);
  }
  void Activate(THeadlessWindow& window) override { FWindows.Activate(window, WA_ACTIVE); }
  void Deactivate(THeadlessWindow& window) override { FWindows.Deactivate(window); }
  void RunMoveLoop(THeadlessWindow& window) override { FPointer.RunMoveLoop(window); }
  double DensityAt(const TRect& rect) const override { return FScreen.DensityAt(rect); }
  void PaintDesktop(const TRect& area, TBitmap& picture) const override {
    FScreen.PaintDesktop(area, picture);
  }

  void Deliver(THandle window, const TMessage& message) override;
  bool DeliverPaint() override;

  void Broadcast(unsigned msg, std::uintptr_t wParam);
  void MonitorsChanged(const TMonitorChange& change) override;

  TMemoryKeyStore FKeyStore;
  std::span<const TResource> FResources;
  TMessageQueue FQueue{*this};
  TVirtualClock FClock{FQueue};
  TWindowStack FWindows;
  TPointer FPointer{FWindows, FQueue};
  TTray FTray{FPointer, FQueue};
  TDialogs FDialogs{FQueue};
  TScreen FScreen{FWindows, *this};
  TProcesses FProcesses;
  std::vector<std::unique_ptr<THeadlessWindow>> FForeign;
  std::vector<std::string> FCharacterFolders;
  TMemoryFolders FMemoryFolders;
  TShell FShell{FMemoryFolders};
  TFolders* FFolders = &FMemoryFolders;
  TPngDecoder FPngDecoder;
  bool FSubmenusInline = false;
  std::map<THandle, std::unique_ptr<TBitmap>> FIcons;
  THandle FNextIcon = 0x1C1;
};
