/*
 * Builds BMP files in memory and returns them as byte vectors. Both encoders check sizes and
 * counts first, then let Headers start the vector, because the sizes and pixel offset written
 * there must agree with the bytes that follow. Rows are appended from the last to the first, each
 * padded to the stride, and the 8 bit form puts its colour table before them.
 */
#include "tools/imagefiles/BmpWriter.h"

#include "platform/formats/BmpFormat.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// File header and info header of an uncompressed bottom-up file.
std::vector<std::uint8_t> Headers(int width, int height, int bitCount, std::size_t paletteSize) {
  // Colour table entries take four bytes each: after headers of 14 and 40 bytes, 256 colours put
  // the pixels at offset 1078.
  const std::size_t offset = BmpFileHeaderSize + BmpInfoHeaderSize + paletteSize * 4;
  const std::size_t imageSize = BmpStride(width, bitCount) * height;
  std::vector<std::uint8_t> out;
  out.reserve(offset + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(offset + imageSize));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(offset));
  Put32(out, BmpInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(width));
  // A positive height is what tells a reader that the rows are bottom-up.
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bitCount));
  Put32(out, 0);  // uncompressed
  Put32(out, static_cast<std::uint32_t>(imageSize));
  // The field counts pixels per metre: 96 / 0.0254 is about 3779.5, rounded up.
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  Put32(out, static_cast<std::uint32_t>(paletteSize));
  Put32(out, 0);
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap, int bitCount) {
  if (bitCount != 24 && bitCount != 32) throw EInvalidGraphic("BMP writing needs 24 or 32 bits");
  if (bitmap.Empty()) throw EInvalidGraphic("cannot write an empty bitmap");
  std::vector<std::uint8_t> out = Headers(bitmap.Width(), bitmap.Height(), bitCount, 0);
  // Three pixels at 24 bits take 9 bytes, so 3 bytes of padding bring the row to a multiple of
  // four.
  const std::size_t padding = BmpStride(bitmap.Width(), bitCount) -
                              static_cast<std::size_t>(bitmap.Width()) * (bitCount / 8);
  for (int y = bitmap.Height() - 1; y >= 0; --y) {
    const TPixel* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      out.push_back(static_cast<std::uint8_t>(row[x]));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
      // The fourth byte is zero whatever the pixel's top byte holds.
      if (bitCount == 32) out.push_back(0);
    }
    out.insert(out.end(), padding, 0);
  }
  return out;
}

std::vector<std::uint8_t> EncodeBmp8(int width, int height, std::span<const TPixel> palette,
                                     std::span<const std::uint8_t> indices) {
  if (width <= 0 || height <= 0 || width > TBitmap::MaxSide || height > TBitmap::MaxSide)
    throw EInvalidGraphic("bad BMP size");
  if (palette.empty() || palette.size() > 256) throw EInvalidGraphic("bad colour table size");
  // With the count exact, no row taken by subspan below reaches past the indices.
  if (indices.size() != static_cast<std::size_t>(width) * height)
    throw EInvalidGraphic("index count does not match the size");
  std::vector<std::uint8_t> out = Headers(width, height, 8, palette.size());
  for (TPixel c : palette) {
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c >> 16));
    out.push_back(0);
  }
  const std::size_t padding = BmpStride(width, 8) - static_cast<std::size_t>(width);
  for (int y = height - 1; y >= 0; --y) {
    const auto row = indices.subspan(static_cast<std::size_t>(y) * width, width);
    for (std::uint8_t index : row) {
      // With 16 colours, index 16 is already refused; a table of 256 takes every byte.
      if (index >= palette.size()) throw EInvalidGraphic("pixel index outside the colour table");
      out.push_back(index);
    }
    out.insert(out.end(), padding, 0);
  }
  return out;
}
