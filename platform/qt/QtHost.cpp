#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QSessionManager>
#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

#include "platform/libpng/LibPng.h"
#include "platform/library/Menus.h"
#include "platform/posix/Autostart.h"
#include "platform/posix/FileManager.h"
#include "platform/posix/FileSystem.h"
#include "platform/posix/InstanceLock.h"
#include "platform/posix/PosixFolders.h"
#include "platform/posix/SettingsFile.h"
#include "platform/qt/EndSignals.h"
#include "platform/qt/QtIcons.h"
#include "platform/qt/QtMenu.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtTimers.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/tray/QtTray.h"
#include "platform/qt/x11/X11Connection.h"
#include "platform/qt/x11/X11Layers.h"
#include "platform/qt/x11/X11Wallpaper.h"
#include "platform/rules/Broadcast.h"
#include "platform/seam/Host.h"

namespace {

constexpr THandle MutexHandleBase = 0x9000;
constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;

}  // namespace

// What the library asks of the system, on Qt and X11.
class TQtSystem final : public THost, public TQtWindowHost {
 public:
  TQtSystem(std::span<const TResource> resources, std::string_view autostartEntry);
  ~TQtSystem() override;

  // THost
  TDateTime LocalTime() override;
  TKeyStore& KeyStore() override { return FKeyStore; }
  std::unique_ptr<THostWindow> CreateWindow(THostWindowClient& client,
                                            const TCreateParams& params) override;
  THostWindow* FindWindow(THandle window) override;
  bool SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx, int cy,
                    unsigned flags) override;
  std::intptr_t SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  bool SetForegroundWindow(THandle window) override;
  TPoint CursorPos() override;
  std::vector<TMonitor> Monitors() override;
  void ProcessMessages() override;
  void RunMessageLoop() override;
  void Quit() override;
  int SetTimer(unsigned interval, std::function<void()> onTimer) override {
    return FTimers.Set(interval, std::move(onTimer));
  }
  void KillTimer(int timer) override { FTimers.Kill(timer); }
  bool NotifyIcon(unsigned message, const TNotifyIconData& data) override;
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, int x, int y) override;
  bool OpensSubmenusInline() override;
  int MessageBox(THandle owner, const std::string& text, const std::string& caption,
                 unsigned flags) override;
  THandle CreateMutex(const std::string& name, std::uint32_t& lastError) override;
  THandle ApplicationIcon() override;
  std::span<const std::uint8_t> FindResource(std::string_view name) override;
  THandle CreateIcon(const TBitmap& picture) override { return FIcons.Create(picture); }
  void DestroyIcon(THandle icon) override { FIcons.Destroy(icon); }
  std::vector<std::string> CharacterFolders() override { return ::CharacterFolders(); }
  TFolders& Folders() override { return FFolders; }
  TRgbaImage DecodePng(std::span<const std::uint8_t> bytes, int maxSide) override {
    return DecodePngWithLibpng(bytes, maxSide);
  }
  std::string UserCharacterFolder() override { return ::UserCharacterFolder(); }
  bool OpenFolder(const std::string& folder) override;
  bool StartsAtLogIn() override { return Autostart().Starts(); }
  bool SetStartAtLogIn(bool start) override { return Autostart().Set(start); }

  // TQtWindowHost
  void WindowMade(TQtWindow& window) override;
  void WindowGone(TQtWindow& window) override;
  const TX11Connection& X11() const override { return FX11; }
  const TX11Layers& Layers() const override { return FLayers; }
  const QIcon& Icon() const override { return FIcons.Application(); }

 private:
  TQtWindow* Window(THandle handle) const;
  // Where the entry is is read at each use, as the system would.
  TAutostart Autostart() const {
    return TAutostart(AutostartFolders(), FAutostartEntry, RunningProgram());
  }
  void Broadcast(unsigned msg, std::uintptr_t wParam);
  void EndSession();
  void WatchScreens();
  void UpdateScales();

  std::span<const TResource> FResources;
  std::string FAutostartEntry;
  TSettingsFileStore FKeyStore;
  TX11Connection FX11;
  TX11Layers FLayers{FX11};
  TQtIcons FIcons;
  std::map<THandle, TQtWindow*> FWindows;
  THandle FNextHandle = 0x100;
  TQtTimers FTimers;
  bool FQuitRequested = false;
  bool FSessionEnded = false;
  QObject FContext;  // what the host's connections run on; they end with it
  std::unique_ptr<TQtTray> FTray;
  std::vector<std::unique_ptr<TInstanceLock>> FLocks;
  std::unique_ptr<TEndSignals> FEndSignals;
  TPosixFolders FFolders;
};

TQtHost::TQtHost(std::span<const TResource> resources, std::string_view autostartEntry)
    : FSystem(std::make_unique<TQtSystem>(resources, autostartEntry)) {}

TQtHost::~TQtHost() = default;

const QIcon& TQtHost::Icon() const { return FSystem->Icon(); }

TQtSystem::TQtSystem(std::span<const TResource> resources, std::string_view autostartEntry)
    : FResources(resources),
      FAutostartEntry(autostartEntry),
      FKeyStore(SettingsFilePath()),
      FIcons(FindResourceIn(resources, "MAINICON")) {
  // A tray that comes up later tells the windows so, as a restarted shell
  // does, and they add their icons again.
  FTray = std::make_unique<TQtTray>(
      FX11, TQtTray::TCallbacks{[this](const TNotifyIconData& record, unsigned mouse) {
                                  SendMessage(record.Wnd, record.CallbackMessage, record.ID, mouse);
                                },
                                [this] { Broadcast(WM_TASKBARCREATED, 0); },
                                [this](const TNotifyIconData& record) {
                                  SendMessage(record.Wnd, WM_TRAYGONE, record.ID, 0);
                                },
                                [this](const TNotifyIconData& record, TMenuItem& item) {
                                  SendMessage(record.Wnd, WM_MENUITEMCHOSEN, 0,
                                              reinterpret_cast<std::intptr_t>(&item));
                                }});
  // The session manager saves the session at log-out and then ends the
  // program; the autostart entry starts the clock at log-in, so the session
  // is not to start it again. The connections end with the host.
  auto* app = qApp;
  QObject::connect(
      app, &QGuiApplication::saveStateRequest, &FContext,
      [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
  QObject::connect(app, &QGuiApplication::commitDataRequest, &FContext,
                   [this](QSessionManager& manager) {
                     manager.setRestartHint(QSessionManager::RestartNever);
                     Broadcast(WM_ENDSESSION, 1);
                   });
  QObject::connect(app, &QCoreApplication::aboutToQuit, &FContext, [this] {
    if (!FQuitRequested) EndSession();
  });
  FEndSignals = std::make_unique<TEndSignals>([this] { EndSession(); });
  WatchScreens();
  // Every handler is in place by now, as the wait runs the event loop.
  FTray->WaitForTrays();
  SetHost(this);
}

// As a system tells its windows of its monitors: a window whose density
// changed first, then every window of monitors that came, went or changed,
// or of a work area that changed.
void TQtSystem::WatchScreens() {
  auto* app = qApp;
  const auto layoutChanged = [this] {
    UpdateScales();
    Broadcast(WM_DISPLAYCHANGE, 0);
  };
  const auto watch = [this, layoutChanged](QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, &FContext, layoutChanged);
    QObject::connect(screen, &QScreen::availableGeometryChanged, &FContext,
                     [this] { Broadcast(WM_SETTINGCHANGE, SPI_SETWORKAREA); });
    QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, &FContext,
                     [this] { UpdateScales(); });
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, &FContext,
                     [this] { UpdateScales(); });
  };
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  QObject::connect(app, &QGuiApplication::screenAdded, &FContext,
                   [watch, layoutChanged](QScreen* screen) {
                     watch(screen);
                     layoutChanged();
                   });
  QObject::connect(app, &QGuiApplication::screenRemoved, &FContext, layoutChanged);
  QObject::connect(app, &QGuiApplication::primaryScreenChanged, &FContext, layoutChanged);
}

void TQtSystem::UpdateScales() {
  std::vector<TQtWindow*> windows;
  for (const auto& [handle, window] : FWindows) windows.push_back(window);
  for (TQtWindow* window : windows) window->UpdateScale();
}

TQtSystem::~TQtSystem() {
  SetHost(nullptr);
  FTray.reset();
}

TDateTime TQtSystem::LocalTime() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return TDateTime{local.tm_year + 1900,
                   local.tm_mon + 1,
                   local.tm_mday,
                   local.tm_hour,
                   local.tm_min,
                   std::min(local.tm_sec, 59),
                   static_cast<int>(now.tv_nsec / 1000000)};
}

// Windows

// A window that no window owns is the application's own: on these desktops
// a program is listed by its shown windows, so it is never put on screen.
std::unique_ptr<THostWindow> TQtSystem::CreateWindow(THostWindowClient& client,
                                                     const TCreateParams& params) {
  const bool standIn = params.WndParent == 0;
  return std::make_unique<TQtWindow>(*this, client, params, FNextHandle++, standIn,
                                     CompositorRunning(FX11));
}

void TQtSystem::WindowMade(TQtWindow& window) { FWindows[window.Handle()] = &window; }

void TQtSystem::WindowGone(TQtWindow& window) { FWindows.erase(window.Handle()); }

TQtWindow* TQtSystem::Window(THandle handle) const {
  const auto it = FWindows.find(handle);
  return it == FWindows.end() ? nullptr : it->second;
}

THostWindow* TQtSystem::FindWindow(THandle window) { return Window(window); }

bool TQtSystem::SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx,
                             int cy, unsigned flags) {
  TQtWindow* w = Window(window);
  if (!w) return false;
  CarryOutWindowPos(*w, window, insertAfter, x, y, cx, cy, flags);
  return true;
}

std::intptr_t TQtSystem::SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
  TQtWindow* w = Window(window);
  return w ? w->Send(msg, wParam, lParam) : 0;
}

void TQtSystem::Broadcast(unsigned msg, std::uintptr_t wParam) {
  std::vector<THandle> windows;
  for (const auto& [handle, window] : FWindows)
    if (ReachedByBroadcast(msg, window->Owned(), window->Showing())) windows.push_back(handle);
  for (THandle h : windows) SendMessage(h, msg, wParam, 0);
}

// The tray's menu opens in front by itself; taking the focus then would
// close it.
bool TQtSystem::SetForegroundWindow(THandle window) {
  TQtWindow* w = Window(window);
  if (!w) return false;
  if (!FTray->UpdatingMenu()) w->Activate();
  return true;
}

TPoint TQtSystem::CursorPos() {
  const QPoint p = QCursor::pos();
  return TPoint{p.x(), p.y()};
}

std::vector<TMonitor> TQtSystem::Monitors() {
  std::vector<TMonitor> monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect bounds = screen->geometry();
    const QRect work = screen->availableGeometry();
    monitors.push_back(TMonitor{Bounds(bounds.x(), bounds.y(), bounds.width(), bounds.height()),
                                Bounds(work.x(), work.y(), work.width(), work.height()),
                                screen->devicePixelRatio(), screen == primary});
  }
  return monitors;
}

// The message loop

// Not while the tray opens the icon's menu: that is Qt's own event, which
// the program's handling must not run into again.
void TQtSystem::ProcessMessages() {
  if (!FTray->UpdatingMenu()) QCoreApplication::processEvents();
}

void TQtSystem::RunMessageLoop() {
  if (FQuitRequested) return;
  QApplication::exec();
}

void TQtSystem::Quit() {
  FQuitRequested = true;
  QCoreApplication::exit(0);
}

// The session is ending: the windows are told, and the program ends with
// every loop it runs, open menus and boxes included.
void TQtSystem::EndSession() {
  if (FSessionEnded) return;
  FSessionEnded = true;
  Broadcast(WM_ENDSESSION, 1);
  Quit();
}

// The tray

bool TQtSystem::NotifyIcon(unsigned message, const TNotifyIconData& data) {
  if (message == NIM_ADD) return FTray->Add(data, FIcons.Of(data.Icon));
  if (message == NIM_MODIFY) return FTray->Modify(data, FIcons.Of(data.Icon));
  if (message == NIM_DELETE) return FTray->Remove(data);
  return false;
}

// Menus and boxes

// GNOME Shell's top bar is the tray there, and its menus do.
bool TQtSystem::OpensSubmenusInline() {
  return qgetenv("XDG_CURRENT_DESKTOP").split(':').contains("GNOME");
}

// The icon's menu, while the tray opens it, is only brought up to date: the
// tray shows it, and runs the item chosen.
TMenuItem* TQtSystem::TrackPopupMenu(TPopupMenu& menu, int x, int y) {
  if (FSessionEnded) return nullptr;
  if (FTray->UpdatingMenu() && FTray->IsIconMenu(menu)) return nullptr;
  TScrollingMenuStyle style;
  QMenu popup;
  popup.setStyle(&style);
  TMenuActions chosen;
  AddMenuItems(popup, *menu.Items(), chosen);
  QAction* action = popup.exec(QPoint(x, y));
  if (!action || FSessionEnded) return nullptr;
  const auto it = chosen.find(action);
  return it == chosen.end() ? nullptr : it->second;
}

int TQtSystem::MessageBox(THandle, const std::string& text, const std::string& caption,
                          unsigned flags) {
  if (FSessionEnded) return IDOK;
  // A box of the program stands above its windows, also above those kept on top.
  const bool onTop = std::any_of(FWindows.begin(), FWindows.end(),
                                 [](const auto& entry) { return entry.second->ShownOnTop(); });
  RunMessageBox(text, caption, flags, FIcons.Application(), onTop);
  return IDOK;
}

// The shell

bool TQtSystem::OpenFolder(const std::string& folder) {
  return MakeFolders(folder) && OpenInFileManager(folder);
}

// The guard and resources

THandle TQtSystem::CreateMutex(const std::string& name, std::uint32_t& lastError) {
  auto lock = std::make_unique<TInstanceLock>(name);
  if (!lock->Held() && !lock->HeldElsewhere()) {
    lastError = ERROR_ACCESS_DENIED;
    return 0;
  }
  lastError = lock->HeldElsewhere() ? ERROR_ALREADY_EXISTS : 0;
  FLocks.push_back(std::move(lock));
  return MutexHandleBase + FLocks.size();
}

THandle TQtSystem::ApplicationIcon() { return FIcons.ApplicationHandle(); }

std::span<const std::uint8_t> TQtSystem::FindResource(std::string_view name) {
  return FindResourceIn(FResources, name);
}
