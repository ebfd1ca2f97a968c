// The host on Qt 6 Widgets for X11 desktops: windows as frameless widgets,
// the tray icon as a QSystemTrayIcon (StatusNotifierItem or XEmbed), menus
// and boxes as QMenu and QMessageBox, the settings in a file, and a lock
// file as the single-instance guard. The QApplication must exist first.
#pragma once

#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/posix/InstanceLock.h"
#include "platform/posix/SettingsFile.h"
#include "platform/qt/EndSignals.h"
#include "platform/qt/X11Desktop.h"

class TQtWindow;

class TQtHost : public THost {
 public:
  // The resources are the program's built-in ones; the host installs itself.
  explicit TQtHost(std::span<const TResource> resources);
  ~TQtHost() override;

  TDateTime LocalTime() override;
  TKeyStore& KeyStore() override { return FKeyStore; }
  // The caller owns the window; the host keeps just a plain pointer to it, under its handle, in
  // FWindows.
  std::unique_ptr<THostWindow> CreateWindow(THostWindowClient& client,
                                            const TCreateParams& params) override;
  THostWindow* FindWindow(THandle window) override;
  bool SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                    unsigned flags) override;
  std::intptr_t SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  bool SetForegroundWindow(THandle window) override;
  TPoint CursorPos() override;
  void PaintDesktop(TCanvas& canvas, TPoint screenOrigin) override;
  void ProcessMessages() override;
  void RunMessageLoop() override;
  void Quit() override;
  // The interval is in milliseconds, as QTimer counts it; the id returned is what KillTimer takes.
  int SetTimer(unsigned interval, std::function<void()> onTimer) override;
  void KillTimer(int timer) override;
  bool NotifyIcon(unsigned message, const TNotifyIconData& data) override;
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, int x, int y) override;
  int MessageBox(THandle owner, const std::string& text, const std::string& caption,
                 unsigned flags) override;
  // A lock held by another process still yields a handle, with ERROR_ALREADY_EXISTS in lastError;
  // a lock that could not be tried yields 0 and ERROR_ACCESS_DENIED.
  THandle CreateMutex(const std::string& name, std::uint32_t& lastError) override;
  THandle ApplicationIcon() override;
  std::span<const std::uint8_t> FindResource(std::string_view name) override;

  const TX11Desktop& Desktop() const { return FDesktop; }
  const QIcon& Icon() const { return FIcon; }

 private:
  friend class TQtWindow;
  struct TTimerEntry {
    std::unique_ptr<QTimer> Timer;
    std::function<void()> OnTimer;
  };

  void Register(TQtWindow* window);
  void Unregister(TQtWindow* window);
  void DeliverPaint(TQtWindow& window);
  void GuardZOrder(TQtWindow& window);
  // Gathers the handles first and looks each up again when sending, so a window may be destroyed
  // while another handles the message.
  void Broadcast(unsigned msg, std::uintptr_t wParam);
  void EndSession();
  bool AddTrayIcon(const TNotifyIconData& data);
  void TrayActivated(QSystemTrayIcon::ActivationReason reason);
  bool RemoveTrayIcon(const TNotifyIconData& data);
  void WatchForTray();
  void LoadIcon();

  // A view, not a copy: the resources must outlive the host.
  std::span<const TResource> FResources;
  TSettingsFileStore FKeyStore;
  TX11Desktop FDesktop;
  QIcon FIcon;
  // Not owning, so a window must leave the map before it is destroyed.
  std::map<THandle, TQtWindow*> FWindows;
  THandle FNextHandle = 0x100;
  TQtWindow* FPaintingWindow = nullptr;
  std::map<int, TTimerEntry> FTimers;
  int FNextTimer = 1;
  // Remembers a Quit made before the loop runs, when Qt's exit() has no effect; RunMessageLoop
  // then returns at once.
  bool FQuitRequested = false;
  // Lets the end of the session be announced once, however many sources report it.
  bool FSessionEnded = false;
  std::unique_ptr<QSystemTrayIcon> FTrayIcon;
  std::optional<TNotifyIconData> FTrayRecord;
  QTimer FTrayWatch;
  // Grows only at the end, as a mutex handle is 0x9000 plus the count after adding: the first is
  // 0x9001.
  std::vector<std::unique_ptr<TInstanceLock>> FLocks;
  // Declared last and so destroyed first, while the windows and timers above still exist.
  std::unique_ptr<TEndSignals> FEndSignals;
};
