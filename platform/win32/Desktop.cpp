/*
 * Renders the desktop background into a bitmap in memory. The system's own erase handling is asked
 * to paint first; if it reports that it did not, the colour and wallpaper are drawn here from the
 * user's settings. Both draw through a device context shifted to screen coordinates, and the
 * finished pixels are then copied row by row into the caller's picture.
 */
#include "platform/win32/Desktop.h"

#include <algorithm>

#include "platform/win32/Dib.h"
#include "platform/win32/RegistryKeyStore.h"

namespace {

enum class TWallpaperStyle { Centre, Tile, Stretch };

// Tiling is looked at first and wins over stretching. With TileWallpaper "0" and WallpaperStyle
// "2" the result is Stretch; a missing key or value leads to Centre.
TWallpaperStyle WallpaperStyle() {
  TRegistryKeyStore store;
  const std::unique_ptr<TStoreKey> key = store.OpenKey("Control Panel\\Desktop", false);
  if (!key) return TWallpaperStyle::Centre;
  if (key->ValueData("TileWallpaper").value_or("").starts_with("1")) return TWallpaperStyle::Tile;
  if (key->ValueData("WallpaperStyle").value_or("").starts_with("2"))
    return TWallpaperStyle::Stretch;
  return TWallpaperStyle::Centre;
}

// The desktop as the shell draws it: its colour, then the wallpaper file,
// centred, tiled or stretched as the user's settings say. For systems whose
// default handling of the desktop's erase paints nothing (Wine).
void PaintShellDesktop(HDC dc) {
  RECT desktop{};
  GetClientRect(GetDesktopWindow(), &desktop);
  FillRect(dc, &desktop, GetSysColorBrush(COLOR_DESKTOP));
  wchar_t path[MAX_PATH] = {};
  // With no wallpaper set, or a file that does not load below, the plain colour already painted
  // stays.
  if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0) || !path[0]) return;
  const TBitmapHandle wallpaper(static_cast<HBITMAP>(
      LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  BITMAP size{};
  if (!wallpaper || !GetObjectW(wallpaper.get(), sizeof(size), &size)) return;
  const TMemoryDC source(CreateCompatibleDC(dc));
  // Declared last, so it goes first: the bitmap is deselected before its context and then the
  // bitmap itself are deleted.
  const TSelection selected(source.get(), wallpaper.get());
  const int width = desktop.right - desktop.left;
  const int height = desktop.bottom - desktop.top;
  switch (WallpaperStyle()) {
    case TWallpaperStyle::Tile:
      // The last tiles may reach past the edge, where they are clipped: 800 pixels wide on 1920,
      // they start at 0, 800 and 1600.
      for (int y = 0; y < height; y += size.bmHeight)
        for (int x = 0; x < width; x += size.bmWidth)
          BitBlt(dc, x, y, size.bmWidth, size.bmHeight, source.get(), 0, 0, SRCCOPY);
      break;
    case TWallpaperStyle::Stretch:
      SetStretchBltMode(dc, COLORONCOLOR);
      StretchBlt(dc, 0, 0, width, height, source.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
      break;
    case TWallpaperStyle::Centre:
      // A wallpaper larger than the desktop gets a negative offset and loses the same on both
      // sides: 2560 on 1920 starts at -320.
      BitBlt(dc, (width - size.bmWidth) / 2, (height - size.bmHeight) / 2, size.bmWidth,
             size.bmHeight, source.get(), 0, 0, SRCCOPY);
      break;
  }
}

}  // namespace

void PaintDesktopPicture(TPoint screenOrigin, TBitmap& picture) {
  if (picture.Empty()) return;
  const TDib surface = CreateDib(picture.Width(), picture.Height());
  if (!surface.Bitmap) return;
  {
    const TWindowDC screen(nullptr);
    const TMemoryDC dc(CreateCompatibleDC(screen.Get()));
    const TSelection selected(dc.get(), surface.Bitmap.get());
    // Logical coordinates are the screen's, so that the wallpaper lines up
    // with the desktop.
    SetWindowOrgEx(dc.get(), screenOrigin.X, screenOrigin.Y, nullptr);
    const auto erase = reinterpret_cast<WPARAM>(dc.get());
    if (!DefWindowProcA(GetDesktopWindow(), WM_ICONERASEBKGND, erase, 0))
      PaintShellDesktop(dc.get());
    // GDI may hold drawing calls back in a batch; they must be carried out before the pixels are
    // read directly.
    GdiFlush();
  }
  const std::size_t width = picture.Width();
  // Clears the top byte of each pixel, which is no part of the colour: 0xFF336699 becomes
  // 0x00336699.
  for (int y = 0; y < picture.Height(); ++y)
    std::transform(surface.Bits + y * width, surface.Bits + (y + 1) * width, picture.ScanLine(y),
                   [](TPixel p) { return p & 0x00FFFFFFu; });
}
