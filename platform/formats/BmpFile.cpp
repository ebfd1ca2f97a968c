#include "platform/formats/BmpFile.h"

#include <algorithm>
#include <string>

#include "platform/formats/BmpFormat.h"

namespace {

[[noreturn]] void Fail(const std::string& why) { throw EInvalidGraphic("invalid BMP: " + why); }

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

  std::uint32_t U32(std::size_t at) const {
    Need(at, 4);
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
    if (at > FBytes.size() || count > FBytes.size() - at) Fail("the file is truncated");
  }
  std::size_t Size() const { return FBytes.size(); }

 private:
  std::span<const std::uint8_t> FBytes;
};

}  // namespace

std::optional<TPoint> BmpDimensions(std::span<const std::uint8_t> bytes) {
  const Reader in(bytes);
  if (in.Size() < BmpFileHeaderSize + BmpInfoHeaderSize || in.U8(0) != 'B' || in.U8(1) != 'M')
    return std::nullopt;
  const std::int64_t height = in.I32(22);
  const auto side = [](std::int64_t v) {
    return static_cast<int>(std::min<std::int64_t>(v < 0 ? -v : v, INT32_MAX));
  };
  return TPoint{side(in.I32(18)), side(height)};
}

void LoadBmp(TBitmap& bitmap, std::span<const std::uint8_t> bytes) {
  TBmpImage image = DecodeBmp(bytes);
  bitmap.SetPixels(image.Width, image.Height, std::move(image.Pixels));
}

TBmpImage DecodeBmp(std::span<const std::uint8_t> bytes) {
  const Reader in(bytes);
  if (in.Size() < BmpFileHeaderSize + BmpInfoHeaderSize || in.U8(0) != 'B' || in.U8(1) != 'M')
    Fail("not a BMP file");
  const std::uint32_t pixelOffset = in.U32(10);
  const std::uint32_t headerSize = in.U32(14);
  if (headerSize < BmpInfoHeaderSize || headerSize > in.Size() - BmpFileHeaderSize)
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
  if (rawHeight == INT32_MIN) Fail("bad height");
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (width <= 0 || height <= 0) Fail("the image is empty");
  if (width > MaxPictureSide || height > MaxPictureSide ||
      static_cast<std::int64_t>(width) * height > MaxPicturePixels)
    Fail("the image is too large");

  TBmpImage image;
  image.Width = width;
  image.Height = height;
  image.BitCount = bitCount;
  image.TopDown = rawHeight < 0;

  const std::size_t paletteAt = BmpFileHeaderSize + headerSize;
  std::size_t paletteSize = 0;
  if (bitCount <= 8) {
    const std::uint32_t maxColors = 1u << bitCount;
    if (colorsUsed > maxColors) Fail("colour table larger than the bit count allows");
    paletteSize = colorsUsed == 0 ? maxColors : colorsUsed;
    in.Need(paletteAt, paletteSize * 4);
    image.Palette.reserve(paletteSize);
    for (std::size_t i = 0; i < paletteSize; ++i) {
      const std::size_t at = paletteAt + i * 4;
      image.Palette.push_back(RGBPixel(in.U8(at + 2), in.U8(at + 1), in.U8(at)));
    }
  }
  if (pixelOffset < paletteAt + paletteSize * 4) Fail("pixel data overlaps the headers");
  const std::size_t stride = BmpStride(width, bitCount);
  in.Need(pixelOffset, stride * static_cast<std::size_t>(height));

  const std::size_t count = static_cast<std::size_t>(width) * height;
  image.Pixels.resize(count);
  if (bitCount <= 8) image.Indices.resize(count);
  for (int row = 0; row < height; ++row) {
    const int y = image.TopDown ? row : height - 1 - row;
    const std::size_t rowAt = pixelOffset + stride * static_cast<std::size_t>(row);
    const std::span<const std::uint8_t> src = bytes.subspan(rowAt, stride);
    TPixel* out = image.Pixels.data() + static_cast<std::size_t>(y) * width;
    if (bitCount <= 8) {
      std::uint8_t* indexOut = image.Indices.data() + static_cast<std::size_t>(y) * width;
      const int perByte = 8 / bitCount;
      const unsigned mask = (1u << bitCount) - 1;
      for (int x = 0; x < width; ++x) {
        const int shift = (perByte - 1 - x % perByte) * bitCount;
        const unsigned index = src[x / perByte] >> shift & mask;
        if (index >= paletteSize) Fail("pixel index outside the colour table");
        indexOut[x] = static_cast<std::uint8_t>(index);
        out[x] = image.Palette[index];
      }
    } else {
      const int bytesPerPixel = bitCount / 8;
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = src.data() + static_cast<std::size_t>(x) * bytesPerPixel;
        out[x] = RGBPixel(p[2], p[1], p[0]);
      }
    }
  }
  return image;
}
