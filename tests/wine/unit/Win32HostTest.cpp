// The Win32 host against the system: window geometry with the dialog
// frame, z-order changes rewritten by the program reaching the system,
// paints asked for by the program, the kept frame on the screen, timers,
// the shell's registered message, the named mutex, and exceptions that
// must not cross the system's code.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/win32/Handles.h"
#include "platform/win32/Win32Host.h"

namespace {

// The program's side of a window: records every message, lets a test act on
// one, and leaves the rest to the system.
class TRecordingClient : public THostWindowClient {
 public:
  void HostMessage(TMessage& message) override {
    Messages.push_back(message.Msg);
    if (OnMessage && OnMessage(message)) return;
    if (Window) Window->DefaultHandler(message);
  }
  int Count(unsigned msg) const {
    return static_cast<int>(std::count(Messages.begin(), Messages.end(), msg));
  }

  THostWindow* Window = nullptr;
  std::vector<unsigned> Messages;
  // True when it handled the message itself.
  std::function<bool(TMessage&)> OnMessage;
};

class Win32HostTest : public ::testing::Test {
 protected:
  std::unique_ptr<THostWindow> MakeWindow(TRecordingClient& client, int x = 40, int y = 30) {
    TCreateParams params;
    params.Style = WS_POPUP | WS_DLGFRAME;
    params.ClientWidth = 75;
    params.ClientHeight = 150;
    params.X = x;
    params.Y = y;
    std::unique_ptr<THostWindow> window = Host.CreateWindow(client, params);
    client.Window = window.get();
    return window;
  }
  static HWND Hwnd(const THostWindow& window) { return reinterpret_cast<HWND>(window.Handle()); }

  TWin32Host Win32{GetModuleHandleW(nullptr)};
  THost& Host{::Host()};
};

TEST_F(Win32HostTest, TheClientAreaIsInsideTheDialogFrame) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  RECT frame{0, 0, 75, 150};
  AdjustWindowRectEx(&frame, WS_POPUP | WS_DLGFRAME, FALSE, 0);
  EXPECT_EQ(window->WindowRect(),
            Bounds(40, 30, frame.right - frame.left, frame.bottom - frame.top));
  EXPECT_EQ(window->ClientOrigin(), Point(40 - frame.left, 30 - frame.top));
  window->MoveTo(100, 120);
  EXPECT_EQ(window->WindowRect().Left, 100);
  EXPECT_EQ(window->WindowRect().Top, 120);
  EXPECT_EQ(client.Count(WM_MOVE), 1);
}

TEST_F(Win32HostTest, AZOrderChangeRewrittenByTheProgramIsTheOneMade) {
  TRecordingClient pinnedClient, otherClient;
  const auto pinned = MakeWindow(pinnedClient);
  const auto other = MakeWindow(otherClient, 60, 50);
  pinned->Show(false);
  other->Show(false);
  pinnedClient.OnMessage = [](TMessage& message) {
    if (message.Msg == WM_WINDOWPOSCHANGING)
      reinterpret_cast<TWindowPos*>(message.LParam)->HwndInsertAfter =
          reinterpret_cast<std::intptr_t>(HWND_BOTTOM);
    return false;
  };
  Host.SetWindowPos(pinned->Handle(), reinterpret_cast<std::intptr_t>(HWND_TOPMOST), 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLongW(Hwnd(*pinned), GWL_EXSTYLE) & WS_EX_TOPMOST);
  bool below = false;
  for (HWND w = GetWindow(Hwnd(*other), GW_HWNDNEXT); w && !below; w = GetWindow(w, GW_HWNDNEXT))
    below = w == Hwnd(*pinned);
  EXPECT_TRUE(below);
}

TEST_F(Win32HostTest, APaintAskedForComesOnceAfterTheWaitingMessages) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  window->Show(false);
  Host.ProcessMessages();
  client.Messages.clear();
  window->RequestPaint();
  window->RequestPaint();
  PostMessageW(Hwnd(*window), WM_USER + 5, 0, 0);
  Host.ProcessMessages();
  ASSERT_EQ(client.Count(WM_PAINT), 1);
  EXPECT_LT(std::find(client.Messages.begin(), client.Messages.end(), WM_USER + 5),
            std::find(client.Messages.begin(), client.Messages.end(), WM_PAINT));

  // The system's own repaint (an uncovered window) shows the kept frame
  // without asking the program.
  client.Messages.clear();
  InvalidateRect(Hwnd(*window), nullptr, TRUE);
  Host.ProcessMessages();
  EXPECT_EQ(client.Count(WM_PAINT), 0);
  EXPECT_EQ(client.Count(WM_ERASEBKGND), 0);
}

TEST_F(Win32HostTest, ThePresentedFrameIsWhatTheWindowShows) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  window->Show(false);
  Host.ProcessMessages();
  TBitmap frame(75, 150);
  frame.Canvas().Brush().Color = 0x1EC80A;  // blue 30, green 200, red 10
  frame.Canvas().FillRect(frame.BoundsRect());
  frame.Canvas().Brush().Color = clWhite;
  frame.Canvas().FillRect(Rect(70, 140, 75, 150));
  window->Present(frame, frame.BoundsRect());
  const auto pixelAt = [&](int x, int y) {
    const TWindowDC dc(Hwnd(*window));
    return GetPixel(dc.Get(), x, y);
  };
  EXPECT_EQ(pixelAt(5, 5), RGB(10, 200, 30));
  EXPECT_EQ(pixelAt(72, 145), RGB(255, 255, 255));
  InvalidateRect(Hwnd(*window), nullptr, TRUE);
  UpdateWindow(Hwnd(*window));
  EXPECT_EQ(pixelAt(5, 5), RGB(10, 200, 30));
}

TEST_F(Win32HostTest, TimersFireFromTheMessageLoopUntilKilled) {
  int fired = 0;
  const int timer = Host.SetTimer(10, [&] { ++fired; });
  ASSERT_NE(timer, 0);
  Sleep(60);
  Host.ProcessMessages();
  EXPECT_GE(fired, 1);
  Host.KillTimer(timer);
  fired = 0;
  Sleep(60);
  Host.ProcessMessages();
  EXPECT_EQ(fired, 0);
}

TEST_F(Win32HostTest, TheShellsTaskbarMessageArrivesUnderTheProgramsNumber) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  ASSERT_NE(Win32.TaskbarCreatedMessage(), 0u);
  PostMessageW(Hwnd(*window), Win32.TaskbarCreatedMessage(), 0, 0);
  Host.ProcessMessages();
  EXPECT_EQ(client.Count(WM_TASKBARCREATED), 1);
}

TEST_F(Win32HostTest, TheNamedMutexTellsASecondCreation) {
  const std::string name = "MorvaneTest-" + std::to_string(GetCurrentProcessId());
  std::uint32_t first = 0, second = 0;
  EXPECT_NE(Host.CreateMutex(name, first), 0u);
  EXPECT_NE(first, ERROR_ALREADY_EXISTS);
  EXPECT_NE(Host.CreateMutex(name, second), 0u);
  EXPECT_EQ(second, ERROR_ALREADY_EXISTS);
}

TEST_F(Win32HostTest, AnErrorInAHandlerComesBackThroughTheSystem) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  client.OnMessage = [](TMessage& message) -> bool {
    if (message.Msg == WM_USER + 7) throw std::runtime_error("handler failed");
    return false;
  };
  EXPECT_THROW(Host.SendMessage(window->Handle(), WM_USER + 7, 0, 0), std::runtime_error);
  PostMessageW(Hwnd(*window), WM_USER + 7, 0, 0);
  EXPECT_THROW(Host.ProcessMessages(), std::runtime_error);
  const int timer = Host.SetTimer(10, [] { throw std::runtime_error("tick failed"); });
  Sleep(30);
  EXPECT_THROW(Host.ProcessMessages(), std::runtime_error);
  Host.KillTimer(timer);
}

}  // namespace
