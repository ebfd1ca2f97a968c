// Writing of Windows BMP files, for the artwork and for frames that tests and
// tools keep. The files are uncompressed and stored bottom-up, the form every
// reader takes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Graphics.h"

// A 24 or 32 bit file of the bitmap. Raises EInvalidGraphic for another bit
// count or an empty bitmap.
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap, int bitCount);

// An 8 bit file with the given colour table (1 to 256 entries) and one index
// per pixel, rows top-down. Raises EInvalidGraphic for a bad size or table, or
// an index outside the table.
std::vector<std::uint8_t> EncodeBmp8(int width, int height, std::span<const TPixel> palette,
                                     std::span<const std::uint8_t> indices);
