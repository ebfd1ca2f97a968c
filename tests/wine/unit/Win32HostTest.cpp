// The Win32 host against the system: window geometry with the dialog
// frame, z-order changes rewritten by the program reaching the system,
// paints asked for by the program, the kept frame on the screen, the
// window at a whole scale (its size, picture, mouse positions, changes of
// density, the desktop beneath it), the monitors and the messages of their
// changes, timers, the shell's registered message, the named mutex, and
// exceptions that must not cross the system's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/Dib.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32Host.h"
#include "tools/imagefiles/BmpWriter.h"

namespace {

// A picture in which no two pixels near each other are alike.
void FillPattern(TBitmap& frame, int width, int height) {
  frame.SetSize(width, height);
  // A step in x changes red by 3 and blue by 7, a step in y changes green by 1 and blue by 13:
  // pixel (1, 0) is (3, 0, 7) and (0, 1) is (0, 1, 13). A picture shifted by one pixel or enlarged
  // by the wrong factor therefore cannot pass a comparison.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      frame.ScanLine(y)[x] = RGBPixel(x * 3 & 0xFF, y & 0xFF, (x * 7 + y * 13) & 0xFF);
}

// The program's side of a window: records every message, lets a test act on
// one, and leaves the rest to the system.
class TRecordingClient : public THostWindowClient {
 public:
  void HostMessage(TMessage& message) override {
    // Recorded before OnMessage is asked, so messages a test handles itself are counted too.
    Messages.push_back(message.Msg);
    if (OnMessage && OnMessage(message)) return;
    // Window is still null while the window is being created, so a message arriving then is
    // recorded and goes no further.
    if (Window) Window->DefaultHandler(message);
  }
  int Count(unsigned msg) const {
    return static_cast<int>(std::count(Messages.begin(), Messages.end(), msg));
  }

  // Not owned. The tests declare the client before its window, so the window is destroyed first
  // and never outlives the object it reports to.
  THostWindow* Window = nullptr;
  std::vector<unsigned> Messages;
  // True when it handled the message itself.
  std::function<bool(TMessage&)> OnMessage;
};

class Win32HostTest : public ::testing::Test {
 protected:
  // The size is that of the client area, in the program's pixels; the dialog frame comes on top of
  // it. The client learns of its window only after CreateWindow has returned.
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
  static SIZE ClientSize(const THostWindow& window) {
    RECT client{};
    GetClientRect(Hwnd(window), &client);
    // A client rectangle starts at 0, 0, so its right and bottom are its width and height.
    return SIZE{client.right, client.bottom};
  }
  static TPoint Corner(const THostWindow& window) {
    const TRect r = window.WindowRect();
    return TPoint{r.Left, r.Top};
  }
  // Whether the window's client area, read back from the system, shows
  // the frame with each pixel a scale x scale block.
  static ::testing::AssertionResult ShowsEnlarged(const THostWindow& window, const TBitmap& frame,
                                                  int scale) {
    const SIZE size = ClientSize(window);
    const TDib shot = CreateDib(size.cx, size.cy);
    if (!shot.Bitmap) return ::testing::AssertionFailure() << "no bitmap";
    {
      const TWindowDC dc(Hwnd(window));
      const TMemoryDC memory(CreateCompatibleDC(dc.Get()));
      const TSelection selected(memory.get(), shot.Bitmap.get());
      BitBlt(memory.get(), 0, 0, size.cx, size.cy, dc.Get(), 0, 0, SRCCOPY);
      // GDI may hold drawing back in a batch, and the bits are read straight from memory below, so
      // the copy has to be finished first.
      GdiFlush();
    }
    TBitmap expected;
    EnlargeNearest(frame, frame.BoundsRect(), scale, expected);
    // The sizes are compared first because the loop uses the same x and y for both pictures and
    // would otherwise read beyond the smaller one.
    if (expected.Width() != size.cx || expected.Height() != size.cy)
      return ::testing::AssertionFailure() << "the client area is " << size.cx << " x " << size.cy;
    // The mask drops the fourth byte of each 32-bit pixel, which holds no colour.
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x)
        if ((shot.Bits[y * size.cx + x] & 0xFFFFFFu) != expected.Pixel(x, y))
          return ::testing::AssertionFailure() << "differs at " << x << "," << y;
    return ::testing::AssertionSuccess();
  }

  // Declared before Host, since members are made in this order and ::Host() is asked for only once
  // the Win32 host exists.
  TWin32Host Win32{GetModuleHandleW(nullptr)};
  THost& Host{::Host()};
};

TEST_F(Win32HostTest, TheClientAreaIsInsideTheDialogFrame) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  RECT frame{0, 0, 75, 150};
  // The rectangle grows outwards from the client area, so left and top become negative. With a
  // frame of 3 pixels, left is -3 and the client area starts at 40 - (-3) = 43.
  AdjustWindowRectEx(&frame, WS_POPUP | WS_DLGFRAME, FALSE, 0);
  EXPECT_EQ(window->WindowRect(),
            Bounds(40, 30, frame.right - frame.left, frame.bottom - frame.top));
  EXPECT_EQ(window->ClientOrigin(), Point(40 - frame.left, 30 - frame.top));
  window->MoveTo(100, 120);
  EXPECT_EQ(window->WindowRect().Left, 100);
  EXPECT_EQ(window->WindowRect().Top, 120);
  // The messages are not cleared after creation, so this also shows that making the window brought
  // the program no WM_MOVE of its own.
  EXPECT_EQ(client.Count(WM_MOVE), 1);
}

TEST_F(Win32HostTest, AZOrderChangeRewrittenByTheProgramIsTheOneMade) {
  TRecordingClient pinnedClient, otherClient;
  const auto pinned = MakeWindow(pinnedClient);
  const auto other = MakeWindow(otherClient, 60, 50);
  pinned->Show(false);
  other->Show(false);
  // The program changes the structure the system passed and returns false, so the default handling
  // goes on with the changed values.
  pinnedClient.OnMessage = [](TMessage& message) {
    if (message.Msg == WM_WINDOWPOSCHANGING)
      reinterpret_cast<TWindowPos*>(message.LParam)->HwndInsertAfter =
          reinterpret_cast<std::intptr_t>(HWND_BOTTOM);
    return false;
  };
  // The flags leave position, size and activation alone, so the z-order is all that is asked for:
  // topmost here, bottom after the program's change.
  Host.SetWindowPos(pinned->Handle(), reinterpret_cast<std::intptr_t>(HWND_TOPMOST), 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLongW(Hwnd(*pinned), GWL_EXSTYLE) & WS_EX_TOPMOST);
  bool below = false;
  // GW_HWNDNEXT steps to the window beneath. Other windows may lie between the two, so the walk
  // goes on until the pinned one is found or the stack ends.
  for (HWND w = GetWindow(Hwnd(*other), GW_HWNDNEXT); w && !below; w = GetWindow(w, GW_HWNDNEXT))
    below = w == Hwnd(*pinned);
  EXPECT_TRUE(below);
}

TEST_F(Win32HostTest, APaintAskedForComesOnceAfterTheWaitingMessages) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  window->Show(false);
  Host.ProcessMessages();
  // Showing the window may already have painted it; only what follows is to be counted.
  client.Messages.clear();
  window->RequestPaint();
  window->RequestPaint();
  // Posted after both requests and yet expected before the paint: the two requests merge into one
  // WM_PAINT, which waits until the posted messages are done.
  PostMessageW(Hwnd(*window), WM_USER + 5, 0, 0);
  Host.ProcessMessages();
  ASSERT_EQ(client.Count(WM_PAINT), 1);
  EXPECT_LT(std::find(client.Messages.begin(), client.Messages.end(), WM_USER + 5),
            std::find(client.Messages.begin(), client.Messages.end(), WM_PAINT));

  // The system's own repaint (an uncovered window) shows the kept frame
  // without asking the program.
  client.Messages.clear();
  // TRUE asks for the background to be erased as well, so the check covers both messages a plain
  // window would receive.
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
  // A small patch in the lower right corner shows that the whole frame arrives the right way up,
  // not just one colour.
  frame.Canvas().FillRect(Rect(70, 140, 75, 150));
  window->Present(frame, frame.BoundsRect());
  const auto pixelAt = [&](int x, int y) {
    const TWindowDC dc(Hwnd(*window));
    return GetPixel(dc.Get(), x, y);
  };
  EXPECT_EQ(pixelAt(5, 5), RGB(10, 200, 30));
  EXPECT_EQ(pixelAt(72, 145), RGB(255, 255, 255));
  // UpdateWindow paints at once, without the message loop. Nothing is presented in between, so the
  // colour can only come from the frame the host kept.
  InvalidateRect(Hwnd(*window), nullptr, TRUE);
  UpdateWindow(Hwnd(*window));
  EXPECT_EQ(pixelAt(5, 5), RGB(10, 200, 30));
}

// The system's density as the host reads it: 96 dots per inch are 1.
int SystemScale() {
  const TWindowDC screen(nullptr);
  // Monitors report the plain ratio, but a window uses a whole number: 120 dots give 1.25 and
  // scale 1, 144 give 1.5 and scale 2.
  return WholeScale(GetDeviceCaps(screen.Get(), LOGPIXELSX) / 96.0);
}

TEST_F(Win32HostTest, AFixedScaleSizesTheWindowAtOnceAndTellsTheProgram) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  ASSERT_EQ(window->Scale(), SystemScale());
  // Starting from 1 makes the step to 2 a real change even on a system whose own scale is 2;
  // without it no message would come there.
  window->SetFixedScale(1);
  client.Messages.clear();
  window->SetFixedScale(2);
  EXPECT_EQ(window->Scale(), 2);
  EXPECT_EQ(ClientSize(*window).cx, 150);
  EXPECT_EQ(ClientSize(*window).cy, 300);
  EXPECT_EQ(Corner(*window), Point(40, 30));
  const TRect outer = window->WindowRect();
  const TPoint origin = window->ClientOrigin();
  // The frame is not enlarged: the outer width is the 150 client pixels plus one ordinary border
  // on each side.
  EXPECT_EQ(outer.Width(), 150 + 2 * (origin.X - outer.Left));
  ASSERT_EQ(client.Count(WM_DPICHANGED), 1);
  ASSERT_GE(client.Count(WM_SIZE), 1);
  // By the time the program hears of the new density, its window already has the new size.
  EXPECT_LT(std::find(client.Messages.begin(), client.Messages.end(), WM_SIZE),
            std::find(client.Messages.begin(), client.Messages.end(), WM_DPICHANGED));

  // The same scale again changes nothing; 0 follows the system again.
  client.Messages.clear();
  window->SetFixedScale(2);
  EXPECT_TRUE(client.Messages.empty());
  window->SetFixedScale(0);
  EXPECT_EQ(window->Scale(), SystemScale());
  EXPECT_EQ(ClientSize(*window).cx, 75 * SystemScale());
}

TEST_F(Win32HostTest, AtAScaleEachPixelOfTheFrameIsABlockOnTheScreen) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  // Set before anything is presented, so the first frame is already enlarged to 150 x 300.
  window->SetFixedScale(2);
  window->Show(false);
  Host.ProcessMessages();
  TBitmap frame;
  FillPattern(frame, 75, 150);
  window->Present(frame, frame.BoundsRect());
  EXPECT_TRUE(ShowsEnlarged(*window, frame, 2));

  // An area: only its blocks change.
  TBitmap changed;
  // A copy, so that the frame and the changed picture stay separate. At scale 2 the area from (10,
  // 20) to (30, 25) covers the client pixels from (20, 40) to (60, 50).
  changed.Assign(&frame);
  changed.Canvas().Brush().Color = clWhite;
  changed.Canvas().FillRect(Rect(10, 20, 30, 25));
  window->Present(changed, Rect(10, 20, 30, 25));
  EXPECT_TRUE(ShowsEnlarged(*window, changed, 2));

  // The system's own repaint shows the kept picture.
  InvalidateRect(Hwnd(*window), nullptr, TRUE);
  UpdateWindow(Hwnd(*window));
  EXPECT_TRUE(ShowsEnlarged(*window, changed, 2));

  // At a new scale the window shows the same picture in the new blocks
  // until the program draws it anew.
  window->SetFixedScale(3);
  UpdateWindow(Hwnd(*window));
  EXPECT_TRUE(ShowsEnlarged(*window, changed, 3));
}

TEST_F(Win32HostTest, MousePositionsReachTheProgramInItsPixels) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  window->SetFixedScale(2);
  std::vector<TPoint> seen;
  client.OnMessage = [&](TMessage& message) {
    // This range holds the moves and the presses, releases and double clicks of the three buttons.
    // Anything else the system sends along the way is left out of the count.
    if (message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MBUTTONUP)
      seen.push_back(TPoint{LParamX(message.LParam), LParamY(message.LParam)});
    return false;
  };
  struct Case {
    UINT msg;
    TPoint device;
    TPoint program;
  };
  // Positions are halved and rounded down, not towards zero: 3 becomes 1, -1 becomes -1 and -3
  // becomes -2. Rounding towards zero would put -1 on pixel 0, inside the window. Points outside
  // the client area, such as (200, 400), are converted too, not cut off.
  const Case cases[] = {
      {WM_LBUTTONDOWN, {0, 0}, {0, 0}},      {WM_LBUTTONUP, {1, 1}, {0, 0}},
      {WM_RBUTTONDOWN, {3, 5}, {1, 2}},      {WM_MOUSEMOVE, {149, 299}, {74, 149}},
      {WM_MOUSEMOVE, {-1, -3}, {-1, -2}},    {WM_MBUTTONDOWN, {200, 400}, {100, 200}},
      {WM_LBUTTONDBLCLK, {148, 2}, {74, 1}},
  };
  for (const Case& c : cases) {
    seen.clear();
    // Sent, not posted: the window procedure has run when the call returns, so the position can be
    // checked at once.
    SendMessageW(Hwnd(*window), c.msg, 0, MakeLParam(c.device.X, c.device.Y));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], c.program) << c.device.X << "," << c.device.Y;
  }
  // The way back multiplies: the program's point (10, 20) lies 20 and 40 screen pixels from the
  // client area's corner.
  EXPECT_EQ(window->ClientToScreen(Point(10, 20)),
            Point(window->ClientOrigin().X + 20, window->ClientOrigin().Y + 40));
}

// The system's default handling of a mouse message sees where the mouse
// really was: the right button's release becomes the context menu message
// at that point of the screen.
TEST_F(Win32HostTest, TheSystemHandlesAMouseMessageAtItsOwnPosition) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  window->SetFixedScale(2);
  std::optional<TPoint> menuAt;
  client.OnMessage = [&](TMessage& message) {
    if (message.Msg == WM_CONTEXTMENU)
      menuAt = TPoint{LParamX(message.LParam), LParamY(message.LParam)};
    return false;
  };
  // Odd numbers on purpose. The program sees 101, 51 as 50, 25, and converting that back would
  // give 100, 50, so the check fails if the system is handed the rounded position.
  SendMessageW(Hwnd(*window), WM_RBUTTONUP, 0, MakeLParam(101, 51));
  ASSERT_TRUE(menuAt);
  EXPECT_EQ(*menuAt, Point(window->ClientOrigin().X + 101, window->ClientOrigin().Y + 51));
}

TEST_F(Win32HostTest, ANewDensityFromTheSystemResizesAtTheSuggestedCorner) {
  struct Case {
    const char* what;
    // 0 follows the system; any other value holds the scale whatever density arrives.
    int fixed;
    UINT dpi;
    int scale;
  };
  // Halves round up: 144 / 96 = 1.5 gives 2 and 240 / 96 = 2.5 gives 3, while 1.25 gives 1. In the
  // last two rows the fixed scale wins over the density.
  const Case cases[] = {
      {"200 %", 0, 192, 2},
      {"150 %", 0, 144, 2},
      {"125 %", 0, 120, 1},
      {"250 %", 0, 240, 3},
      {"100 %", 0, 96, 1},
      {"200 %, the scale fixed at 1", 1, 192, 1},
      {"100 %, the scale fixed at 3", 3, 96, 3},
  };
  for (const Case& c : cases) {
    TRecordingClient client;
    // A new window for each row, so that no density or fixed scale carries over from the row
    // before.
    const auto window = MakeWindow(client);
    window->SetFixedScale(c.fixed);
    window->Show(false);
    Host.ProcessMessages();
    TBitmap frame;
    FillPattern(frame, 75, 150);
    window->Present(frame, frame.BoundsRect());

    // The system first asks for the size at the density; the answer is the
    // rectangle it then suggests.
    SIZE size{};
    // A nonzero answer tells the system that the size was filled in. It is the outer size, frame
    // included, and it is already worked out for the new density while the window still has its
    // old scale.
    ASSERT_TRUE(
        SendMessageW(Hwnd(*window), WM_GETDPISCALEDSIZE, c.dpi, reinterpret_cast<LPARAM>(&size)))
        << c.what;
    client.Messages.clear();
    // The corner differs from the window's 40, 30, so the change brings a move as well as a new
    // size, and exactly one WM_MOVE is expected below.
    RECT suggested{200, 100, 200 + size.cx, 100 + size.cy};
    SendMessageW(Hwnd(*window), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window->Scale(), c.scale) << c.what;
    EXPECT_EQ(window->WindowRect(), Rect(200, 100, 200 + size.cx, 100 + size.cy)) << c.what;
    EXPECT_EQ(ClientSize(*window).cx, 75 * c.scale) << c.what;
    EXPECT_EQ(ClientSize(*window).cy, 150 * c.scale) << c.what;
    // The move is told before the density, which the program hears last.
    ASSERT_FALSE(client.Messages.empty()) << c.what;
    EXPECT_EQ(client.Messages.back(), WM_DPICHANGED) << c.what;
    EXPECT_EQ(client.Count(WM_DPICHANGED), 1) << c.what;
    EXPECT_EQ(client.Count(WM_MOVE), 1) << c.what;
    // The program has not drawn again since the change, so this paint shows the kept frame at the
    // new scale.
    UpdateWindow(Hwnd(*window));
    EXPECT_TRUE(ShowsEnlarged(*window, frame, c.scale)) << c.what;
  }
}

// Where a frame presented at scale 2 is see-through, the desktop's own
// pixels show, one for one, not one per block.
TEST_F(Win32HostTest, WhereTheFrameIsSeeThroughTheDesktopShowsAtTheScreensPixels) {
  // The wallpaper is as large as the screen, so its pixel (x, y) lies at screen pixel (x, y). The
  // comparison at the end relies on that.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  TBitmap wallpaper;
  FillPattern(wallpaper, width, height);
  wchar_t folder[MAX_PATH] = {};
  ASSERT_TRUE(GetTempPathW(MAX_PATH, folder));
  const std::wstring path = std::wstring(folder) + L"morvane-wallpaper.bmp";
  const std::vector<std::uint8_t> bytes = EncodeBmp(wallpaper, 24);
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the system is asked to load it.
  std::ofstream(std::filesystem::path(path), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  wchar_t before[MAX_PATH] = {};
  // The old wallpaper has to be read before the new one is set, or there would be nothing to go
  // back to.
  SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, before, 0);
  // The final 0 keeps the change out of the user's stored profile.
  ASSERT_TRUE(
      SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(path.c_str()), 0));
  // Puts the wallpaper back and then deletes the file, even when a failed ASSERT leaves the test
  // early. It is made before the client and the window and so is destroyed after them. Wallpaper
  // points into the array above, which outlives it.
  struct TRestore {
    wchar_t* Wallpaper;
    std::wstring Path;
    ~TRestore() {
      SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, Wallpaper, 0);
      DeleteFileW(Path.c_str());
    }
  } restore{before, path};

  TRecordingClient client;
  const auto window = MakeWindow(client, 100, 80);
  window->SetFixedScale(2);
  window->Show(false);
  Host.ProcessMessages();
  TBitmap frame;
  FillPattern(frame, 75, 150);
  // Narrows the canvas to the rectangle from (10, 20) to (40, 60), so that only this part of the
  // frame is marked as see-through.
  frame.Canvas().Attach(&frame, TPoint{}, Rect(10, 20, 40, 60));
  MarkSeeThrough(frame.Canvas());
  window->Present(frame, frame.BoundsRect());

  const SIZE size = ClientSize(*window);
  const TDib shot = CreateDib(size.cx, size.cy);
  ASSERT_TRUE(shot.Bitmap);
  {
    const TWindowDC dc(Hwnd(*window));
    const TMemoryDC memory(CreateCompatibleDC(dc.Get()));
    const TSelection selected(memory.get(), shot.Bitmap.get());
    BitBlt(memory.get(), 0, 0, size.cx, size.cy, dc.Get(), 0, 0, SRCCOPY);
    GdiFlush();
  }
  const TPoint origin = window->ClientOrigin();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      // The marked rectangle at scale 2: 10 to 40 becomes 20 to 80, and 20 to 60 becomes 40 to
      // 120.
      const bool through = x >= 20 && x < 80 && y >= 40 && y < 120;
      // Inside, each client pixel has a wallpaper pixel of its own. Outside, x / 2 and y / 2 give
      // the frame's pixel, so client pixels 0 and 1 both show frame pixel 0.
      const TPixel expected =
          through ? wallpaper.Pixel(origin.X + x, origin.Y + y) : frame.Pixel(x / 2, y / 2);
      ASSERT_EQ(shot.Bits[y * size.cx + x] & 0xFFFFFFu, expected) << x << "," << y;
    }
}

TEST_F(Win32HostTest, TheMonitorsAreTheSystemsWithWorkAreasAndDensity) {
  const std::vector<TMonitor> monitors = Host.Monitors();
  // SM_CMONITORS counts the monitors that belong to the desktop, so the host may neither drop one
  // nor add one.
  ASSERT_EQ(monitors.size(), static_cast<std::size_t>(GetSystemMetrics(SM_CMONITORS)));
  const auto primary =
      std::find_if(monitors.begin(), monitors.end(), [](const TMonitor& m) { return m.Primary; });
  ASSERT_NE(primary, monitors.end());
  EXPECT_EQ(
      std::count_if(monitors.begin(), monitors.end(), [](const TMonitor& m) { return m.Primary; }),
      1);
  // The primary monitor has its upper left corner at 0, 0 by definition.
  EXPECT_EQ(primary->Bounds,
            Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(primary->WorkArea, Rect(work.left, work.top, work.right, work.bottom));
  const TWindowDC screen(nullptr);
  // An exact comparison is enough, as both sides are the same whole number divided by 96. The
  // ratio is not rounded here, unlike a window's scale.
  EXPECT_EQ(primary->Scale, GetDeviceCaps(screen.Get(), LOGPIXELSX) / 96.0);
}

// What the system tells every window of the monitors reaches the program
// as it comes. (Wine tells only the windows on screen.)
TEST_F(Win32HostTest, ChangesOfTheMonitorsReachTheProgram) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  window->Show(false);
  Host.ProcessMessages();
  std::vector<TMessage> seen;
  // The whole message is kept, so that both parameters can be compared. Returning false lets the
  // system's default handling run as usual.
  client.OnMessage = [&](TMessage& message) {
    if (message.Msg == WM_DISPLAYCHANGE || message.Msg == WM_SETTINGCHANGE) seen.push_back(message);
    return false;
  };
  // The messages are only told; the monitors themselves do not change.
  const TMessage told[] = {
      {WM_DISPLAYCHANGE, 32, MakeLParam(1024, 768), 0},
      {WM_SETTINGCHANGE, SPI_SETWORKAREA, 0, 0},
  };
  for (const TMessage& m : told) {
    seen.clear();
    DWORD_PTR result = 0;
    // A broadcast goes to the top-level windows of other programs too. The time limit and
    // SMTO_ABORTIFHUNG keep one that does not answer from holding up the test.
    SendMessageTimeoutW(HWND_BROADCAST, m.Msg, m.WParam, m.LParam, SMTO_ABORTIFHUNG, 2000, &result);
    ASSERT_EQ(seen.size(), 1u) << m.Msg;
    EXPECT_EQ(seen[0].WParam, m.WParam) << m.Msg;
    EXPECT_EQ(seen[0].LParam, m.LParam) << m.Msg;
  }
}

// Wine takes the screen's density from the LogPixels setting, read by each
// process as it starts. For as long as it lives, the processes started
// meanwhile see another density; afterwards the setting is as before.
class TLogPixels {
 public:
  explicit TLogPixels(DWORD dpi) {
    HKEY key = nullptr;
    // Opens the key, or makes it when it does not exist yet, with just the rights to read and set
    // values.
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                    KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
    FKey.reset(key);
    DWORD size = sizeof(FBefore);
    // Whether the value existed is kept apart from its number, because the destructor must delete
    // a value that was not there and not write a 0. This has to be read before Set overwrites it.
    FHadValue = RegQueryValueExW(FKey.get(), L"LogPixels", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(&FBefore), &size) == ERROR_SUCCESS;
    Set(dpi);
  }
  ~TLogPixels() {
    if (FHadValue)
      Set(FBefore);
    else
      RegDeleteValueW(FKey.get(), L"LogPixels");
  }
  // A copy would restore the setting a second time, perhaps while the first object still needs it
  // changed.
  TLogPixels(const TLogPixels&) = delete;
  TLogPixels& operator=(const TLogPixels&) = delete;

 private:
  void Set(DWORD dpi) {
    RegSetValueExW(FKey.get(), L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                   sizeof(dpi));
  }
  TKeyHandle FKey;
  DWORD FBefore = 0;
  bool FHadValue = false;
};

// This suite's one test in a process of its own; its exit code.
DWORD RunAlone(const std::wstring& test) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The quotes hold a path with spaces together. Tests named DISABLED_ are skipped unless the
  // first option is given, and the filter keeps the new process to the single test, so it starts
  // no further processes.
  std::wstring commandLine =
      L"\"" + std::wstring(self) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  // CreateProcessW may write to the command line, so it gets the string's own buffer and not a
  // constant. The codes 1000 to 1002 tell a failure to start, a wait that did not end in time and
  // an unread exit code from the 0 or 1 of the test run.
  if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started))
    return 1000;
  // The caller owns both handles, the thread's included, although only the process is waited for.
  const TKernelHandle process(started.hProcess);
  const TKernelHandle thread(started.hThread);
  if (WaitForSingleObject(process.get(), 120000) != WAIT_OBJECT_0) return 1001;
  DWORD code = 1002;
  GetExitCodeProcess(process.get(), &code);
  return code;
}

TEST_F(Win32HostTest, AtADensityOf192TheWindowIsShownAtScale2) {
  // Has to live until RunAlone returns, since the new process reads the setting at its start. This
  // process has already read its own density and keeps it.
  const TLogPixels dense(192);
  EXPECT_EQ(RunAlone(L"Win32HostTest.DISABLED_InAProcessAt192DotsPerInch"), 0u);
}

// Run by the test above, at LogPixels 192.
TEST_F(Win32HostTest, DISABLED_InAProcessAt192DotsPerInch) {
  const TWindowDC screen(nullptr);
  // Stops here if the setting had no effect, since the sizes below would then fail for a
  // misleading reason.
  ASSERT_EQ(GetDeviceCaps(screen.Get(), LOGPIXELSX), 192);
  TRecordingClient client;
  const auto window = MakeWindow(client);
  EXPECT_EQ(window->Scale(), 2);
  EXPECT_EQ(ClientSize(*window).cx, 150);
  EXPECT_EQ(ClientSize(*window).cy, 300);
  EXPECT_EQ(Corner(*window), Point(40, 30));
  const std::vector<TMonitor> monitors = Host.Monitors();
  ASSERT_FALSE(monitors.empty());
  for (const TMonitor& m : monitors) EXPECT_EQ(m.Scale, 2.0);
  // A fixed scale also overrides the system downwards: 1 on a screen that asks for 2.
  window->SetFixedScale(1);
  EXPECT_EQ(window->Scale(), 1);
  EXPECT_EQ(ClientSize(*window).cx, 75);
  EXPECT_EQ(ClientSize(*window).cy, 150);
}

TEST_F(Win32HostTest, TimersFireFromTheMessageLoopUntilKilled) {
  int fired = 0;
  const int timer = Host.SetTimer(10, [&] { ++fired; });
  ASSERT_NE(timer, 0);
  // Sleeping handles no messages, so the function runs only inside ProcessMessages. Several
  // periods that pass meanwhile may arrive as one tick, hence at least 1 and not 6.
  Sleep(60);
  Host.ProcessMessages();
  EXPECT_GE(fired, 1);
  Host.KillTimer(timer);
  // Reset after the timer is killed, so that a tick still waiting in the queue would show as well.
  fired = 0;
  Sleep(60);
  Host.ProcessMessages();
  EXPECT_EQ(fired, 0);
}

TEST_F(Win32HostTest, TheShellsTaskbarMessageArrivesUnderTheProgramsNumber) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  // The system hands out this number at run time, so it cannot be a constant. The host has to
  // translate it to WM_TASKBARCREATED, which is what the program is expected to receive.
  ASSERT_NE(Win32.TaskbarCreatedMessage(), 0u);
  PostMessageW(Hwnd(*window), Win32.TaskbarCreatedMessage(), 0, 0);
  Host.ProcessMessages();
  EXPECT_EQ(client.Count(WM_TASKBARCREATED), 1);
}

TEST_F(Win32HostTest, TheNamedMutexTellsASecondCreation) {
  // The process id keeps test runs at the same time from finding each other's mutex.
  const std::string name = "MorvaneTest-" + std::to_string(GetCurrentProcessId());
  std::uint32_t first = 0, second = 0;
  EXPECT_NE(Host.CreateMutex(name, first), 0u);
  EXPECT_NE(first, ERROR_ALREADY_EXISTS);
  // The second creation succeeds too and returns a handle; only the error value tells that the
  // name was already taken.
  EXPECT_NE(Host.CreateMutex(name, second), 0u);
  EXPECT_EQ(second, ERROR_ALREADY_EXISTS);
}

TEST_F(Win32HostTest, AnErrorInAHandlerComesBackThroughTheSystem) {
  TRecordingClient client;
  const auto window = MakeWindow(client);
  // A C++ exception must not unwind through the system's frames between the window procedure and
  // the caller. The host therefore has to hold it and raise it again once the system has returned.
  client.OnMessage = [](TMessage& message) -> bool {
    if (message.Msg == WM_USER + 7) throw std::runtime_error("handler failed");
    return false;
  };
  EXPECT_THROW(Host.SendMessage(window->Handle(), WM_USER + 7, 0, 0), std::runtime_error);
  // Posting only queues the message, so the error appears later, out of the message loop. The
  // timer below takes the same way out, but starts from a function and not from a window's
  // message.
  PostMessageW(Hwnd(*window), WM_USER + 7, 0, 0);
  EXPECT_THROW(Host.ProcessMessages(), std::runtime_error);
  const int timer = Host.SetTimer(10, [] { throw std::runtime_error("tick failed"); });
  Sleep(30);
  EXPECT_THROW(Host.ProcessMessages(), std::runtime_error);
  Host.KillTimer(timer);
}

}  // namespace
