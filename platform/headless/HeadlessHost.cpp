/*
 * Joins the parts of the simulated desktop and passes calls and messages between them. Windows are
 * named by handle: each call looks the handle up in the window stack, and one no longer there
 * gives false or 0 instead of an error. Broadcasts go straight to each window's client, while
 * posted messages and paints come in from the queue through the sink methods.
 */
#include "platform/headless/HeadlessHost.h"

#include "platform/rules/Broadcast.h"

namespace {
// Icons made at run time count up from 0x1C1, one above this, so none of them gets the
// application's handle.
constexpr THandle ApplicationIconHandle = 0x1C0;
}

THeadlessHost::THeadlessHost() { SetHost(this); }

THeadlessHost::~THeadlessHost() {
  // Each window calls WindowGone as it is destroyed, which needs the stack, the queue and the
  // pointer, so these go while the host is still whole and installed.
  FForeign.clear();
  SetHost(nullptr);
}

THandle THeadlessHost::AddForeignWindow(const TRect& rect, bool topmost) {
  auto window = std::make_unique<THeadlessWindow>(*this, nullptr, TCreateParams{},
                                                  FWindows.NewHandle(), rect);
  THeadlessWindow& w = *window;
  FForeign.push_back(std::move(window));
  // The window was made hidden; this shows it and gives it its place in the z-order. The four
  // zeros are ignored because of the no-move and no-size flags.
  CarryOutWindowPos(w, w.Handle(), topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  return w.Handle();
}

void THeadlessHost::RestartTray() {
  FTray.Restart();
  Broadcast(WM_TASKBARCREATED, 0);
}

void THeadlessHost::EndSession() { Broadcast(WM_ENDSESSION, 1); }

// As a system tells its windows: each window on a monitor of another
// density now is told so first, then every window learns of the monitors.
void THeadlessHost::MonitorsChanged(const TMonitorChange& change) {
  // Foreign windows are left out, as a new scale would size them from default parameters instead
  // of the rect they were given.
  for (THeadlessWindow* w : FWindows.All())
    if (!w->Foreign()) w->UpdateScale();
  if (change.Layout) Broadcast(WM_DISPLAYCHANGE, 0);
  if (change.WorkArea) Broadcast(WM_SETTINGCHANGE, SPI_SETWORKAREA);
  FQueue.ProcessMessages();
}

void THeadlessHost::Broadcast(unsigned msg, std::uintptr_t wParam) {
  // Who is told is settled before the first message goes out, so a window made or shown by a
  // handler meanwhile is not reached.
  std::vector<THandle> handles;
  for (const THeadlessWindow* w : FWindows.All())
    if (ReachedByBroadcast(msg, w->Owner() != 0, w->Showing())) handles.push_back(w->Handle());
  // A window may go while another one handles the message.
  for (THandle h : handles) SendMessage(h, msg, wParam, 0);
}

std::unique_ptr<THostWindow> THeadlessHost::CreateWindow(THostWindowClient& client,
                                                         const TCreateParams& params) {
  // Only the corner is settled here; the window starts with no size and its constructor works that
  // out from the client size and the scale.
  const TPoint at =
      params.DefaultPosition ? FWindows.DefaultPosition() : TPoint{params.X, params.Y};
  return std::make_unique<THeadlessWindow>(*this, &client, params, FWindows.NewHandle(),
                                           Bounds(at.X, at.Y, 0, 0));
}

bool THeadlessHost::SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx,
                                 int cy, unsigned flags) {
  THeadlessWindow* w = FWindows.Window(window);
  if (!w) return false;
  CarryOutWindowPos(*w, window, insertAfter, x, y, cx, cy, flags);
  return true;
}

std::intptr_t THeadlessHost::SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
  THeadlessWindow* w = FWindows.Window(window);
  return w ? w->Send(msg, wParam, lParam) : 0;
}

bool THeadlessHost::SetForegroundWindow(THandle window) {
  THeadlessWindow* w = FWindows.Window(window);
  if (!w) return false;
  FWindows.SetForeground(*w);
  return true;
}

THandle THeadlessHost::CreateIcon(const TBitmap& picture) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(&picture);
  const THandle icon = FNextIcon++;
  FIcons[icon] = std::move(copy);
  return icon;
}

const TBitmap* THeadlessHost::IconPicture(THandle icon) const {
  const auto it = FIcons.find(icon);
  return it == FIcons.end() ? nullptr : it->second.get();
}

TRgbaImage THeadlessHost::DecodePng(std::span<const std::uint8_t> bytes, int maxSide) {
  if (!FPngDecoder) throw EInvalidGraphic("no PNG decoder on this desktop");
  return FPngDecoder(bytes, maxSide);
}

THandle THeadlessHost::ApplicationIcon() {
  return FindResource("MAINICON").empty() ? 0 : ApplicationIconHandle;
}

void THeadlessHost::WindowGone(THeadlessWindow& window) {
  // Runs inside the window's destructor, while its handle can still be read; afterwards no part
  // may refer to the window.
  FWindows.Remove(window);
  FQueue.Forget(window.Handle());
  FPointer.WindowGone(window);
}

void THeadlessHost::Deliver(THandle window, const TMessage& message) {
  SendMessage(window, message.Msg, message.WParam, message.LParam);
}

bool THeadlessHost::DeliverPaint() {
  // At most one paint is delivered per call; false means that none was due.
  THeadlessWindow* w = FWindows.TakePaintDue();
  if (!w) return false;
  w->Send(WM_PAINT, 0, 0);
  return true;
}
