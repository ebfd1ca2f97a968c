// Reading and writing of Windows BMP files. Files are untrusted input: every
// size and offset is checked before use, and anything that is not a readable
// uncompressed BMP raises EInvalidGraphic.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Graphics.h"

struct TBmpImage {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;        // 1, 4, 8, 24 or 32
  bool TopDown = false;    // rows stored top first
  std::vector<TPixel> Palette;         // the colour table of 1, 4 and 8 bit files
  std::vector<std::uint8_t> Indices;   // palette index per pixel, rows top-down
  std::vector<TPixel> Pixels;          // colour per pixel, rows top-down
};

// Reads 1, 4 and 8 bit files with a colour table and 24 and 32 bit files,
// uncompressed, stored bottom-up or top-down.
TBmpImage DecodeBmp(std::span<const std::uint8_t> bytes);

// A bottom-up 24 or 32 bit file of the bitmap.
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap, int bitCount);

// A bottom-up 8 bit file with the given colour table (1 to 256 entries) and
// one index per pixel, rows top-down.
std::vector<std::uint8_t> EncodeBmp8(int width, int height, std::span<const TPixel> palette,
                                     std::span<const std::uint8_t> indices);
