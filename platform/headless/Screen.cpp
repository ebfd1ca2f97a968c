#include "platform/headless/Screen.h"

#include "platform/DialogFrame.h"
#include "platform/headless/WindowStack.h"

namespace {

constexpr TColor DesktopColor = 0x808000;  // teal
constexpr TColor ForeignColor = 0xA09090;

void DrawFrame(TCanvas& canvas, const TRect& outer, int width) {
  for (int i = 0; i < width; ++i) {
    const TRect ring = Rect(outer.Left + i, outer.Top + i, outer.Right - i, outer.Bottom - i);
    for (int x = ring.Left; x < ring.Right; ++x) {
      canvas.SetPixel(x, ring.Top, DialogFrameLit[i]);
      canvas.SetPixel(x, ring.Bottom - 1, DialogFrameShaded[i]);
    }
    for (int y = ring.Top; y < ring.Bottom; ++y) {
      canvas.SetPixel(ring.Left, y, DialogFrameLit[i]);
      canvas.SetPixel(ring.Right - 1, y, DialogFrameShaded[i]);
    }
  }
}

}  // namespace

void TScreen::SetWallpaper(const TBitmap* wallpaper) {
  if (!wallpaper) {
    FWallpaper.reset();
    return;
  }
  if (!FWallpaper) FWallpaper = std::make_unique<TBitmap>();
  FWallpaper->Assign(wallpaper);
}

void TScreen::PaintDesktop(TCanvas& canvas, TPoint screenOrigin) const {
  if (FWallpaper) {
    canvas.Draw(-screenOrigin.X, -screenOrigin.Y, *FWallpaper);
    return;
  }
  canvas.Brush().Color = DesktopColor;
  canvas.Brush().Style = bsSolid;
  canvas.FillRect(
      Rect(-screenOrigin.X, -screenOrigin.Y, Width - screenOrigin.X, Height - screenOrigin.Y));
}

void TScreen::Compose(TBitmap& screen) const {
  screen.SetSize(Width, Height);
  TCanvas& canvas = screen.Canvas();
  PaintDesktop(canvas, TPoint{});
  const std::vector<THandle> shown = FWindows.ZOrder();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    const THeadlessWindow& w = *FWindows.Window(*it);
    if (w.Foreign()) {
      canvas.Brush().Color = ForeignColor;
      canvas.FillRect(w.WindowRect());
      continue;
    }
    DrawFrame(canvas, w.WindowRect(), w.Frame());
    const TRect client = w.ClientRectOnScreen();
    canvas.Draw(client.Left, client.Top, w.Presented());
  }
}
