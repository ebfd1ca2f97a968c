#include "platform/headless/HeadlessHost.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Menus.h"

namespace {

constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
constexpr THandle ApplicationIconHandle = 0x1C0;
constexpr TColor DesktopColor = 0x808000;  // teal
constexpr TPixel FrameLight = RGBPixel(0xDF, 0xDF, 0xDF);
constexpr TPixel FrameFace = RGBPixel(0xC0, 0xC0, 0xC0);
constexpr TPixel FrameDark = RGBPixel(0x40, 0x40, 0x40);
constexpr TColor ForeignColor = 0xA09090;

TMenuItem* FindItem(TMenuItem* parent, std::initializer_list<std::string> path) {
  TMenuItem* item = parent;
  for (const std::string& caption : path) {
    TMenuItem* next = nullptr;
    for (int i = 0; i < item->Count() && !next; ++i)
      if (item->Items(i)->Caption() == caption && item->Items(i)->Visible()) next = item->Items(i);
    if (!next) return nullptr;
    item = next;
  }
  return item;
}

}  // namespace

// TOpenMenu

TMenuItem* TOpenMenu::Find(std::initializer_list<std::string> path) const {
  return FindItem(FMenu.Items(), path);
}

void TOpenMenu::Choose(std::initializer_list<std::string> path) {
  TMenuItem* item = Find(path);
  if (!item) throw std::logic_error("no such menu item");
  FChosen = item;
}

// THeadlessHost: the clock

THeadlessHost::THeadlessHost() { SetHost(this); }

THeadlessHost::~THeadlessHost() {
  FForeign.clear();
  SetHost(nullptr);
}

TDateTime THeadlessHost::LocalTime() {
  ++FReadCount;
  if (!FQueued.empty()) {
    FNow = FQueued.front();
    FQueued.pop_front();
  }
  return FNow;
}

void THeadlessHost::QueueReadings(std::initializer_list<TDateTime> times) {
  FQueued.insert(FQueued.end(), times.begin(), times.end());
}

TDateTime THeadlessHost::ClockAt(std::int64_t milliseconds) const {
  const std::int64_t total = FNow.Millisecond + (milliseconds - FElapsed);
  std::int64_t seconds = total / 1000;
  std::int64_t rest = total % 1000;
  if (rest < 0) {
    rest += 1000;
    --seconds;
  }
  TDateTime t = IncSecond(FNow, seconds);
  t.Millisecond = static_cast<int>(rest);
  return t;
}

void THeadlessHost::AdvanceSeconds(std::int64_t seconds) { AdvanceMilliseconds(seconds * 1000); }

void THeadlessHost::AdvanceMilliseconds(std::int64_t milliseconds) {
  const std::int64_t target = FElapsed + milliseconds;
  for (;;) {
    auto next = FTimers.end();
    for (auto it = FTimers.begin(); it != FTimers.end(); ++it)
      if (it->second.Due <= target && (next == FTimers.end() || it->second.Due < next->second.Due))
        next = it;
    if (next == FTimers.end()) break;
    FNow = ClockAt(next->second.Due);
    FElapsed = next->second.Due;
    next->second.Due += next->second.Interval;
    const std::function<void()> onTimer = next->second.OnTimer;  // it may kill itself
    onTimer();
    ProcessMessages();
  }
  FNow = ClockAt(target);
  FElapsed = target;
  ProcessMessages();
}

int THeadlessHost::SetTimer(unsigned interval, std::function<void()> onTimer) {
  const int id = FNextTimer++;
  FTimers[id] = TTimerEntry{interval, FElapsed + interval, std::move(onTimer)};
  return id;
}

void THeadlessHost::KillTimer(int timer) { FTimers.erase(timer); }

// The screen and its windows

void THeadlessHost::SetWallpaper(const TBitmap* wallpaper) {
  if (!wallpaper) {
    FWallpaper.reset();
    return;
  }
  if (!FWallpaper) FWallpaper = std::make_unique<TBitmap>();
  FWallpaper->Assign(wallpaper);
}

void THeadlessHost::PaintDesktop(TCanvas& canvas, TPoint screenOrigin) {
  if (FWallpaper) {
    canvas.Draw(-screenOrigin.X, -screenOrigin.Y, *FWallpaper);
    return;
  }
  canvas.Brush().Color = DesktopColor;
  canvas.Brush().Style = bsSolid;
  canvas.FillRect(Rect(-screenOrigin.X, -screenOrigin.Y, ScreenWidth - screenOrigin.X,
                       ScreenHeight - screenOrigin.Y));
}

void THeadlessHost::ComposeScreen(TBitmap& screen) const {
  screen.SetSize(ScreenWidth, ScreenHeight);
  const_cast<THeadlessHost*>(this)->PaintDesktop(screen.Canvas(), TPoint{});
  for (auto it = FZOrder.rbegin(); it != FZOrder.rend(); ++it) {
    const THeadlessWindow& w = *FWindows.at(*it);
    if (!w.FShowing) continue;
    TCanvas& canvas = screen.Canvas();
    if (!w.FClient) {
      canvas.Brush().Color = ForeignColor;
      canvas.FillRect(w.FRect);
      continue;
    }
    for (int i = 0; i < w.FFrame; ++i) {
      const TRect edge = Rect(w.FRect.Left + i, w.FRect.Top + i, w.FRect.Right - i,
                              w.FRect.Bottom - i);
      const TPixel light = i == 0 ? FrameFace : i == 1 ? FrameLight : FrameFace;
      const TPixel dark = i == 0 ? FrameDark : FrameFace;
      for (int x = edge.Left; x < edge.Right; ++x) {
        canvas.SetPixel(x, edge.Top, light);
        canvas.SetPixel(x, edge.Bottom - 1, dark);
      }
      for (int y = edge.Top; y < edge.Bottom; ++y) {
        canvas.SetPixel(edge.Left, y, light);
        canvas.SetPixel(edge.Right - 1, y, dark);
      }
    }
    const TRect client = w.ClientRectOnScreen();
    canvas.Draw(client.Left, client.Top, w.FPresented);
  }
}

THeadlessWindow* THeadlessHost::Window(THandle handle) const {
  const auto it = FWindows.find(handle);
  return it == FWindows.end() ? nullptr : it->second;
}

THostWindow* THeadlessHost::FindWindow(THandle window) { return Window(window); }

std::vector<THandle> THeadlessHost::ZOrder() const {
  std::vector<THandle> shown;
  for (THandle h : FZOrder)
    if (FWindows.at(h)->FShowing) shown.push_back(h);
  return shown;
}

std::vector<std::string> THeadlessHost::TaskbarEntries() const {
  std::vector<std::string> entries;
  for (const auto& [handle, window] : FWindows)
    if (window->FShowing && !window->FOwner && window->FClient) entries.push_back(window->FText);
  return entries;
}

THandle THeadlessHost::AddForeignWindow(const TRect& rect, bool topmost) {
  TCreateParams params;
  auto window = std::make_unique<THeadlessWindow>(*this, nullptr, params, FNextHandle++, rect);
  const THandle handle = window->Handle();
  FForeign.push_back(std::move(window));
  SetWindowPos(handle, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  return handle;
}

std::unique_ptr<THostWindow> THeadlessHost::CreateWindow(THostWindowClient& client,
                                                         const TCreateParams& params) {
  const int frame = params.Style & WS_DLGFRAME ? DialogFrame : 0;
  TPoint at{params.X, params.Y};
  if (params.DefaultPosition) {
    at = TPoint{26 + 26 * FCascade, 26 + 26 * FCascade};
    FCascade = (FCascade + 1) % 8;
  }
  const TRect rect =
      Bounds(at.X, at.Y, params.ClientWidth + 2 * frame, params.ClientHeight + 2 * frame);
  return std::make_unique<THeadlessWindow>(*this, &client, params, FNextHandle++, rect);
}

void THeadlessHost::Register(THeadlessWindow* window) {
  FWindows[window->Handle()] = window;
  const auto firstNormal = std::find_if(FZOrder.begin(), FZOrder.end(),
                                        [this](THandle h) { return !FWindows.at(h)->FTopmost; });
  FZOrder.insert(firstNormal, window->Handle());
}

void THeadlessHost::Unregister(THeadlessWindow* window) {
  const THandle h = window->Handle();
  FWindows.erase(h);
  std::erase(FZOrder, h);
  FPosted.erase(std::remove_if(FPosted.begin() + static_cast<std::ptrdiff_t>(FPostedHead),
                               FPosted.end(), [h](const TPosted& p) { return p.Window == h; }),
                FPosted.end());
  if (FActive == h) FActive = 0;
  if (FForeground == h) FForeground = 0;
  if (FMoveWindow == h) FMoveWindow = 0;
}

void THeadlessHost::Raise(THandle window, std::intptr_t insertAfter) {
  THeadlessWindow& w = *FWindows.at(window);
  std::erase(FZOrder, window);
  const auto firstNormal = [this] {
    return std::find_if(FZOrder.begin(), FZOrder.end(),
                        [this](THandle h) { return !FWindows.at(h)->FTopmost; });
  };
  if (insertAfter == HWND_TOPMOST) {
    w.FTopmost = true;
    FZOrder.insert(FZOrder.begin(), window);
  } else if (insertAfter == HWND_NOTOPMOST) {
    w.FTopmost = false;
    FZOrder.insert(firstNormal(), window);
  } else if (insertAfter == HWND_BOTTOM) {
    w.FTopmost = false;
    FZOrder.push_back(window);
  } else if (insertAfter == HWND_TOP) {
    FZOrder.insert(w.FTopmost ? FZOrder.begin() : firstNormal(), window);
  } else {
    auto after = std::find(FZOrder.begin(), FZOrder.end(), static_cast<THandle>(insertAfter));
    if (after != FZOrder.end()) ++after;
    FZOrder.insert(after, window);
  }
}

bool THeadlessHost::SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx,
                                 int cy, unsigned flags) {
  THeadlessWindow* w = Window(window);
  if (!w) return false;
  TWindowPos pos{window, insertAfter, x, y, cx, cy, flags};
  SendMessage(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<std::intptr_t>(&pos));
  if (!(pos.Flags & SWP_NOZORDER)) Raise(window, pos.HwndInsertAfter);
  const bool moved = !(pos.Flags & SWP_NOMOVE) && (pos.X != w->FRect.Left || pos.Y != w->FRect.Top);
  if (moved) OffsetRect(w->FRect, pos.X - w->FRect.Left, pos.Y - w->FRect.Top);
  if (pos.Flags & SWP_SHOWWINDOW && !w->FShowing) {
    w->FShowing = true;
    SendMessage(window, WM_SHOWWINDOW, 1, 0);
  }
  if (pos.Flags & SWP_HIDEWINDOW) w->Hide();
  if (!(pos.Flags & SWP_NOACTIVATE) && w->FShowing) Activate(window, WA_ACTIVE);
  if (moved) {
    const TPoint origin = w->ClientOrigin();
    SendMessage(window, WM_MOVE, 0, MakeLParam(origin.X, origin.Y));
  }
  return true;
}

void THeadlessHost::Activate(THandle window, std::uintptr_t how) {
  if (FActive == window) return;
  const THandle previous = FActive;
  FActive = window;
  FForeground = window;
  if (previous) SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessage(window, WM_ACTIVATE, how, 0);
}

void THeadlessHost::Deactivate(THandle window) {
  if (FActive != window) return;
  FActive = 0;
  SendMessage(window, WM_ACTIVATE, WA_INACTIVE, 0);
}

bool THeadlessHost::SetForegroundWindow(THandle window) {
  if (!Window(window)) return false;
  FForeground = window;
  return true;
}

// Input

THandle THeadlessHost::WindowAt(TPoint screen) const {
  for (THandle h : FZOrder) {
    const THeadlessWindow& w = *FWindows.at(h);
    if (w.FShowing && w.FRect.Contains(screen)) return h;
  }
  return 0;
}

void THeadlessHost::MouseMessage(TPoint screen, unsigned msg) {
  FPointer = screen;
  const THandle h = WindowAt(screen);
  if (!h) {
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) Deactivate(FActive);
    ProcessMessages();
    return;
  }
  if ((msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) && FActive != h) {
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Activate(h, WA_CLICKACTIVE);
  }
  const THeadlessWindow& w = *FWindows.at(h);
  const TRect client = w.ClientRectOnScreen();
  if (client.Contains(screen)) {
    const unsigned keys = msg == WM_LBUTTONDOWN ? MK_LBUTTON : msg == WM_RBUTTONDOWN ? MK_RBUTTON : 0;
    PostMessage(h, msg, keys, MakeLParam(screen.X - client.Left, screen.Y - client.Top));
  }
  ProcessMessages();
}

void THeadlessHost::MovePointer(TPoint screen) {
  FPointer = screen;
  if (FMoveWindow)
    SetWindowPos(FMoveWindow, 0, screen.X - FMoveGrab.X, screen.Y - FMoveGrab.Y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ProcessMessages();
}

void THeadlessHost::LeftDown(TPoint screen) { MouseMessage(screen, WM_LBUTTONDOWN); }

void THeadlessHost::LeftUp() {
  if (FMoveWindow) {
    EndMoveLoop();
    ProcessMessages();
    return;
  }
  MouseMessage(FPointer, WM_LBUTTONUP);
}

void THeadlessHost::RightDown(TPoint screen) { MouseMessage(screen, WM_RBUTTONDOWN); }

void THeadlessHost::RightUp() { MouseMessage(FPointer, WM_RBUTTONUP); }

void THeadlessHost::RightClick(TPoint screen) {
  RightDown(screen);
  RightUp();
}

void THeadlessHost::StartMoveLoop(THandle window) {
  const THeadlessWindow& w = *FWindows.at(window);
  FMoveWindow = window;
  FMoveGrab = TPoint{FPointer.X - w.FRect.Left, FPointer.Y - w.FRect.Top};
}

// The tray

bool THeadlessHost::NotifyIcon(unsigned message, const TNotifyIconData& data) {
  const bool same = FTrayIcon && FTrayIcon->Wnd == data.Wnd && FTrayIcon->ID == data.ID;
  if (message == NIM_ADD) {
    if (!FTrayAvailable || same) return false;
    FTrayIcon = data;
    ++FTrayAdds;
    return true;
  }
  if (message == NIM_DELETE && same) {
    FTrayIcon.reset();
    return true;
  }
  return false;
}

bool THeadlessHost::TrayMessage(unsigned mouseMessage) {
  if (!FTrayIcon) return false;
  FPointer = TrayPoint;
  PostMessage(FTrayIcon->Wnd, FTrayIcon->CallbackMessage, FTrayIcon->ID, mouseMessage);
  ProcessMessages();
  return true;
}

void THeadlessHost::TrayLeftClick() {
  TrayMessage(WM_LBUTTONDOWN);
  TrayMessage(WM_LBUTTONUP);
}

void THeadlessHost::TrayRightClick() {
  TrayMessage(WM_RBUTTONDOWN);
  TrayMessage(WM_RBUTTONUP);
}

void THeadlessHost::TrayDoubleClick() {
  TrayMessage(WM_LBUTTONDOWN);
  TrayMessage(WM_LBUTTONUP);
  TrayMessage(WM_LBUTTONDBLCLK);
  TrayMessage(WM_LBUTTONUP);
}

void THeadlessHost::Broadcast(unsigned msg, std::uintptr_t wParam) {
  std::vector<THandle> windows;
  for (const auto& [handle, window] : FWindows) windows.push_back(handle);
  for (THandle h : windows) SendMessage(h, msg, wParam, 0);
}

void THeadlessHost::RestartTray() {
  FTrayIcon.reset();
  FTrayAvailable = true;
  Broadcast(WM_TASKBARCREATED, 0);
}

void THeadlessHost::EndSession() { Broadcast(WM_ENDSESSION, 1); }

TMenuItem* THeadlessHost::TrackPopupMenu(TPopupMenu& menu, int x, int y) {
  ++FMenusOpened;
  FLastMenuPoint = TPoint{x, y};
  TOpenMenu open(menu, FLastMenuPoint);
  if (FMenuHandler) FMenuHandler(open);
  ProcessMessages();
  return open.Chosen();
}

int THeadlessHost::MessageBox(THandle owner, const std::string& text, const std::string& caption,
                              unsigned flags) {
  FBoxes.push_back(TBoxRecord{owner, text, caption, flags});
  if (FBoxHandler) FBoxHandler(FBoxes.back());
  ProcessMessages();
  return IDOK;
}

// Messages

void THeadlessHost::PostMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  FPosted.push_back(TPosted{window, TMessage{msg, wParam, lParam, 0}});
}

std::intptr_t THeadlessHost::SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
  THeadlessWindow* w = Window(window);
  if (!w || !w->FClient) return 0;
  TMessage message{msg, wParam, lParam, 0};
  w->FClient->HostMessage(message);
  return message.Result;
}

bool THeadlessHost::DeliverOne() {
  if (FPostedHead < FPosted.size()) {
    const TPosted posted = FPosted[FPostedHead++];
    if (FPostedHead == FPosted.size()) {
      FPosted.clear();
      FPostedHead = 0;
    }
    SendMessage(posted.Window, posted.Message.Msg, posted.Message.WParam, posted.Message.LParam);
    return true;
  }
  for (const auto& [handle, window] : FWindows) {
    if (window->FPaintPending && window->FShowing) {
      window->FPaintPending = false;
      SendMessage(handle, WM_PAINT, 0, 0);
      return true;
    }
  }
  return false;
}

void THeadlessHost::ProcessMessages() {
  // A window that asks for a new paint from every paint would never let the
  // desktop settle; that is a fault of the program, not a state to wait out.
  for (int delivered = 0; DeliverOne(); ++delivered)
    if (delivered > 100000) throw std::logic_error("the message queue never settles");
}

void THeadlessHost::RunMessageLoop() {
  FQuit = false;
  ProcessMessages();
  if (FQuit || !FSession) return;
  const std::function<void()> session = std::move(FSession);
  FSession = nullptr;
  session();
  ProcessMessages();
}

// Processes, mutexes, resources

int THeadlessHost::BeginProcess() {
  FProcess = FNextProcess++;
  return FProcess;
}

void THeadlessHost::EndProcess(int process) {
  const auto [first, last] = FProcessMutexes.equal_range(process);
  for (auto it = first; it != last; ++it)
    if (--FMutexes[it->second].Handles == 0) FMutexes.erase(it->second);
  FProcessMutexes.erase(process);
  if (FProcess == process) FProcess = 0;
}

THandle THeadlessHost::CreateMutex(const std::string& name, std::uint32_t& lastError) {
  if (FMutexFails) {
    lastError = ERROR_INVALID_HANDLE;
    return 0;
  }
  TMutex& mutex = FMutexes[name];
  lastError = mutex.Handles > 0 ? ERROR_ALREADY_EXISTS : 0;
  ++mutex.Handles;
  FProcessMutexes.emplace(FProcess, name);
  return 0x9000 + FProcessMutexes.size();
}

THandle THeadlessHost::ApplicationIcon() {
  return FindResource("MAINICON").empty() ? 0 : ApplicationIconHandle;
}

std::span<const std::uint8_t> THeadlessHost::FindResource(std::string_view name) {
  return FindResourceIn(FResources, name);
}

// THeadlessWindow

THeadlessWindow::THeadlessWindow(THeadlessHost& host, THostWindowClient* client,
                                 const TCreateParams& params, THandle handle, TRect rect)
    : FHost(host),
      FClient(client),
      FHandle(handle),
      FOwner(params.WndParent),
      FFrame(params.Style & WS_DLGFRAME ? THeadlessHost::DialogFrame : 0),
      FRect(rect),
      FText(params.Caption) {
  FHost.Register(this);
}

THeadlessWindow::~THeadlessWindow() { FHost.Unregister(this); }

TPoint THeadlessWindow::ClientOrigin() const {
  return TPoint{FRect.Left + FFrame, FRect.Top + FFrame};
}

TRect THeadlessWindow::ClientRectOnScreen() const {
  return Rect(FRect.Left + FFrame, FRect.Top + FFrame, FRect.Right - FFrame,
              FRect.Bottom - FFrame);
}

void THeadlessWindow::MoveTo(int left, int top) {
  FHost.SetWindowPos(FHandle, 0, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void THeadlessWindow::SetClientSize(int width, int height) {
  FRect.Right = FRect.Left + width + 2 * FFrame;
  FRect.Bottom = FRect.Top + height + 2 * FFrame;
}

void THeadlessWindow::Show(bool activate) {
  FHost.SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
}

void THeadlessWindow::Hide() {
  if (!FShowing) return;
  FShowing = false;
  FHost.Deactivate(FHandle);
}

void THeadlessWindow::Present(const TBitmap& frame, const TRect&) {
  FPresented.Assign(&frame);
  ++FPresents;
}

void THeadlessWindow::DefaultHandler(TMessage& message) {
  if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_MOVE)
    FHost.StartMoveLoop(FHandle);
}
