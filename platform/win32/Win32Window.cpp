#include "platform/win32/Win32Window.h"

#include <utility>

#include "platform/win32/Desktop.h"
#include "platform/win32/Dib.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/WideText.h"

namespace {

// Gives a variable a value for the length of a scope, however it is left.
template <typename T>
class TScopedValue {
 public:
  TScopedValue(T& variable, T value)
      : FVariable(variable), FOuter(std::exchange(variable, value)) {}
  ~TScopedValue() { FVariable = FOuter; }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

 private:
  T& FVariable;
  T FOuter;
};

// The mouse messages whose position is in client coordinates; the wheel's
// is on the screen.
bool ClientMouseMessage(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_XBUTTONDBLCLK && msg != WM_MOUSEWHEEL) ||
         msg == WM_MOUSEHOVER;
}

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
      FExStyle(params.ExStyle),
      FClientWidth(params.ClientWidth),
      FClientHeight(params.ClientHeight) {
  const SIZE outer = OuterSizeAt(FDpi);
  const int x = params.DefaultPosition ? CW_USEDEFAULT : params.X;
  const int y = params.DefaultPosition ? CW_USEDEFAULT : params.Y;
  const HWND owner = reinterpret_cast<HWND>(params.WndParent);
  CreateWindowExW(FExStyle, FClass.Name, Widen(params.Caption).c_str(), FStyle, x, y, outer.cx,
                  outer.cy, owner, nullptr, FClass.Instance, this);
  if (!FHandle) throw Exception("the window cannot be made");
  // Sized for the density where it stands before the program hears of it.
  FDpi = WindowDpi(FHandle);
  FScale = ScaleAt(FDpi);
  SetClientSize(FClientWidth, FClientHeight);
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
  ::ClientToScreen(FHandle, &p);
  return TPoint{p.x, p.y};
}

TPoint TWin32Window::ClientToScreen(TPoint client) const {
  const TPoint origin = ClientOrigin();
  return TPoint{origin.X + client.X * FScale, origin.Y + client.Y * FScale};
}

int TWin32Window::ScaleAt(UINT dpi) const {
  return WholeScale(static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI, FFixedScale);
}

// A window without a client area (the application's own) has no frame on
// the screen either: it is only an owner and a taskbar entry.
SIZE TWin32Window::OuterSizeAt(UINT dpi) const {
  if (FClientWidth <= 0 && FClientHeight <= 0) return SIZE{0, 0};
  const int scale = ScaleAt(dpi);
  return OuterSize(SIZE{FClientWidth * scale, FClientHeight * scale}, FStyle, FExStyle, dpi);
}

void TWin32Window::SetFixedScale(int scale) {
  FFixedScale = scale;
  if (ScaleAt(FDpi) == FScale) return;
  const TRect r = WindowRect();
  ChangeDensity(FDpi, POINT{r.Left, r.Top});
}

// The window takes the size of its scale at the density, its top-left
// corner where given, and shows what it showed at that scale until the
// program draws it anew; then the program hears of its size and density.
void TWin32Window::ChangeDensity(UINT dpi, POINT corner) {
  const int scale = ScaleAt(dpi);
  RescaleBlocks(FPresented, FScale, scale);
  FDpi = dpi;
  FScale = scale;
  const SIZE outer = OuterSizeAt(dpi);
  FSizeReported = false;
  ::SetWindowPos(FHandle, nullptr, corner.x, corner.y, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(FHandle, nullptr, FALSE);
  // The system reports a new size only when the client area changed.
  if (!FSizeReported) {
    RECT client{};
    GetClientRect(FHandle, &client);
    Deliver(WM_SIZE, SIZE_RESTORED, MakeLParam(client.right, client.bottom));
  }
  RECT now{};
  GetWindowRect(FHandle, &now);
  Deliver(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&now));
}

void TWin32Window::MoveTo(int left, int top) {
  ::SetWindowPos(FHandle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Window::SetClientSize(int width, int height) {
  FClientWidth = width;
  FClientHeight = height;
  const SIZE outer = OuterSizeAt(FDpi);
  ::SetWindowPos(FHandle, nullptr, 0, 0, outer.cx, outer.cy,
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
  // A picture of another size is kept whole, not only the area.
  const bool resized = FPresented.Width() != frame.Width() * FScale ||
                       FPresented.Height() != frame.Height() * FScale;
  const TRect kept = resized ? frame.BoundsRect() : area;
  const TPoint origin = ClientOrigin();
  EnlargeOverDesktop(frame, kept, FScale, FPresented, [origin](const TRect& d, TBitmap& picture) {
    picture.SetSize(d.Width(), d.Height());
    PaintDesktopPicture(TPoint{origin.X + d.Left, origin.Y + d.Top}, picture);
  });
  if (FPainting) return;  // the paint under way puts it on the screen
  const TWindowDC dc(FHandle);
  const TRect device = ScaledRect(kept, FScale);
  Blit(dc.Get(), RECT{device.Left, device.Top, device.Right, device.Bottom});
}

// Pixel for pixel. The area's rows go as a picture of their own, so that
// no reading of where a top-down picture's rows are counted from matters.
void TWin32Window::Blit(HDC target, const RECT& area) const {
  const TRect r =
      IntersectRect(Rect(area.left, area.top, area.right, area.bottom), FPresented.BoundsRect());
  if (r.IsEmpty() || !target) return;
  const BITMAPINFO rows = TopDownInfo(FPresented.Width(), r.Height());
  SetDIBitsToDevice(target, r.Left, r.Top, r.Width(), r.Height(), r.Left, 0, 0, r.Height(),
                    FPresented.ScanLine(r.Top), &rows, DIB_RGB_COLORS);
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
  LRESULT result;
  {
    const TScopedValue<TPositionChange*> changing(FPositionChange, &change);
    result = Deliver(WM_WINDOWPOSCHANGING, wParam, reinterpret_cast<LPARAM>(&record));
  }
  ToSystem(record, position);
  return result;
}

// The program sees where the mouse is in its own pixels.
LRESULT TWin32Window::DeliverMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
  const TPoint p = ProgramPixel(TPoint{LParamX(lParam), LParamY(lParam)}, FScale);
  TMouseMessage mouse{msg, MakeLParam(p.X, p.Y), lParam};
  const TScopedValue<TMouseMessage*> delivering(FMouseMessage, &mouse);
  return Deliver(msg, wParam, mouse.Program);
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
  if (FMouseMessage && msg == FMouseMessage->Msg && lParam == FMouseMessage->Program)
    lParam = FMouseMessage->System;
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
    case WM_SIZE:
      FSizeReported = true;
      break;
    case WM_GETDPISCALEDSIZE:
      *reinterpret_cast<SIZE*>(lParam) = OuterSizeAt(static_cast<UINT>(wParam));
      return TRUE;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      const TRect now = WindowRect();
      ChangeDensity(LOWORD(wParam),
                    suggested ? POINT{suggested->left, suggested->top} : POINT{now.Left, now.Top});
      return 0;
    }
    default:
      break;
  }
  if (ClientMouseMessage(msg)) return DeliverMouse(msg, wParam, lParam);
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
