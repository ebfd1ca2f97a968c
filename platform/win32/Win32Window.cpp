#include "platform/win32/Win32Window.h"

#include <algorithm>
#include <utility>

#include "platform/win32/WideText.h"

namespace {

RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }

TWindowPos ToProgram(const WINDOWPOS& p) {
  return TWindowPos{reinterpret_cast<THandle>(p.hwnd),
                    reinterpret_cast<std::intptr_t>(p.hwndInsertAfter),
                    p.x,
                    p.y,
                    p.cx,
                    p.cy,
                    p.flags};
}

void ToSystem(const TWindowPos& p, WINDOWPOS& system) {
  system.hwndInsertAfter = reinterpret_cast<HWND>(p.HwndInsertAfter);
  system.x = p.X;
  system.y = p.Y;
  system.cx = p.Cx;
  system.cy = p.Cy;
  system.flags = p.Flags;
}

}  // namespace

TWin32Window::TWin32Window(TWin32WindowHost& host, const TWin32WindowClass& windowClass,
                           THostWindowClient& client, const TCreateParams& params)
    : FHost(host),
      FClass(windowClass),
      FClient(&client),
      FStyle(params.Style),
      FExStyle(params.ExStyle) {
  // A window without a client area (the application's own) has no frame on
  // the screen either: it is only an owner and a taskbar entry.
  RECT outer{0, 0, params.ClientWidth, params.ClientHeight};
  if (params.ClientWidth > 0 || params.ClientHeight > 0)
    AdjustWindowRectEx(&outer, FStyle, FALSE, FExStyle);
  const int x = params.DefaultPosition ? CW_USEDEFAULT : params.X;
  const int y = params.DefaultPosition ? CW_USEDEFAULT : params.Y;
  const HWND owner = reinterpret_cast<HWND>(params.WndParent);
  CreateWindowExW(FExStyle, FClass.Name, Widen(params.Caption).c_str(), FStyle, x, y,
                  outer.right - outer.left, outer.bottom - outer.top, owner, nullptr,
                  FClass.Instance, this);
  if (!FHandle) throw Exception("the window cannot be made");
  FCreated = true;
}

TWin32Window::~TWin32Window() {
  // The program's side is going away: nothing more reaches it.
  FClient = nullptr;
  if (FHandle) DestroyWindow(FHandle);
}

void TWin32Window::Detach() {
  FHost.WindowGone(FHandle);
  SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
  FHandle = nullptr;
  FClient = nullptr;
}

TRect TWin32Window::WindowRect() const {
  RECT r{};
  GetWindowRect(FHandle, &r);
  return Rect(r.left, r.top, r.right, r.bottom);
}

TPoint TWin32Window::ClientOrigin() const {
  POINT p{0, 0};
  ClientToScreen(FHandle, &p);
  return TPoint{p.x, p.y};
}

TPoint TWin32Window::ClientToScreen(TPoint client) const {
  const TPoint origin = ClientOrigin();
  return TPoint{origin.X + client.X, origin.Y + client.Y};
}

void TWin32Window::MoveTo(int left, int top) {
  ::SetWindowPos(FHandle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Window::SetClientSize(int width, int height) {
  RECT outer{0, 0, width, height};
  AdjustWindowRectEx(&outer, FStyle, FALSE, FExStyle);
  ::SetWindowPos(FHandle, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Window::SetText(const std::string& text) {
  SetWindowTextW(FHandle, Widen(text).c_str());
}

void TWin32Window::Show(bool activate) { ShowWindow(FHandle, activate ? SW_SHOW : SW_SHOWNA); }

void TWin32Window::Hide() { ShowWindow(FHandle, SW_HIDE); }

bool TWin32Window::Showing() const { return IsWindowVisible(FHandle) != FALSE; }

void TWin32Window::RequestPaint() {
  // The system sends WM_PAINT once the messages already waiting are handled.
  FPaintRequested = true;
  InvalidateRect(FHandle, nullptr, FALSE);
}

void TWin32Window::Present(const TBitmap& frame, const TRect& area) {
  KeepFrame(frame, area);
  if (FPainting) return;  // the paint under way puts it on the screen
  const TWindowDC dc(FHandle);
  Blit(dc.Get(), ToRECT(area));
}

void TWin32Window::KeepFrame(const TBitmap& frame, const TRect& area) {
  TRect copy = area;
  if (!FFrame.Bitmap || FFrameWidth != frame.Width() || FFrameHeight != frame.Height()) {
    FFrame = CreateDib(frame.Width(), frame.Height());
    if (!FFrame.Bitmap) return;
    FFrameWidth = frame.Width();
    FFrameHeight = frame.Height();
    copy = frame.BoundsRect();
  }
  copy = IntersectRect(copy, frame.BoundsRect());
  GdiFlush();
  for (int y = copy.Top; y < copy.Bottom; ++y)
    std::copy(frame.ScanLine(y) + copy.Left, frame.ScanLine(y) + copy.Right,
              FFrame.Bits + static_cast<std::size_t>(y) * FFrameWidth + copy.Left);
}

void TWin32Window::Blit(HDC target, const RECT& area) const {
  if (!FFrame.Bitmap || !target) return;
  const TMemoryDC source(CreateCompatibleDC(target));
  const TSelection selected(source.get(), FFrame.Bitmap.get());
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, source.get(),
         area.left, area.top, SRCCOPY);
}

void TWin32Window::Paint() {
  const TPaintScope paint(FHandle);
  if (FPaintRequested && FClient) {
    FPaintRequested = false;
    FPainting = true;
    Deliver(WM_PAINT, 0, 0);
    FPainting = false;
  }
  Blit(paint.DC(), paint.Area());
}

LRESULT TWin32Window::WindowPosChanging(WPARAM wParam, WINDOWPOS& position) {
  TWindowPos record = ToProgram(position);
  TPositionChange change{&position, &record};
  TPositionChange* outer = std::exchange(FPositionChange, &change);
  const LRESULT result = Deliver(WM_WINDOWPOSCHANGING, wParam, reinterpret_cast<LPARAM>(&record));
  FPositionChange = outer;
  ToSystem(record, position);
  return result;
}

void TWin32Window::DefaultHandler(TMessage& message) {
  if (!FHandle) return;
  WPARAM wParam = message.WParam;
  LPARAM lParam = message.LParam;
  UINT msg = message.Msg;
  if (msg == WM_WINDOWPOSCHANGING && FPositionChange &&
      lParam == reinterpret_cast<LPARAM>(FPositionChange->Program)) {
    ToSystem(*FPositionChange->Program, *FPositionChange->System);
    message.Result =
        DefWindowProcW(FHandle, msg, wParam, reinterpret_cast<LPARAM>(FPositionChange->System));
    *FPositionChange->Program = ToProgram(*FPositionChange->System);
    return;
  }
  if (msg == WM_TASKBARCREATED) msg = FClass.TaskbarCreated;
  message.Result = DefWindowProcW(FHandle, msg, wParam, lParam);
}

LRESULT TWin32Window::Deliver(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!FClient || !FCreated) return DefWindowProcW(FHandle, msg, wParam, lParam);
  TMessage message{msg, wParam, lParam, 0};
  FClient->HostMessage(message);
  return message.Result;
}

LRESULT TWin32Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the kept frame covers the whole client area
    case WM_PAINT:
      Paint();
      return 0;
    case WM_WINDOWPOSCHANGING:
      return WindowPosChanging(wParam, *reinterpret_cast<WINDOWPOS*>(lParam));
    default:
      break;
  }
  if (msg == FClass.TaskbarCreated) return Deliver(WM_TASKBARCREATED, 0, 0);
  return Deliver(msg, wParam, lParam);
}

LRESULT CALLBACK TWin32Window::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* window =
        static_cast<TWin32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->FHandle = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    window->FHost.WindowMade(*window);
  }
  auto* window = reinterpret_cast<TWin32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, msg, wParam, lParam);
  const LRESULT result = window->FClass.Held->Guarded(
      [&] { return window->HandleMessage(msg, wParam, lParam); }, LRESULT{0});
  if (msg == WM_NCDESTROY) window->Detach();
  return result;
}
