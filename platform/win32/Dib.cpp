/*
 * Creates 32-bit top-down bitmaps whose pixels lie in memory that the program can address.
 */
#include "platform/win32/Dib.h"

BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

TDib CreateDib(int width, int height) {
  const BITMAPINFO info = TopDownInfo(width, height);
  void* bits = nullptr;
  TDib dib;
  dib.Bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // The pixels belong to the bitmap and go with it, so Bits must not be used after Bitmap is
  // released.
  if (dib.Bitmap) dib.Bits = static_cast<TPixel*>(bits);
  return dib;
}
