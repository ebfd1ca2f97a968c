// The walk of a PNG file's chunks, which our own code makes before a
// system's decoder sees the file, so that a file gets one verdict on every
// system and no decoder is asked for memory that the file cannot fill.
//
// A file passes when it is a PNG file from its signature to its IEND and
// nothing after: every chunk's length within the bytes left and its CRC
// right; IHDR first, with values the format allows; PLTE and tRNS where
// the format puts them and of the lengths it allows; the IDAT chunks one
// after another, holding one zlib stream that inflates to exactly the rows
// the header calls for, each with a filter type the format has, and, in a
// palette picture, no index past the palette. Other chunks are not read, but
// their lengths and CRCs are checked too.
#pragma once

#include <cstdint>
#include <span>

struct TPngHeader {
  int Width = 0;
  int Height = 0;
  int BitDepth = 0;
  int ColourType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool Interlaced = false;
  // Neither side larger than maxSide, nor than a bitmap can be.
  bool FitsIn(int maxSide) const;
};

// Walks the file; raises EInvalidGraphic at the first fault, with the chunk
// named ("invalid PNG: IDAT: bad CRC"). The pixels are inflated and checked
// only when the picture fits in maxSide, as only those are decoded.
TPngHeader CheckPngFile(std::span<const std::uint8_t> bytes, int maxSide);

// The CRC-32 of the format, over a chunk's type and data.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
