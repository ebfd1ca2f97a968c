// The simulated desktop: a host that lives inside the test process. It has
// a screen with a wallpaper, windows with a z-order and activation, a
// pointer, a message queue with timers on a virtual clock, a tray, menus and
// message boxes that the test answers, a memory registry and named mutexes
// shared by several simulated starts.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/headless/MemoryKeyStore.h"

class THeadlessWindow;

// A popup menu while it is open: the test reads it and chooses an item or
// leaves it, which dismisses it.
class TOpenMenu {
 public:
  TOpenMenu(TPopupMenu& menu, TPoint at) : FMenu(menu), FAt(at) {}
  TPopupMenu& Menu() const { return FMenu; }
  TPoint At() const { return FAt; }
  // The item of this caption path ({"ウィンドウ", "標準"}), or none.
  TMenuItem* Find(std::initializer_list<std::string> path) const;
  void Choose(TMenuItem* item) { FChosen = item; }
  void Choose(std::initializer_list<std::string> path);
  TMenuItem* Chosen() const { return FChosen; }

 private:
  TPopupMenu& FMenu;
  TPoint FAt;
  TMenuItem* FChosen = nullptr;
};

struct TBoxRecord {
  THandle Owner = 0;
  std::string Text;
  std::string Caption;
  unsigned Flags = 0;
};

class THeadlessHost : public THost {
 public:
  static constexpr int ScreenWidth = 1024;
  static constexpr int ScreenHeight = 768;
  static constexpr int DialogFrame = 3;  // the thin frame of WS_DLGFRAME
  static constexpr TPoint TrayPoint{1000, 756};

  THeadlessHost();
  ~THeadlessHost() override;

  // The clock. Time moves only when the test moves it; timers that fall due
  // on the way fire in order, each with the clock at its moment.
  TDateTime LocalTime() override;
  void SetLocalTime(const TDateTime& t) { FNow = t; }
  void AdvanceSeconds(std::int64_t seconds);
  void AdvanceMilliseconds(std::int64_t milliseconds);
  // Times the clock steps to at the next readings, one per reading, so that
  // a test can change the time between two readings of one handler.
  void QueueReadings(std::initializer_list<TDateTime> times);
  int ReadCount() const { return FReadCount; }

  // The simulated registry; tests prepare values and failures in it.
  TMemoryKeyStore& KeyStore() override { return FKeyStore; }

  void SetResources(std::span<const TResource> resources) { FResources = resources; }

  // The screen.
  void SetWallpaper(const TBitmap* wallpaper);
  // Everything on the screen: the wallpaper and the shown windows, bottom
  // first, each with its frame.
  void ComposeScreen(TBitmap& screen) const;

  // Windows, as the test sees them.
  THeadlessWindow* Window(THandle handle) const;
  // Shown windows, top first.
  std::vector<THandle> ZOrder() const;
  THandle ActiveWindow() const { return FActive; }
  THandle ForegroundWindow() const { return FForeground; }
  // What the taskbar shows: the titles of shown windows that no window owns.
  std::vector<std::string> TaskbarEntries() const;
  // A window of another program, to raise over the clock or activate.
  THandle AddForeignWindow(const TRect& rect, bool topmost = false);

  // The pointer and its buttons, in screen coordinates. A press activates
  // the window under the pointer; while the system move loop runs, the
  // window follows the pointer until the button is released.
  void MovePointer(TPoint screen);
  void LeftDown(TPoint screen);
  void LeftUp();
  void RightDown(TPoint screen);
  void RightUp();
  void RightClick(TPoint screen);
  bool Moving() const { return FMoveWindow != 0; }

  // The tray.
  const std::optional<TNotifyIconData>& TrayIcon() const { return FTrayIcon; }
  int TrayAdds() const { return FTrayAdds; }
  // Sends the icon's callback with the mouse message, the pointer over the
  // icon; returns false when there is no icon.
  bool TrayMessage(unsigned mouseMessage);
  void TrayLeftClick();
  void TrayRightClick();
  void TrayDoubleClick();
  // Makes adding a tray icon fail, as when there is no tray.
  void SetTrayAvailable(bool available) { FTrayAvailable = available; }
  // The tray comes up anew, empty, and tells every window so.
  void RestartTray();
  // Tells every window that the session is ending (WM_ENDSESSION); the
  // process is then ended by the system, as a story that returns ends it.
  void EndSession();

  // Menus and boxes: handlers run while the menu or box is open, inside its
  // nested message loop; without one a menu is dismissed and a box answered
  // with OK.
  void OnMenu(std::function<void(TOpenMenu&)> handler) { FMenuHandler = std::move(handler); }
  void OnBox(std::function<void(const TBoxRecord&)> handler) { FBoxHandler = std::move(handler); }
  const std::vector<TBoxRecord>& Boxes() const { return FBoxes; }
  int MenusOpened() const { return FMenusOpened; }
  TPoint LastMenuPoint() const { return FLastMenuPoint; }

  // What runs once the program's message loop is idle, as the user; when it
  // returns without the program having quit, the session ends there.
  void OnSession(std::function<void()> session) { FSession = std::move(session); }
  bool QuitPosted() const { return FQuit; }

  // Simulated processes: mutexes made during one are released when it ends,
  // however it ends.
  int BeginProcess();
  void EndProcess(int process);
  void SetMutexFailure(bool fail) { FMutexFails = fail; }

  // Delivers a message to the window's queue.
  void PostMessage(THandle window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);

  // THost
  std::unique_ptr<THostWindow> CreateWindow(THostWindowClient& client,
                                            const TCreateParams& params) override;
  THostWindow* FindWindow(THandle window) override;
  bool SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                    unsigned flags) override;
  std::intptr_t SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  bool SetForegroundWindow(THandle window) override;
  TPoint CursorPos() override { return FPointer; }
  void PaintDesktop(TCanvas& canvas, TPoint screenOrigin) override;
  void ProcessMessages() override;
  void RunMessageLoop() override;
  void Quit() override { FQuit = true; }
  int SetTimer(unsigned interval, std::function<void()> onTimer) override;
  void KillTimer(int timer) override;
  bool NotifyIcon(unsigned message, const TNotifyIconData& data) override;
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, int x, int y) override;
  int MessageBox(THandle owner, const std::string& text, const std::string& caption,
                 unsigned flags) override;
  THandle CreateMutex(const std::string& name, std::uint32_t& lastError) override;
  THandle ApplicationIcon() override;
  std::span<const std::uint8_t> FindResource(std::string_view name) override;

 private:
  friend class THeadlessWindow;
  struct TPosted {
    THandle Window;
    TMessage Message;
  };
  struct TTimerEntry {
    unsigned Interval;
    std::int64_t Due;
    std::function<void()> OnTimer;
  };

  void Broadcast(unsigned msg, std::uintptr_t wParam);
  void Register(THeadlessWindow* window);
  void Unregister(THeadlessWindow* window);
  void Activate(THandle window, std::uintptr_t how);
  void Deactivate(THandle window);
  void Raise(THandle window, std::intptr_t insertAfter);
  THandle WindowAt(TPoint screen) const;
  void MouseMessage(TPoint screen, unsigned msg);
  void EndMoveLoop() { FMoveWindow = 0; }
  void StartMoveLoop(THandle window);
  bool DeliverOne();
  TDateTime ClockAt(std::int64_t milliseconds) const;

  TDateTime FNow{2026, 1, 1, 12, 0, 0, 0};
  std::int64_t FElapsed = 0;  // virtual milliseconds since the host began
  std::deque<TDateTime> FQueued;
  int FReadCount = 0;
  TMemoryKeyStore FKeyStore;
  std::span<const TResource> FResources;
  std::unique_ptr<TBitmap> FWallpaper;

  std::map<THandle, THeadlessWindow*> FWindows;
  std::vector<THandle> FZOrder;  // top first, shown or not
  std::vector<std::unique_ptr<THeadlessWindow>> FForeign;
  THandle FNextHandle = 0x100;
  THandle FActive = 0;
  THandle FForeground = 0;
  int FCascade = 0;

  TPoint FPointer{512, 384};
  THandle FMoveWindow = 0;
  TPoint FMoveGrab;

  // Posted messages from FPostedHead on; kept in one vector whose room is
  // reused, so a long run allocates nothing for its messages.
  std::vector<TPosted> FPosted;
  std::size_t FPostedHead = 0;
  std::map<int, TTimerEntry> FTimers;
  int FNextTimer = 1;
  bool FQuit = false;
  std::function<void()> FSession;

  std::optional<TNotifyIconData> FTrayIcon;
  int FTrayAdds = 0;
  bool FTrayAvailable = true;
  std::function<void(TOpenMenu&)> FMenuHandler;
  std::function<void(const TBoxRecord&)> FBoxHandler;
  std::vector<TBoxRecord> FBoxes;
  int FMenusOpened = 0;
  TPoint FLastMenuPoint;

  struct TMutex {
    int Handles = 0;
  };
  std::map<std::string, TMutex> FMutexes;
  std::multimap<int, std::string> FProcessMutexes;  // process -> mutex names it opened
  int FProcess = 0;
  int FNextProcess = 1;
  bool FMutexFails = false;
};

// A window on the simulated desktop.
class THeadlessWindow : public THostWindow {
 public:
  THeadlessWindow(THeadlessHost& host, THostWindowClient* client, const TCreateParams& params,
                  THandle handle, TRect rect);
  ~THeadlessWindow() override;

  THandle Handle() const override { return FHandle; }
  TRect WindowRect() const override { return FRect; }
  TPoint ClientOrigin() const override;
  void MoveTo(int left, int top) override;
  void SetClientSize(int width, int height) override;
  void SetText(const std::string& text) override { FText = text; }
  void Show(bool activate) override;
  void Hide() override;
  bool Showing() const override { return FShowing; }
  void RequestPaint() override { FPaintPending = true; }
  void Present(const TBitmap& frame, const TRect& area) override;
  void DefaultHandler(TMessage& message) override;

  const std::string& Text() const { return FText; }
  THandle Owner() const { return FOwner; }
  bool Topmost() const { return FTopmost; }
  int Frame() const { return FFrame; }
  TRect ClientRectOnScreen() const;
  // What the window last put on the screen in its client area.
  const TBitmap& Presented() const { return FPresented; }
  int Presents() const { return FPresents; }

 private:
  friend class THeadlessHost;
  THeadlessHost& FHost;
  THostWindowClient* FClient;
  THandle FHandle;
  THandle FOwner;
  int FFrame;
  TRect FRect;
  std::string FText;
  bool FShowing = false;
  bool FTopmost = false;
  bool FPaintPending = false;
  TBitmap FPresented;
  int FPresents = 0;
};
