// Reading of Windows BMP files. Files are untrusted input: every size and
// offset is checked before use, and anything that is not a readable
// uncompressed BMP raises EInvalidGraphic.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/Graphics.h"

struct TBmpImage {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;        // 1, 4, 8, 24 or 32
  bool TopDown = false;    // rows stored top first
  std::vector<TPixel> Palette;         // the colour table of 1, 4 and 8 bit files
  std::vector<std::uint8_t> Indices;   // palette index per pixel, rows top-down
  std::vector<TPixel> Pixels;          // colour per pixel, rows top-down
};

// The width and height the file states, before any pixel is read; nothing
// when the bytes do not start as a BMP file.
std::optional<TPoint> BmpDimensions(std::span<const std::uint8_t> bytes);

// Reads 1, 4 and 8 bit files with a colour table and 24 and 32 bit files,
// uncompressed, stored bottom-up or top-down.
TBmpImage DecodeBmp(std::span<const std::uint8_t> bytes);

// Puts the picture of a BMP file into the bitmap; a file that cannot be read
// leaves the bitmap as it was.
void LoadBmp(TBitmap& bitmap, std::span<const std::uint8_t> bytes);
