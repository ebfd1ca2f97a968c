// Writing of PNG files, for previews and snapshots of frames. Our own code:
// a zlib stream of fixed-Huffman deflate blocks with a greedy LZ77 matcher,
// which is small, exact and reproducible byte for byte.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Graphics.h"

// A PNG file of the bitmap: 8-bit RGB, not interlaced, no filter on the rows.
// Raises EInvalidGraphic for an empty bitmap.
std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap);
