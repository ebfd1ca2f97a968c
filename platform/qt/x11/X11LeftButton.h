// The pointer's left button as the X server knows it, whichever client
// holds the pointer: a window manager that moves a window holds it until
// the button is let go, and the window hears nothing of the release.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <cstdint>
#include <functional>

struct xcb_connection_t;
class TX11Connection;

class TX11LeftButtonWatch : private QAbstractNativeEventFilter {
 public:
  // Calls onUp from the event loop once the left button is up: at the
  // first button release that the server reports while the watch lasts
  // (its raw events, which reach every client that asks, whoever holds the
  // pointer), or at the latest at the next look at the button, for servers
  // that report none and releases that never reach the clock. Without an
  // X11 connection, the button counts as up at once.
  TX11LeftButtonWatch(const TX11Connection& x11, std::function<void()> onUp);
  ~TX11LeftButtonWatch() override;
  TX11LeftButtonWatch(const TX11LeftButtonWatch&) = delete;
  TX11LeftButtonWatch& operator=(const TX11LeftButtonWatch&) = delete;

  // How often the button is looked at besides.
  static constexpr int CheckMilliseconds = 250;

  // The server still has the pointer where it was when the watch began:
  // another program holds it where the server does not see it (a
  // compositor that moves a window of Xwayland).
  bool PointerUnseen() const;

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  bool SelectReleases(bool on);
  bool LeftDown() const;
  void Check();

  std::function<void()> FOnUp;
  xcb_connection_t* FConnection = nullptr;
  std::uint32_t FRoot = 0;
  std::uint8_t FInputOpcode = 0;  // 0: the server reports no raw events
  std::uint32_t FSelectedBefore = 0;
  QTimer FTimer;
  bool FUp = false;
  std::int16_t FStartX = 0;  // where the server had the pointer at first
  std::int16_t FStartY = 0;
};
