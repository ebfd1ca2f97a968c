#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QImageReader>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/libpng/LibPng.h"
#include "platform/library/Menus.h"
#include "platform/posix/InstanceLock.h"
#include "platform/posix/PosixFolders.h"
#include "platform/posix/SettingsFile.h"
#include "platform/qt/EndSignals.h"
#include "platform/qt/QtMenu.h"
#include "platform/qt/QtWindow.h"
#include "platform/qt/tray/QtTray.h"
#include "platform/qt/x11/X11Connection.h"
#include "platform/qt/x11/X11Layers.h"
#include "platform/qt/x11/X11Wallpaper.h"
#include "platform/rules/Broadcast.h"
#include "platform/rules/Desktop.h"
#include "platform/seam/Host.h"

namespace {

constexpr THandle ApplicationIconHandle = 1;
constexpr THandle MutexHandleBase = 0x9000;
constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
// The sizes the icon is made in: those of panels and trays (16 to 24, 22 at
// 2x) and of window lists and menus (32 and up, 32 at 2x and 3x).
constexpr int IconSizes[] = {16, 20, 22, 24, 32, 40, 44, 48, 64, 66, 72, 96, 128};

QMessageBox::Icon BoxIcon(unsigned flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Makes a box as wide as its caption needs in the title bar that the window
// manager draws around it, as Windows makes its boxes: the caption in the
// font of window titles (the desktop's, else the application's), bold as
// most window managers draw it, beside the window's icon and three buttons,
// each about a line and a half wide, and two lines for the margins between
// them. The box takes the width that its layout needs whenever it lays
// itself out, so the room is a row of that width at the layout's foot.
void MakeRoomForCaption(QMessageBox& box) {
  constexpr int TitleBarLines = 8;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  const QMargins margins = grid->contentsMargins();
  const int width = std::min(metrics.horizontalAdvance(box.windowTitle()) + TitleBarLines * metrics.height(),
                             box.screen()->availableGeometry().width());
  grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0), grid->rowCount(), 0, 1,
                grid->columnCount());
}

}  // namespace

// What the library asks of the system, on Qt and X11.
class TQtSystem final : public THost, public TQtWindowHost {
 public:
  explicit TQtSystem(std::span<const TResource> resources);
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
  int SetTimer(unsigned interval, std::function<void()> onTimer) override;
  void KillTimer(int timer) override;
  bool NotifyIcon(unsigned message, const TNotifyIconData& data) override;
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, int x, int y) override;
  int MessageBox(THandle owner, const std::string& text, const std::string& caption,
                 unsigned flags) override;
  THandle CreateMutex(const std::string& name, std::uint32_t& lastError) override;
  THandle ApplicationIcon() override;
  std::span<const std::uint8_t> FindResource(std::string_view name) override;
  THandle CreateIcon(const TBitmap& picture) override;
  void DestroyIcon(THandle icon) override { FIcons.erase(icon); }
  std::vector<std::string> CharacterFolders() override { return ::CharacterFolders(); }
  TFolders& Folders() override { return FFolders; }
  TRgbaImage DecodePng(std::span<const std::uint8_t> bytes, int maxSide) override {
    return DecodePngWithLibpng(bytes, maxSide);
  }

  // TQtWindowHost
  void WindowMade(TQtWindow& window) override;
  void WindowGone(TQtWindow& window) override;
  const TX11Connection& X11() const override { return FX11; }
  const TX11Layers& Layers() const override { return FLayers; }
  const QIcon& Icon() const override { return FIcon; }

 private:
  struct TTimerEntry {
    std::unique_ptr<QTimer> Timer;
    std::function<void()> OnTimer;
  };

  TQtWindow* Window(THandle handle) const;
  void Broadcast(unsigned msg, std::uintptr_t wParam);
  void EndSession();
  void WatchScreens();
  void UpdateScales();
  void LoadIcon();

  std::span<const TResource> FResources;
  TSettingsFileStore FKeyStore;
  TX11Connection FX11;
  TX11Layers FLayers{FX11};
  QIcon FIcon;
  std::map<THandle, TQtWindow*> FWindows;
  THandle FNextHandle = 0x100;
  std::map<int, TTimerEntry> FTimers;
  int FNextTimer = 1;
  bool FQuitRequested = false;
  bool FSessionEnded = false;
  QObject FContext;  // what the host's connections run on; they end with it
  std::unique_ptr<TQtTray> FTray;
  std::vector<std::unique_ptr<TInstanceLock>> FLocks;
  std::unique_ptr<TEndSignals> FEndSignals;
  TPosixFolders FFolders;
  std::map<THandle, QIcon> FIcons;
  THandle FNextIcon = ApplicationIconHandle + 1;
};

TQtHost::TQtHost(std::span<const TResource> resources)
    : FSystem(std::make_unique<TQtSystem>(resources)) {}

TQtHost::~TQtHost() = default;

const QIcon& TQtHost::Icon() const { return FSystem->Icon(); }

TQtSystem::TQtSystem(std::span<const TResource> resources)
    : FResources(resources), FKeyStore(SettingsFilePath()) {
  LoadIcon();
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

namespace {

// Every size a tray or a window list may ask for, at every density:
// sampled pixel by pixel, never blended, so that the icon stays sharp.
QIcon SharpIcon(const QImage& image) {
  QIcon icon;
  for (const int size : IconSizes)
    icon.addPixmap(QPixmap::fromImage(
        image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  return icon;
}

}  // namespace

void TQtSystem::LoadIcon() {
  const std::span<const std::uint8_t> bytes = FindResource("MAINICON");
  if (bytes.empty()) return;
  QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "ico");
  QImage largest;
  for (int i = 0, count = std::max(reader.imageCount(), 1); i < count; ++i) {
    if (i > 0 && !reader.jumpToNextImage()) break;
    const QImage image = reader.read();
    if (!image.isNull() && image.width() > largest.width()) largest = image;
  }
  if (!largest.isNull()) FIcon = SharpIcon(largest);
}

THandle TQtSystem::CreateIcon(const TBitmap& picture) {
  if (picture.Empty()) return 0;
  QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.Width(); ++x) {
      const TPixel pixel = picture.Pixel(x, y);
      row[x] = TrayIconArgb(pixel);
    }
  }
  const THandle icon = FNextIcon++;
  FIcons[icon] = SharpIcon(image);
  return icon;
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

int TQtSystem::SetTimer(unsigned interval, std::function<void()> onTimer) {
  const int id = FNextTimer++;
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(static_cast<int>(interval));
  QObject::connect(timer.get(), &QTimer::timeout, [this, id] {
    const auto it = FTimers.find(id);
    if (it == FTimers.end()) return;
    const std::function<void()> onTimer = it->second.OnTimer;  // it may kill itself
    onTimer();
  });
  timer->start();
  FTimers[id] = TTimerEntry{std::move(timer), std::move(onTimer)};
  return id;
}

void TQtSystem::KillTimer(int timer) {
  const auto it = FTimers.find(timer);
  if (it == FTimers.end()) return;
  // The timer may be the one whose signal is running.
  it->second.Timer->stop();
  it->second.Timer.release()->deleteLater();
  FTimers.erase(it);
}

// The tray

bool TQtSystem::NotifyIcon(unsigned message, const TNotifyIconData& data) {
  const auto iconOf = [this](THandle handle) -> const QIcon& {
    const auto it = FIcons.find(handle);
    return it == FIcons.end() ? FIcon : it->second;
  };
  if (message == NIM_ADD) return FTray->Add(data, iconOf(data.Icon));
  if (message == NIM_MODIFY && (data.Flags & NIF_ICON))
    return FTray->Modify(data, iconOf(data.Icon));
  if (message == NIM_DELETE) return FTray->Remove(data);
  return false;
}

// Menus and boxes

// The icon's menu, while the tray opens it, is only brought up to date: the
// tray shows it, and runs the item chosen.
TMenuItem* TQtSystem::TrackPopupMenu(TPopupMenu& menu, int x, int y) {
  if (FSessionEnded) return nullptr;
  if (FTray->UpdatingMenu() && FTray->IsIconMenu(menu)) return nullptr;
  QMenu popup;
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
  QMessageBox box(BoxIcon(flags), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok);
  box.setWindowIcon(FIcon);
  MakeRoomForCaption(box);
  box.exec();
  return IDOK;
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

THandle TQtSystem::ApplicationIcon() { return FIcon.isNull() ? 0 : ApplicationIconHandle; }

std::span<const std::uint8_t> TQtSystem::FindResource(std::string_view name) {
  return FindResourceIn(FResources, name);
}
