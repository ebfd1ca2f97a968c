/*
 * Carries out the program's requests to its host with Win32 calls and keeps alive what those calls
 * need between them. The constructor registers one window class and installs the object as the
 * process's host; the windows made from then on enter themselves in a map by handle, which
 * lookups, menus and boxes read. Messages go out through Dispatch, and timers come back through a
 * static callback that finds the object by a global pointer. An exception thrown inside a system
 * callback waits in one shared holder until the system call has returned. Windows hold references
 * into the host, so they must be destroyed first.
 */
#include "platform/win32/Win32Host.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/rules/Desktop.h"
#include "platform/win32/Dib.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/Handles.h"
#include "platform/win32/RegistryKeyStore.h"
#include "platform/win32/RunAtLogIn.h"
#include "platform/win32/WicPng.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Folders.h"
#include "platform/win32/Win32Window.h"
// After windows.h, whose types it uses.
#include <shlobj.h>

// What the library asks of the system, on the Win32 API.
class TWin32System final : public THost, public TWin32WindowHost {
 public:
  explicit TWin32System(HINSTANCE instance);
  ~TWin32System() override;
  TWin32System(const TWin32System&) = delete;
  TWin32System& operator=(const TWin32System&) = delete;

  // THost
  TDateTime LocalTime() override;
  TRegistryKeyStore& KeyStore() override { return FKeyStore; }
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
  bool OpensSubmenusInline() override { return false; }
  int MessageBox(THandle owner, const std::string& text, const std::string& caption,
                 unsigned flags) override;
  THandle CreateMutex(const std::string& name, std::uint32_t& lastError) override;
  THandle ApplicationIcon() override;
  std::span<const std::uint8_t> FindResource(std::string_view name) override;
  THandle CreateIcon(const TBitmap& picture) override;
  // Erasing the entry destroys the icon it owns. A handle that CreateIcon did not give, such as
  // ApplicationIcon's, is not in the map and is left alone.
  void DestroyIcon(THandle icon) override { FIcons.erase(icon); }
  std::vector<std::string> CharacterFolders() override { return Win32CharacterFolders(); }
  TFolders& Folders() override { return FFolders; }
  TRgbaImage DecodePng(std::span<const std::uint8_t> bytes, int maxSide) override {
    return DecodePngWithWic(bytes, maxSide);
  }
  std::string UserCharacterFolder() override { return Win32UserCharacterFolder(); }
  bool OpenFolder(const std::string& folder) override;
  bool StartsAtLogIn() override { return TRunAtLogIn(FKeyStore, ProgramPath()).Starts(); }
  bool SetStartAtLogIn(bool start) override {
    return TRunAtLogIn(FKeyStore, ProgramPath()).Set(start);
  }

  // TWin32WindowHost
  void WindowMade(TWin32Window& window) override;
  void WindowGone(HWND hwnd) override;

  UINT TaskbarCreatedMessage() const { return FWindowClass.TaskbarCreated; }

 private:
  // Static, because the system passes a thread timer's callback no pointer to an object; it goes
  // through gSystem instead.
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);
  TWin32Window* Window(HWND hwnd) const;
  HWND MenuOwner() const;
  bool Dispatch(MSG& message);

  HINSTANCE FInstance;
  TRegistryKeyStore FKeyStore;
  // Loaded unshared, so it is owned here. The window class refers to it, and as a member it
  // outlives the destructor's body, where the class is unregistered.
  TIconHandle FIcon;
  // Stays 0 when registration failed; the destructor then has nothing to unregister.
  ATOM FClass = 0;
  // Shared with the windows through FWindowClass.Held and used for timers too, so one Raise serves
  // both.
  THeldException FHeld;
  TWin32WindowClass FWindowClass;
  // Does not own the windows: CreateWindow hands them to the caller. An entry lives from
  // WM_NCCREATE to WM_NCDESTROY. The order is that of the handle values, not of creation or of the
  // stack on the screen.
  std::map<HWND, TWin32Window*> FWindows;
  std::map<UINT_PTR, std::function<void()>> FTimers;
  // Nothing is taken out before the host goes, so a mutex's name stays in existence as long as the
  // host does.
  std::vector<TKernelHandle> FMutexes;
  // The key is the value of the handle that the entry owns.
  std::map<THandle, TIconHandle> FIcons;
  TWin32Folders FFolders;
  // Once set it is not cleared: a later RunMessageLoop returns at once.
  bool FQuit = false;
};

namespace {

// Not an owner; set at the end of the constructor and cleared in the destructor.
TWin32System* gSystem = nullptr;

// The item's mark is a dot, as one of a group of choices.
void ShowAsRadioItem(HMENU menu, UINT command) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  // Setting MIIM_FTYPE replaces the whole type, so the present one is read first and the flag
  // added to it. The dot shows only while the item is also checked.
  info.fMask = MIIM_FTYPE;
  if (!GetMenuItemInfoW(menu, command, FALSE, &info)) return;
  info.fType |= MFT_RADIOCHECK;
  SetMenuItemInfoW(menu, command, FALSE, &info);
}

// The menu of a TPopupMenu's items; the command of an item is its place in
// items, counted from 1.
TMenuHandle BuildMenu(const TMenuItem& parent, std::vector<TMenuItem*>& items) {
  TMenuHandle menu(CreatePopupMenu());
  if (!menu) return menu;
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    // A hidden item takes no number, and a hidden submenu leaves out everything below it.
    if (!item->Visible()) continue;
    const UINT state = (item->Checked() ? MF_CHECKED : 0u) | (item->Enabled() ? 0u : MF_GRAYED);
    const std::wstring caption = Widen(item->Caption());
    if (item->Count() > 0) {
      // The recursion fills the same list, so numbers are unique through the whole tree. With A, a
      // submenu of B and C, then D, the commands are A 1, B 2, C 3 and D 4; the submenu's own
      // entry has none.
      TMenuHandle submenu = BuildMenu(*item, items);
      // Ownership passes only if the append succeeds; otherwise the handle still destroys the
      // submenu at the end of this block.
      if (submenu && AppendMenuW(menu.get(), MF_POPUP | state,
                                 reinterpret_cast<UINT_PTR>(submenu.get()), caption.c_str()))
        submenu.release();  // the menu destroys its submenus
    } else {
      // Pushed before the append, so that the list's size is the item's number. Numbers start at 1
      // because 0 is the system's answer for no choice.
      items.push_back(item);
      AppendMenuW(menu.get(), MF_STRING | state, items.size(), caption.c_str());
      if (item->RadioItem()) ShowAsRadioItem(menu.get(), static_cast<UINT>(items.size()));
    }
  }
  return menu;
}

UINT MenuAlignment(TPopupAlignment alignment) {
  switch (alignment) {
    case paRight:
      return TPM_RIGHTALIGN;
    case paCenter:
      return TPM_CENTERALIGN;
    case paLeft:
      break;
  }
  return TPM_LEFTALIGN;
}

// While a modal box is open the application's other windows take no input;
// afterwards they do again and the window that was active is active again.
// Makes the box topmost as it is activated: the one window of the thread
// that comes up while the box runs.
LRESULT CALLBACK PutBoxOnTop(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE)
    SetWindowPos(reinterpret_cast<HWND>(wParam), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A nonzero answer to HCBT_ACTIVATE would prevent the activation, so the answer of the next hook
  // is handed on rather than one made up here.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Holds for a scope. Only windows found enabled are recorded, so boxes can nest: an inner one
// finds the windows already disabled, records none and leaves them to the outer one. The owner is
// skipped because MessageBoxW disables and enables it by itself.
class TDisabledWindows {
 public:
  TDisabledWindows(const std::vector<HWND>& windows, HWND owner) : FActive(GetActiveWindow()) {
    for (HWND window : windows)
      if (window != owner && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        FDisabled.push_back(window);
      }
  }
  ~TDisabledWindows() {
    // Handles are tested again, as a window may have been destroyed while the box ran its message
    // loop. Enabling comes before activating, so that the active window can take input.
    for (HWND window : FDisabled)
      if (IsWindow(window)) EnableWindow(window, TRUE);
    if (FActive && IsWindow(FActive)) SetActiveWindow(FActive);
  }
  TDisabledWindows(const TDisabledWindows&) = delete;
  TDisabledWindows& operator=(const TDisabledWindows&) = delete;

 private:
  HWND FActive;
  std::vector<HWND> FDisabled;
};

}  // namespace

TWin32Host::TWin32Host(HINSTANCE instance) : FSystem(std::make_unique<TWin32System>(instance)) {}

// Defined here, where TWin32System is a complete type; the unique_ptr could not delete it from the
// header.
TWin32Host::~TWin32Host() = default;

UINT TWin32Host::TaskbarCreatedMessage() const { return FSystem->TaskbarCreatedMessage(); }

TWin32System::TWin32System(HINSTANCE instance)
    : FInstance(instance),
      FIcon(
          static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))),
      FWindowClass{instance, L"MorvaneWindow", RegisterWindowMessageW(L"TaskbarCreated"), &FHeld} {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &TWin32Window::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = FIcon.get();
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = FWindowClass.Name;
  // A failure is not reported here. It shows when the first window is made: CreateWindowExW gives
  // no handle and the constructor of TWin32Window throws.
  FClass = RegisterClassExW(&windowClass);
  gSystem = this;
  // Last, so that whoever reaches the host finds the window class already registered.
  SetHost(this);
}

TWin32System::~TWin32System() {
  SetHost(nullptr);
  for (const auto& [id, onTimer] : FTimers) ::KillTimer(nullptr, id);
  // Succeeds only when no window of the class is left.
  if (FClass) UnregisterClassW(FWindowClass.Name, FInstance);
  if (gSystem == this) gSystem = nullptr;
}

// The clock

TDateTime TWin32System::LocalTime() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return TDateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

int TWin32System::SetTimer(unsigned interval, std::function<void()> onTimer) {
  // Without a window the system ignores the id passed and picks a new one, so timers do not
  // replace each other. It gives 0 on failure, which the caller gets as the answer.
  const UINT_PTR id = ::SetTimer(nullptr, 0, interval, &TimerProc);
  if (!id) return 0;
  // Storing it after the timer has started is early enough: the callback runs only when this
  // thread dispatches messages.
  FTimers[id] = std::move(onTimer);
  return static_cast<int>(id);
}

void TWin32System::KillTimer(int timer) {
  const auto id = static_cast<UINT_PTR>(timer);
  ::KillTimer(nullptr, id);
  FTimers.erase(id);
}

void CALLBACK TWin32System::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  if (!gSystem) return;
  const auto it = gSystem->FTimers.find(id);
  // KillTimer does not remove a WM_TIMER already in the queue, so a late one can arrive for an id
  // that is gone.
  if (it == gSystem->FTimers.end()) return;
  const std::function<void()> onTimer = it->second;  // it may kill itself
  // An exception must not pass through the system's frames. It is held here and comes out in
  // Dispatch, after DispatchMessageW has returned. The zeros merely give Guarded a result.
  gSystem->FHeld.Guarded(
      [&] {
        onTimer();
        return 0;
      },
      0);
}

// Windows

std::unique_ptr<THostWindow> TWin32System::CreateWindow(THostWindowClient& client,
                                                        const TCreateParams& params) {
  // The window keeps references to this object and to FWindowClass.
  return std::make_unique<TWin32Window>(*this, FWindowClass, client, params);
}

// Called from WM_NCCREATE, while the window's constructor is still running; the pointer is only
// stored here.
void TWin32System::WindowMade(TWin32Window& window) { FWindows[window.Hwnd()] = &window; }

void TWin32System::WindowGone(HWND hwnd) { FWindows.erase(hwnd); }

// Null for a handle that is not one of this host's windows; FindWindow and MenuOwner rely on that.
TWin32Window* TWin32System::Window(HWND hwnd) const {
  const auto it = FWindows.find(hwnd);
  return it == FWindows.end() ? nullptr : it->second;
}

THostWindow* TWin32System::FindWindow(THandle window) {
  return Window(reinterpret_cast<HWND>(window));
}

bool TWin32System::SetWindowPos(THandle window, std::intptr_t insertAfter, int x, int y, int cx,
                                int cy, unsigned flags) {
  const BOOL done = ::SetWindowPos(reinterpret_cast<HWND>(window),
                                   reinterpret_cast<HWND>(insertAfter), x, y, cx, cy, flags);
  // The system calls WindowProc within SetWindowPos, so the program's code may have thrown by now.
  // The same holds for SendMessage below.
  FHeld.Raise();
  return done != FALSE;
}

std::intptr_t TWin32System::SendMessage(THandle window, unsigned msg, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  const LRESULT result = SendMessageW(reinterpret_cast<HWND>(window), msg, wParam, lParam);
  FHeld.Raise();
  return result;
}

bool TWin32System::SetForegroundWindow(THandle window) {
  return ::SetForegroundWindow(reinterpret_cast<HWND>(window)) != FALSE;
}

TPoint TWin32System::CursorPos() {
  POINT p{};
  GetCursorPos(&p);
  return TPoint{p.x, p.y};
}

namespace {

TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM monitors) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // A monitor that cannot be read is left out, and the enumeration goes on. The cast keeps the
  // fraction of the scale: 144 dots per inch over 96 gives 1.5, where whole numbers would give 1.
  if (GetMonitorInfoW(monitor, &info))
    reinterpret_cast<std::vector<TMonitor>*>(monitors)->push_back(
        TMonitor{ToRect(info.rcMonitor), ToRect(info.rcWork),
                 static_cast<double>(MonitorDpi(monitor)) / USER_DEFAULT_SCREEN_DPI,
                 (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  return TRUE;
}

}  // namespace

std::vector<TMonitor> TWin32System::Monitors() {
  std::vector<TMonitor> monitors;
  // The callback runs before this call returns, so it may be given the address of a local.
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

// The message loop

bool TWin32System::Dispatch(MSG& message) {
  if (message.message == WM_QUIT) {
    // A nested loop leaves the quit for the outermost one.
    FQuit = true;
    // PM_REMOVE has taken the message off the queue, so it is posted again with its exit code.
    PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
  // Exceptions from window procedures and timers leave here, into whichever loop called.
  FHeld.Raise();
  return true;
}

// Returns when the queue is empty, or at a quit. It must stop there: Dispatch has posted the quit
// anew, and the loop would go on fetching it.
void TWin32System::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    if (!Dispatch(message)) return;
}

// GetMessageW gives 0 for a quit and -1 for an error, and both end the loop. FQuit ends it too
// when a nested ProcessMessages met the quit first.
void TWin32System::RunMessageLoop() {
  MSG message;
  while (!FQuit && GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
}

void TWin32System::Quit() {
  // A second call posts no second WM_QUIT. The message is needed besides the flag, as the system's
  // own loops for menus and boxes know only the message.
  if (FQuit) return;
  FQuit = true;
  PostQuitMessage(0);
}

// The shell, menus and boxes

bool TWin32System::NotifyIcon(unsigned message, const TNotifyIconData& data) {
  NOTIFYICONDATAW icon{};
  // The size tells the shell which layout of the structure it gets, here the one that ends before
  // guidItem.
  icon.cbSize = NOTIFYICONDATAW_V2_SIZE;
  icon.hWnd = reinterpret_cast<HWND>(data.Wnd);
  icon.uID = data.ID;
  icon.uFlags = data.Flags;
  icon.uCallbackMessage = data.CallbackMessage;
  icon.hIcon = reinterpret_cast<HICON>(data.Icon);
  const std::wstring tip = Widen(data.Tip);
  // One place is kept for the closing zero, which the initialization has already set. With 128
  // places, a tip of 200 units is cut to 127.
  const std::size_t length = std::min(tip.size(), std::size(icon.szTip) - 1);
  std::copy_n(tip.begin(), length, icon.szTip);
  return Shell_NotifyIconW(message, &icon) != FALSE;
}

// Falls back to the window with the lowest handle value when none of the program's windows is in
// the foreground, and to null when there are none.
HWND TWin32System::MenuOwner() const {
  const HWND foreground = GetForegroundWindow();
  if (Window(foreground)) return foreground;
  return FWindows.empty() ? nullptr : FWindows.begin()->first;
}

TMenuItem* TWin32System::TrackPopupMenu(TPopupMenu& menu, int x, int y) {
  std::vector<TMenuItem*> items;
  const TMenuHandle handle = BuildMenu(*menu.Items(), items);
  if (!handle) return nullptr;
  const HWND owner = MenuOwner();
  // TPM_RETURNCMD makes the call return the chosen command, and TPM_NONOTIFY keeps the menu's
  // messages from the owner.
  const UINT flags = MenuAlignment(menu.Alignment()) | TPM_TOPALIGN | TPM_RIGHTBUTTON |
                     TPM_RETURNCMD | TPM_NONOTIFY;
  const int chosen =
      static_cast<int>(::TrackPopupMenu(handle.get(), flags, x, y, 0, owner, nullptr));
  // Lets the owner lose the foreground normally once the menu is gone.
  PostMessageW(owner, WM_NULL, 0, 0);
  FHeld.Raise();
  // Command 3 is items[2]; 0 means that the menu was dismissed or failed. The item still belongs
  // to the caller's menu.
  return chosen > 0 && chosen <= static_cast<int>(items.size()) ? items[chosen - 1] : nullptr;
}

// A box belongs to a window of the program that is shown, which keeps it
// above that window, the clock on top included. With none shown, as at a
// second start, the box is all there is to see: it belongs to no window,
// stands above every window and takes the foreground. It is made topmost as
// it comes up, as not every system makes one with MB_TOPMOST so.
int TWin32System::MessageBox(THandle, const std::string& text, const std::string& caption,
                             unsigned flags) {
  // The handles are copied, since windows may come and go in FWindows while the box runs its loop.
  std::vector<HWND> windows;
  HWND boxOwner = nullptr;
  for (const auto& [hwnd, window] : FWindows) {
    windows.push_back(hwnd);
    // The application's own window, which owns the others, is no place for it.
    if (!boxOwner && IsWindowVisible(hwnd) && GetWindow(hwnd, GW_OWNER)) boxOwner = hwnd;
  }
  // Declared outside the inner block, so that the hook is in place for as long as the box is open;
  // it stays unset when the box has an owner.
  THookHandle onTop;
  if (!boxOwner) {
    flags |= MB_TOPMOST | MB_SETFOREGROUND;
    // Limited to this thread, so the procedure needs no module of its own.
    onTop.reset(SetWindowsHookExW(WH_CBT, PutBoxOnTop, nullptr, GetCurrentThreadId()));
  }
  int result;
  {
    // Ends with the block, so the windows take input again before Raise lets a held exception go
    // on.
    const TDisabledWindows disabled(windows, boxOwner);
    result = MessageBoxW(boxOwner, Widen(text).c_str(), Widen(caption).c_str(), flags);
  }
  FHeld.Raise();
  return result;
}

// The folder is opened as Explorer opens one, with the shell's "open",
// which may go through the shell's extensions: they need COM. A file in its
// place is not opened: "open" would start whatever opens such a file.
bool TWin32System::OpenFolder(const std::string& folder) {
  const std::wstring path = Widen(folder);
  // Makes missing parents too. The result is not used, as a folder that already exists also gives
  // an error code; the attributes below decide.
  SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // The invalid value has all bits set, the directory bit among them, so it must be tested for by
  // itself.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  const TComScope com(COINIT_DISABLE_OLE1DDE);
  const auto opened = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  FHeld.Raise();
  // ShellExecuteW reports success by a value above 32; 2, for a file not found, gives false.
  return opened > 32;
}

// The process

THandle TWin32System::CreateMutex(const std::string& name, std::uint32_t& lastError) {
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, Widen(name).c_str());
  // Set on success too: when the name already exists the system gives a valid handle together with
  // ERROR_ALREADY_EXISTS, which is how a caller can tell.
  lastError = GetLastError();
  if (!mutex) return 0;
  FMutexes.emplace_back(mutex);
  return reinterpret_cast<THandle>(mutex);
}

THandle TWin32System::ApplicationIcon() { return reinterpret_cast<THandle>(FIcon.get()); }

// At the size the tray shows, sampled pixel by pixel; pure black is
// transparent both in the mask and in the alpha of the colours.
THandle TWin32System::CreateIcon(const TBitmap& picture) {
  if (picture.Empty()) return 0;
  const int size = std::max(GetSystemMetrics(SM_CXSMICON), 16);
  TBitmap scaled(size, size);
  scaled.Canvas().StretchDraw(scaled.BoundsRect(), picture);
  const TDib colours = CreateDib(size, size);
  if (!colours.Bitmap) return 0;
  // Bytes in a mask row: one bit a pixel, padded to 16 bits as CreateBitmap expects. A size of 16
  // gives 2 bytes, a size of 20 gives 4.
  const int maskStride = (size + 15) / 16 * 2;
  std::vector<BYTE> maskBits(static_cast<std::size_t>(maskStride) * size, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const TPixel pixel = scaled.Pixel(x, y);
      colours.Bits[y * size + x] = TrayIconArgb(pixel);
      // The leftmost pixel is the highest bit. For x = 10 that is byte 1 of the row and bit 0x80
      // >> 2, or 0x20. A set bit lets the background through.
      if (pixel == 0) maskBits[y * maskStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
  const TBitmapHandle mask(CreateBitmap(size, size, 1, 1, maskBits.data()));
  if (!mask) return 0;
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask.get();
  info.hbmColor = colours.Bitmap.get();
  // The system copies both bitmaps, so the mask and the colours may go at the end of this method.
  TIconHandle icon(CreateIconIndirect(&info));
  if (!icon) return 0;
  // Read before the move, which leaves icon empty.
  const THandle handle = reinterpret_cast<THandle>(icon.get());
  FIcons[handle] = std::move(icon);
  return handle;
}

std::span<const std::uint8_t> TWin32System::FindResource(std::string_view name) {
  const HRSRC found = FindResourceW(FInstance, Widen(name).c_str(), RT_RCDATA);
  if (!found) return {};
  const HGLOBAL loaded = LoadResource(FInstance, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  // The bytes lie in the loaded module: nothing is copied or to be freed, and the span holds while
  // the module stays loaded. A name not found gives an empty span.
  return {static_cast<const std::uint8_t*>(bytes), SizeofResource(FInstance, found)};
}
