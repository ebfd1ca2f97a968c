/*
 * Converts between BMP file bytes and pictures in memory. Decoding reads the header fields through
 * a bounds-checked reader, validates them, loads the colour table and then unpacks the rows into
 * top-down order. Both encoders build the headers with the same helper and append the rows bottom
 * first, padded to the stride that decoding also uses. Bad input on either side ends in
 * EInvalidGraphic, so a caller gets a complete result or none.
 */
#include "platform/BmpFile.h"

#include <string>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

[[noreturn]] void Fail(const std::string& why) { throw EInvalidGraphic("invalid BMP: " + why); }

// Reads little-endian fields at absolute offsets, byte by byte, so alignment does not matter. It
// only borrows the bytes, which must outlive it.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

  std::uint32_t U32(std::size_t at) const {
    Need(at, 4);
    // The top byte is widened to unsigned before the shift, because a value of 0x80 or more would
    // otherwise reach the sign bit of an int.
    return FBytes[at] | FBytes[at + 1] << 8 | FBytes[at + 2] << 16 |
           static_cast<std::uint32_t>(FBytes[at + 3]) << 24;
  }
  std::uint16_t U16(std::size_t at) const {
    Need(at, 2);
    return static_cast<std::uint16_t>(FBytes[at] | FBytes[at + 1] << 8);
  }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  std::uint8_t U8(std::size_t at) const {
    Need(at, 1);
    return FBytes[at];
  }
  void Need(std::size_t at, std::size_t count) const {
    // Comparing with the remaining length, rather than testing at + count, keeps a huge count from
    // wrapping round. The first test keeps the subtraction from going below zero.
    if (at > FBytes.size() || count > FBytes.size() - at) Fail("the file is truncated");
  }
  std::size_t Size() const { return FBytes.size(); }

 private:
  std::span<const std::uint8_t> FBytes;
};

// Keeps only the low 16 bits of v, low byte first; Put32 relies on this for its two halves.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Bytes per stored row, rounded up to a multiple of four. Five pixels at 24 bits are 120 bits:
// (120 + 31) / 32 * 4 = 16 bytes, of which 15 hold pixels.
std::size_t Stride(int width, int bitCount) {
  return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

// File header and info header of an uncompressed bottom-up file.
std::vector<std::uint8_t> Headers(int width, int height, int bitCount, std::size_t paletteSize) {
  // Each palette entry takes four bytes, so a full table of 256 puts the pixels at 14 + 40 + 1024
  // = 1078.
  const std::size_t offset = FileHeaderSize + InfoHeaderSize + paletteSize * 4;
  const std::size_t imageSize = Stride(width, bitCount) * height;
  std::vector<std::uint8_t> out;
  out.reserve(offset + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(offset + imageSize));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(offset));
  Put32(out, InfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(width));
  // A positive height declares the rows bottom-up, so the encoders must append the last row first.
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bitCount));
  Put32(out, 0);  // uncompressed
  Put32(out, static_cast<std::uint32_t>(imageSize));
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  Put32(out, static_cast<std::uint32_t>(paletteSize));
  Put32(out, 0);
  return out;
}

}  // namespace

TBmpImage DecodeBmp(std::span<const std::uint8_t> bytes) {
  const Reader in(bytes);
  // The size test comes first: it puts all the fixed offsets read below, up to byte 49, inside the
  // file, and keeps the next subtraction from wrapping.
  if (in.Size() < FileHeaderSize + InfoHeaderSize || in.U8(0) != 'B' || in.U8(1) != 'M')
    Fail("not a BMP file");
  const std::uint32_t pixelOffset = in.U32(10);
  const std::uint32_t headerSize = in.U32(14);
  // Longer headers are accepted; their extra fields are ignored, and the colour table is looked
  // for after them.
  if (headerSize < InfoHeaderSize || headerSize > in.Size() - FileHeaderSize)
    Fail("unsupported header size " + std::to_string(headerSize));
  const std::int32_t width = in.I32(18);
  const std::int32_t rawHeight = in.I32(22);
  const std::uint16_t planes = in.U16(26);
  const std::uint16_t bitCount = in.U16(28);
  const std::uint32_t compression = in.U32(30);
  const std::uint32_t colorsUsed = in.U32(46);

  if (planes != 1) Fail("plane count must be 1");
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
    Fail("unsupported bit count " + std::to_string(bitCount));
  if (compression != 0) Fail("compressed files are not supported");
  // This value has no positive counterpart in 32 bits, so it must be refused before the negation
  // below.
  if (rawHeight == INT32_MIN) Fail("bad height");
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (width <= 0 || height <= 0) Fail("the image is empty");
  // The product is taken in 64 bits, and the limits are applied before any buffer is sized from
  // these numbers.
  if (width > TBitmap::MaxSide || height > TBitmap::MaxSide ||
      static_cast<std::int64_t>(width) * height > TBitmap::MaxPixels)
    Fail("the image is too large");

  TBmpImage image;
  image.Width = width;
  image.Height = height;
  image.BitCount = bitCount;
  image.TopDown = rawHeight < 0;

  const std::size_t paletteAt = FileHeaderSize + headerSize;
  std::size_t paletteSize = 0;
  if (bitCount <= 8) {
    const std::uint32_t maxColors = 1u << bitCount;
    if (colorsUsed > maxColors) Fail("colour table larger than the bit count allows");
    // A count of 0 means a full table: 2, 16 or 256 entries for 1, 4 or 8 bits.
    paletteSize = colorsUsed == 0 ? maxColors : colorsUsed;
    in.Need(paletteAt, paletteSize * 4);
    image.Palette.reserve(paletteSize);
    for (std::size_t i = 0; i < paletteSize; ++i) {
      const std::size_t at = paletteAt + i * 4;
      // Entries are stored blue, green, red and an unused byte, hence the reversed order.
      image.Palette.push_back(RGBPixel(in.U8(at + 2), in.U8(at + 1), in.U8(at)));
    }
  }
  // For 24 and 32 bits paletteSize is 0, so only the headers are protected here. A gap before the
  // pixels is allowed.
  if (pixelOffset < paletteAt + paletteSize * 4) Fail("pixel data overlaps the headers");
  const std::size_t stride = Stride(width, bitCount);
  // Covers every row with its padding, so the row loop can slice the bytes without further checks.
  in.Need(pixelOffset, stride * static_cast<std::size_t>(height));

  const std::size_t count = static_cast<std::size_t>(width) * height;
  image.Pixels.resize(count);
  if (bitCount <= 8) image.Indices.resize(count);
  for (int row = 0; row < height; ++row) {
    // Rows are read in file order and placed top-down: in a bottom-up file of height 10, stored
    // row 0 becomes row 9.
    const int y = image.TopDown ? row : height - 1 - row;
    const std::size_t rowAt = pixelOffset + stride * static_cast<std::size_t>(row);
    const std::span<const std::uint8_t> src = bytes.subspan(rowAt, stride);
    TPixel* out = image.Pixels.data() + static_cast<std::size_t>(y) * width;
    if (bitCount <= 8) {
      std::uint8_t* indexOut = image.Indices.data() + static_cast<std::size_t>(y) * width;
      const int perByte = 8 / bitCount;
      const unsigned mask = (1u << bitCount) - 1;
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 lies in byte 1 with shift
        // (8 - 1 - 2) * 1 = 5; at 4 bits, x = 0 has shift 4.
        const int shift = (perByte - 1 - x % perByte) * bitCount;
        const unsigned index = src[x / perByte] >> shift & mask;
        // A table may be shorter than the bit count allows, so an index that fits the mask can
        // still lie beyond its end.
        if (index >= paletteSize) Fail("pixel index outside the colour table");
        indexOut[x] = static_cast<std::uint8_t>(index);
        out[x] = image.Palette[index];
      }
    } else {
      const int bytesPerPixel = bitCount / 8;
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = src.data() + static_cast<std::size_t>(x) * bytesPerPixel;
        // With 32 bits the fourth byte is skipped.
        out[x] = RGBPixel(p[2], p[1], p[0]);
      }
    }
  }
  return image;
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap, int bitCount) {
  if (bitCount != 24 && bitCount != 32) throw EInvalidGraphic("BMP writing needs 24 or 32 bits");
  if (bitmap.Empty()) throw EInvalidGraphic("cannot write an empty bitmap");
  std::vector<std::uint8_t> out = Headers(bitmap.Width(), bitmap.Height(), bitCount, 0);
  const std::size_t padding = Stride(bitmap.Width(), bitCount) -
                              static_cast<std::size_t>(bitmap.Width()) * (bitCount / 8);
  for (int y = bitmap.Height() - 1; y >= 0; --y) {
    const TPixel* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      out.push_back(static_cast<std::uint8_t>(row[x]));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
      // The pixel's top byte is not written out; the file gets 0 there.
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
  // The row slices below rely on this exact count.
  if (indices.size() != static_cast<std::size_t>(width) * height)
    throw EInvalidGraphic("index count does not match the size");
  std::vector<std::uint8_t> out = Headers(width, height, 8, palette.size());
  for (TPixel c : palette) {
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c >> 16));
    out.push_back(0);
  }
  const std::size_t padding = Stride(width, 8) - static_cast<std::size_t>(width);
  for (int y = height - 1; y >= 0; --y) {
    const auto row = indices.subspan(static_cast<std::size_t>(y) * width, width);
    for (std::uint8_t index : row) {
      // Checked while writing; the partly built output is discarded with the exception.
      if (index >= palette.size()) throw EInvalidGraphic("pixel index outside the colour table");
      out.push_back(index);
    }
    out.insert(out.end(), padding, 0);
  }
  return out;
}
