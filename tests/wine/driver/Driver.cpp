// driver: drives a running clock from outside, as the shell and the user
// do, and reports what is on the screen. One command per run:
//   wait-clock SECONDS      wait until the clock window exists
//   clock                   the clock window's geometry and state, its
//                           density, and whether its thread is in the
//                           system's move loop
//   gone SECONDS            wait until no clock process is left: its
//                           single-instance mutex is gone
//   pointer                 where the pointer is, and whether the system has
//                           the left button down
//   tray left|right|double  the tray icon's callback, as the shell sends it
//   tray-icons              the icons in Wine's tray window and where they are
//   menus                   how many menus are open
//   menu DEPTH COUNT INDEX  where item INDEX of the open menu of COUNT items is;
//                           DEPTH 2 for the submenu opened from it
//   menu-corner             where the top-left corner of the open menu is
//   menu-frame DEPTH        the newest of DEPTH open menus: left, top, width
//                           and height
//   box                     the open message box: caption, text, icon, buttons,
//                           its width and the width its title bar needs
//   box-ok                  presses the open message box's OK, waits for it to go
//   capture FILE.bmp        the clock's client area as on the screen
//   match FILE.bmp REF...   which reference picture equals the capture
//   settings                the clock's registry values with type and size
//   monitors                each monitor's bounds and work area, as Windows
//                           reports them now
//   display-change          tells every window that the screens changed
//   taskbar-created         tells every window that the taskbar came up anew
//   pattern FILE.bmp W H    writes a picture of many colours, for a wallpaper
//   checker FILE.bmp W H    writes a checker of single pixels in two colours
//   startup EXE CLASS       milliseconds from starting the program to the
//                           first frame of its window of that class (the
//                           middle of its client area no longer black)
//   record-open FILE ARG... writes the arguments to FILE, one a line: the
//                           program the shell runs to open a folder, in the
//                           file manager's place
// Prints one fact per line (UTF-8); exits 1 when what it waits for or
// looks for is not there.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/formats/BmpFile.h"
#include "platform/win32/Dib.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"
#include "tools/imagefiles/BmpWriter.h"

namespace {

constexpr UINT TrayNotify = WM_USER + 1;
constexpr UINT TrayIconId = 100;

void Say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

std::string ClassOf(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return Narrow(name);
}

std::string TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return Narrow(text);
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// The clock windows: the program's window class with the dialog frame.
std::vector<HWND> Clocks() {
  std::vector<HWND> clocks;
  for (HWND window : TopLevelWindows())
    if (ClassOf(window) == "MorvaneWindow" &&
        (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_DLGFRAME)
      clocks.push_back(window);
  return clocks;
}

HWND Clock() {
  const std::vector<HWND> clocks = Clocks();
  return clocks.empty() ? nullptr : clocks.front();
}

// The first visible top-level window of the class, within the time given.
HWND WaitForWindow(const std::string& windowClass, int milliseconds) {
  for (int waited = 0; waited <= milliseconds; waited += 50) {
    for (HWND window : TopLevelWindows())
      if (IsWindowVisible(window) && ClassOf(window) == windowClass) return window;
    Sleep(50);
  }
  return nullptr;
}

std::string Number(long long n) { return std::to_string(n); }

int WaitClock(int seconds) {
  for (int waited = 0; waited < seconds * 1000; waited += 100) {
    if (Clock()) return 0;
    Sleep(100);
  }
  Say("no clock window");
  return 1;
}

// How the system treats the window's coordinates and pixels.
std::string AwarenessOf(HWND window) {
  const DPI_AWARENESS_CONTEXT context = GetWindowDpiAwarenessContext(window);
  const struct {
    DPI_AWARENESS_CONTEXT Context;
    const char* Name;
  } known[] = {
      {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, "per-monitor-v2"},
      {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, "per-monitor"},
      {DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, "system"},
      {DPI_AWARENESS_CONTEXT_UNAWARE, "unaware"},
  };
  for (const auto& k : known)
    if (AreDpiAwarenessContextsEqual(context, k.Context)) return k.Name;
  return "other";
}

int WaitGone(int seconds) {
  for (int waited = 0; waited < seconds * 1000; waited += 100) {
    const TKernelHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, L"PMorvane"));
    if (!mutex) return 0;
    Sleep(100);
  }
  Say("a clock is left");
  return 1;
}

int ReportClock() {
  const HWND clock = Clock();
  if (!clock) {
    Say("no clock window");
    return 1;
  }
  RECT outer{};
  GetWindowRect(clock, &outer);
  RECT client{};
  GetClientRect(clock, &client);
  POINT origin{0, 0};
  ClientToScreen(clock, &origin);
  const HWND owner = GetWindow(clock, GW_OWNER);
  const LONG exStyle = GetWindowLongW(clock, GWL_EXSTYLE);
  Say("outer " + Number(outer.left) + " " + Number(outer.top) + " " + Number(outer.right) + " " +
      Number(outer.bottom));
  Say("client " + Number(origin.x) + " " + Number(origin.y) + " " + Number(client.right) + " " +
      Number(client.bottom));
  Say("visible " + Number(IsWindowVisible(clock) ? 1 : 0));
  Say("enabled " + Number(IsWindowEnabled(clock) ? 1 : 0));
  Say("foreground " + Number(GetForegroundWindow() == clock ? 1 : 0));
  Say("topmost " + Number(exStyle & WS_EX_TOPMOST ? 1 : 0));
  Say("appwindow " + Number(exStyle & WS_EX_APPWINDOW ? 1 : 0));
  Say("owned " + Number(owner ? 1 : 0));
  Say("owner-visible " + Number(owner && IsWindowVisible(owner) ? 1 : 0));
  Say("owner-text " + (owner ? TextOf(owner) : std::string()));
  Say("text " + TextOf(clock));
  Say("clocks " + Number(static_cast<long long>(Clocks().size())));
  Say("dpi " + Number(GetDpiForWindow(clock)));
  Say("awareness " + AwarenessOf(clock));
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  const bool threadKnown = GetGUIThreadInfo(GetWindowThreadProcessId(clock, nullptr), &thread);
  Say("moving " + Number(threadKnown && (thread.flags & GUI_INMOVESIZE) ? 1 : 0));
  return 0;
}

int ReportPointer() {
  POINT at{};
  GetCursorPos(&at);
  Say("at " + Number(at.x) + " " + Number(at.y));
  Say("left-button " + Number(GetAsyncKeyState(VK_LBUTTON) & 0x8000 ? 1 : 0));
  return 0;
}

int Tray(const std::string& how) {
  const HWND clock = Clock();
  if (!clock) {
    Say("no clock window");
    return 1;
  }
  std::vector<UINT> messages;
  if (how == "left") messages = {WM_LBUTTONDOWN, WM_LBUTTONUP};
  if (how == "right") messages = {WM_RBUTTONDOWN, WM_RBUTTONUP};
  if (how == "double") messages = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
  for (UINT message : messages) PostMessageW(clock, TrayNotify, TrayIconId, message);
  return messages.empty() ? 1 : 0;
}

int TrayIcons() {
  int icons = 0;
  for (HWND tray : TopLevelWindows()) {
    if (ClassOf(tray) != "__winex11_standalone_tray" || !IsWindowVisible(tray)) continue;
    for (HWND icon = GetWindow(tray, GW_CHILD); icon; icon = GetWindow(icon, GW_HWNDNEXT)) {
      if (!IsWindowVisible(icon)) continue;
      RECT r{};
      GetWindowRect(icon, &r);
      Say("icon-at " + Number((r.left + r.right) / 2) + " " + Number((r.top + r.bottom) / 2));
      ++icons;
    }
  }
  Say("icons " + Number(icons));
  return 0;
}

// The open menus, the newest first.
std::vector<HWND> Menus() {
  std::vector<HWND> menus;
  for (HWND window : TopLevelWindows())
    if (IsWindowVisible(window) && ClassOf(window) == "#32768") menus.push_back(window);
  return menus;
}

int ReportMenus() {
  Say("menus " + Number(static_cast<long long>(Menus().size())));
  return 0;
}

// The newest menu once depth menus are open, or none after ten seconds.
HWND NewestMenu(int depth) {
  std::vector<HWND> menus;
  for (int waited = 0; waited <= 10000 && static_cast<int>(menus.size()) < depth; waited += 50) {
    Sleep(50);
    menus = Menus();
  }
  return static_cast<int>(menus.size()) < depth ? nullptr : menus.front();
}

int MenuFrame(int depth) {
  const HWND menu = NewestMenu(depth);
  if (!menu) {
    Say("no menu");
    return 1;
  }
  RECT frame{};
  GetWindowRect(menu, &frame);
  Say("frame " + Number(frame.left) + " " + Number(frame.top) + " " +
      Number(frame.right - frame.left) + " " + Number(frame.bottom - frame.top));
  return 0;
}

// Menus of another process cannot be read, so an item is found by its place:
// the menu's items are rows of one height between its borders.
int MenuItem(int depth, int count, int index) {
  const HWND menu = NewestMenu(depth);
  if (!menu || count <= 0) {
    Say("no menu");
    return 1;
  }
  RECT frame{};
  GetWindowRect(menu, &frame);  // the newest menu is the topmost
  const int border = GetSystemMetrics(SM_CYEDGE) + 1;
  const int row = (frame.bottom - frame.top - 2 * border) / count;
  Say("at " + Number((frame.left + frame.right) / 2) + " " +
      Number(frame.top + border + row * index + row / 2));
  return 0;
}

int MenuCorner() {
  for (int waited = 0; waited <= 10000; waited += 50) {
    for (HWND window : TopLevelWindows())
      if (IsWindowVisible(window) && ClassOf(window) == "#32768") {
        RECT frame{};
        GetWindowRect(window, &frame);
        Say("corner " + Number(frame.left) + " " + Number(frame.top));
        return 0;
      }
    Sleep(50);
  }
  Say("no menu");
  return 1;
}

using TFontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, TGdiObjectDeleter>;

// The width of a window's title bar as the system draws it for its caption:
// the text in the caption font, the close button and the frame on each side.
int TitleBarWidth(HWND window) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  const TFontHandle font(CreateFontIndirectW(&metrics.lfCaptionFont));
  const TWindowDC dc(window);
  const TSelection selection(dc.Get(), font.get());
  const std::wstring caption = Widen(TextOf(window));
  SIZE text{};
  GetTextExtentPoint32W(dc.Get(), caption.c_str(), static_cast<int>(caption.size()), &text);
  return text.cx + GetSystemMetrics(SM_CXSIZE) + 2 * GetSystemMetrics(SM_CXFIXEDFRAME);
}

// The message box's static text and icon are the dialog's own children.
int Box() {
  const HWND box = WaitForWindow("#32770", 10000);
  if (!box) {
    Say("no box");
    return 1;
  }
  Say("caption " + TextOf(box));
  int buttons = 0;
  int icons = 0;
  std::string text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string childClass = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (childClass == "Button" && IsWindowVisible(child)) ++buttons;
    if (childClass == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
      if (IsWindowVisible(child) && SendMessageW(child, STM_GETICON, 0, 0)) ++icons;
    } else if (childClass == "Static" && IsWindowVisible(child) && text.empty()) {
      text = TextOf(child);
    }
  }
  Say("text " + text);
  Say("icons " + Number(icons));
  Say("buttons " + Number(buttons));
  Say("ok " + TextOf(GetDlgItem(box, IDOK)));
  RECT frame{};
  GetWindowRect(box, &frame);
  Say("width " + Number(frame.right - frame.left));
  Say("title-bar " + Number(TitleBarWidth(box)));
  // The windows come from the top down.
  const std::vector<HWND> windows = TopLevelWindows();
  const auto place = [&](HWND window) { return std::find(windows.begin(), windows.end(), window); };
  if (const HWND clock = Clock()) Say("above-clock " + Number(place(box) < place(clock)));
  return 0;
}

int BoxOk() {
  const HWND box = WaitForWindow("#32770", 10000);
  if (!box) {
    Say("no box");
    return 1;
  }
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  for (int waited = 0; waited <= 10000; waited += 50) {
    if (!IsWindow(box)) return 0;
    Sleep(50);
  }
  Say("the box stays");
  return 1;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Capture(const std::string& path) {
  const HWND clock = Clock();
  if (!clock) {
    Say("no clock window");
    return 1;
  }
  RECT client{};
  GetClientRect(clock, &client);
  POINT origin{0, 0};
  ClientToScreen(clock, &origin);
  TBitmap shot(client.right, client.bottom);
  const TDib surface = CreateDib(shot.Width(), shot.Height());
  if (!surface.Bitmap) return 1;
  {
    const TWindowDC screen(nullptr);
    const TMemoryDC dc(CreateCompatibleDC(screen.Get()));
    const TSelection selected(dc.get(), surface.Bitmap.get());
    BitBlt(dc.get(), 0, 0, shot.Width(), shot.Height(), screen.Get(), origin.x, origin.y, SRCCOPY);
    GdiFlush();
  }
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x)
      shot.ScanLine(y)[x] = surface.Bits[y * shot.Width() + x] & 0xFFFFFF;
  return WriteFile(path, EncodeBmp(shot, 24)) ? 0 : 1;
}

int Match(const std::string& capture, const std::vector<std::string>& references) {
  TBitmap shot;
  LoadBmp(shot, ReadFile(capture));
  long long fewest = -1;
  for (std::size_t i = 0; i < references.size(); ++i) {
    TBitmap reference;
    LoadBmp(reference, ReadFile(references[i]));
    if (reference.Width() != shot.Width() || reference.Height() != shot.Height()) continue;
    long long differ = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) differ += shot.Pixel(x, y) != reference.Pixel(x, y);
    if (differ == 0) {
      Say("matches " + Number(static_cast<long long>(i)));
      return 0;
    }
    if (fewest < 0 || differ < fewest) fewest = differ;
  }
  Say("no match; fewest differing pixels " + Number(fewest));
  return 1;
}

std::string TypeName(DWORD type) {
  switch (type) {
    case REG_SZ:
      return "REG_SZ";
    case REG_EXPAND_SZ:
      return "REG_EXPAND_SZ";
    case REG_DWORD:
      return "REG_DWORD";
    default:
      return "type-" + Number(type);
  }
}

int Settings() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Tessaline\\Morvane", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    Say("no section");
    return 1;
  }
  const TKeyHandle section(key);
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameLength = 256;
    DWORD type = 0;
    BYTE data[512];
    DWORD size = sizeof(data);
    if (RegEnumValueW(section.get(), i, name, &nameLength, nullptr, &type, data, &size) !=
        ERROR_SUCCESS)
      break;
    std::string text;
    if (type == REG_SZ)
      text = Narrow(std::wstring(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t)));
    Say(Narrow(name) + " " + TypeName(type) + " " + Number(size) + " " + text);
  }
  return 0;
}

int Monitors() {
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (!GetMonitorInfoW(monitor, &info)) return TRUE;
        const RECT& b = info.rcMonitor;
        const RECT& w = info.rcWork;
        Say("monitor " + Number(b.left) + " " + Number(b.top) + " " + Number(b.right) + " " +
            Number(b.bottom) + " work " + Number(w.left) + " " + Number(w.top) + " " +
            Number(w.right) + " " + Number(w.bottom));
        return TRUE;
      },
      0);
  return 0;
}

// What Windows tells every window when the screens change; Wine does not
// when they change under it from outside.
int DisplayChange() {
  const LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return PostMessageW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, size) ? 0 : 1;
}

int TaskbarCreated() {
  const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return PostMessageW(HWND_BROADCAST, message, 0, 0) ? 0 : 1;
}

int Pattern(const std::string& path, int width, int height) {
  TBitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.ScanLine(y)[x] = RGBPixel(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF);
  return WriteFile(path, EncodeBmp(picture, 24)) ? 0 : 1;
}

int Checker(const std::string& path, int width, int height) {
  TBitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.ScanLine(y)[x] = (x + y) % 2 ? RGBPixel(29, 79, 145) : RGBPixel(242, 193, 78);
  return WriteFile(path, EncodeBmp(picture, 24)) ? 0 : 1;
}

bool PaintedWindowOf(DWORD process, const std::string& windowClass) {
  for (HWND window : TopLevelWindows()) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != process || !IsWindowVisible(window) || ClassOf(window) != windowClass) continue;
    RECT client{};
    GetClientRect(window, &client);
    POINT middle{client.right / 2, client.bottom / 2};
    ClientToScreen(window, &middle);
    const TWindowDC screen(nullptr);
    const COLORREF colour = GetPixel(screen.Get(), middle.x, middle.y);
    if (colour != 0 && colour != CLR_INVALID) return true;
  }
  return false;
}

int Startup(const std::string& program, const std::string& windowClass) {
  std::wstring commandLine = L"\"" + Widen(program) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  LARGE_INTEGER frequency, begin, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&begin);
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    Say("cannot start");
    return 1;
  }
  const TKernelHandle process(started.hProcess);
  const TKernelHandle thread(started.hThread);
  bool painted = false;
  do {
    painted = PaintedWindowOf(started.dwProcessId, windowClass);
    QueryPerformanceCounter(&now);
    if (!painted) Sleep(2);
  } while (!painted && now.QuadPart - begin.QuadPart < 30 * frequency.QuadPart);
  TerminateProcess(process.get(), 0);
  WaitForSingleObject(process.get(), 10000);
  if (!painted) {
    Say("timeout");
    return 1;
  }
  Say(Number((now.QuadPart - begin.QuadPart) * 1000 / frequency.QuadPart));
  return 0;
}

int RecordOpen(const std::string& path, const std::vector<std::string>& arguments) {
  std::string lines;
  for (const std::string& argument : arguments) lines += argument + "\n";
  return WriteFile(path, std::vector<std::uint8_t>(lines.begin(), lines.end())) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Narrow(argv[i]));
  if (args.empty()) return 2;
  const std::string& command = args[0];
  if (command == "wait-clock" && args.size() == 2) return WaitClock(std::stoi(args[1]));
  if (command == "clock") return ReportClock();
  if (command == "gone" && args.size() == 2) return WaitGone(std::stoi(args[1]));
  if (command == "pointer") return ReportPointer();
  if (command == "tray" && args.size() == 2) return Tray(args[1]);
  if (command == "tray-icons") return TrayIcons();
  if (command == "menus") return ReportMenus();
  if (command == "menu" && args.size() == 4)
    return MenuItem(std::stoi(args[1]), std::stoi(args[2]), std::stoi(args[3]));
  if (command == "menu-corner") return MenuCorner();
  if (command == "menu-frame" && args.size() == 2) return MenuFrame(std::stoi(args[1]));
  if (command == "box") return Box();
  if (command == "box-ok") return BoxOk();
  if (command == "capture" && args.size() == 2) return Capture(args[1]);
  if (command == "match" && args.size() >= 3) return Match(args[1], {args.begin() + 2, args.end()});
  if (command == "settings") return Settings();
  if (command == "monitors") return Monitors();
  if (command == "display-change") return DisplayChange();
  if (command == "taskbar-created") return TaskbarCreated();
  if (command == "pattern" && args.size() == 4)
    return Pattern(args[1], std::stoi(args[2]), std::stoi(args[3]));
  if (command == "checker" && args.size() == 4)
    return Checker(args[1], std::stoi(args[2]), std::stoi(args[3]));
  if (command == "startup" && args.size() == 3) return Startup(args[1], args[2]);
  if (command == "record-open" && args.size() >= 2)
    return RecordOpen(args[1], {args.begin() + 2, args.end()});
  Say("unknown command");
  return 2;
}
