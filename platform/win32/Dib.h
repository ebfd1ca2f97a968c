// A 32-bit top-down bitmap of the system's whose pixels the program reads
// and writes directly: the rows and the pixel layout of a TBitmap.
#pragma once

#include "platform/base/Types.h"
#include "platform/win32/Handles.h"

struct TDib {
  TBitmapHandle Bitmap;
  TPixel* Bits = nullptr;  // Width() * Height() pixels, rows top-down
};

// The description of such a bitmap's pixels.
BITMAPINFO TopDownInfo(int width, int height);

// An empty Bitmap when it cannot be made.
TDib CreateDib(int width, int height);
