// The least a Win32 program does to put a window of the clock's size on the
// screen: the measure that the clock's start-up is held against.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, msg, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"TrivialWindow";
  RegisterClassW(&windowClass);
  RECT outer{0, 0, 75, 150};
  AdjustWindowRectEx(&outer, WS_POPUP | WS_DLGFRAME, FALSE, 0);
  const HWND window = CreateWindowExW(0, L"TrivialWindow", L"Trivial", WS_POPUP | WS_DLGFRAME, 500,
                                      350, outer.right - outer.left, outer.bottom - outer.top,
                                      nullptr, nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOW);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
