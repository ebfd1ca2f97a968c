// The host on the Win32 API: the real desktop, the registry, the shell's
// tray, the system's menus, boxes and named mutexes. Texts go to the
// system's wide interfaces, converted from the program's UTF-8.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/win32/Handles.h"
#include "platform/win32/RegistryKeyStore.h"

class TWin32Window;

class TWin32Host : public THost {
 public:
  // Installs itself as the process's host.
  explicit TWin32Host(HINSTANCE instance);
  ~TWin32Host() override;
  TWin32Host(const TWin32Host&) = delete;
  TWin32Host& operator=(const TWin32Host&) = delete;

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
  void PaintDesktop(TCanvas& canvas, TPoint screenOrigin) override;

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

  // The number the shell's "TaskbarCreated" message has in this session.
  UINT TaskbarCreatedMessage() const { return FTaskbarCreated; }

  // An exception may not pass through the system's code between a window
  // procedure or timer and the loop that dispatched to it: it is held here
  // and raised again once the system has returned.
  template <typename F>
  auto Guarded(F&& call, decltype(call()) failed) noexcept -> decltype(call());
  void RaiseHeld();

 private:
  friend class TWin32Window;
  static constexpr const wchar_t* WindowClass = L"MorvaneWindow";

  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);
  void Register(TWin32Window& window);
  void Unregister(HWND hwnd);
  TWin32Window* Window(HWND hwnd) const;
  HWND MenuOwner() const;
  bool Dispatch(MSG& message);

  HINSTANCE FInstance;
  TRegistryKeyStore FKeyStore;
  TIconHandle FIcon;
  ATOM FClass = 0;
  UINT FTaskbarCreated = 0;
  std::map<HWND, TWin32Window*> FWindows;
  std::map<UINT_PTR, std::function<void()>> FTimers;
  std::vector<TKernelHandle> FMutexes;
  std::exception_ptr FHeld;
  bool FQuit = false;
};

template <typename F>
auto TWin32Host::Guarded(F&& call, decltype(call()) failed) noexcept -> decltype(call()) {
  try {
    return call();
  } catch (...) {
    if (!FHeld) FHeld = std::current_exception();
    return failed;
  }
}
