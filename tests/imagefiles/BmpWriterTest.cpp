#include <gtest/gtest.h>

#include <vector>

#include "platform/formats/BmpFile.h"
#include "tools/imagefiles/BmpWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr TPixel White = RGBPixel(255, 255, 255);
constexpr TPixel Black = RGBPixel(0, 0, 0);
constexpr TPixel Grey = RGBPixel(128, 128, 128);

// Read back by the program's own reader. The sizes are counted by hand, since
// writer and reader share the row layout.
TEST(BmpWrite, RoundTrips) {
  TBitmap b(5, 3);  // 5 pixels of 3 bytes need row padding
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) b.ScanLine(y)[x] = RGBPixel(x * 40, y * 80, 7);
  struct Case {
    int Bits;
    std::size_t Size;  // both headers, then 3 rows of 16 or 20 bytes
  };
  for (const Case c : {Case{24, 14 + 40 + 3 * 16}, Case{32, 14 + 40 + 3 * 20}}) {
    const Bytes file = EncodeBmp(b, c.Bits);
    EXPECT_EQ(file.size(), c.Size) << c.Bits;
    TBitmap back;
    LoadBmp(back, file);
    EXPECT_TRUE(back.SamePixels(b)) << c.Bits;
    EXPECT_EQ(DecodeBmp(file).BitCount, c.Bits);
  }
  const std::vector<TPixel> palette = {White, Grey, Black};
  const std::vector<std::uint8_t> indices = {0, 1, 2, 2, 1, 0};
  const Bytes file = EncodeBmp8(3, 2, palette, indices);
  EXPECT_EQ(file.size(), 14u + 40 + 3 * 4 + 2 * 4);
  const TBmpImage image = DecodeBmp(file);
  EXPECT_EQ(image.BitCount, 8);
  EXPECT_FALSE(image.TopDown);
  EXPECT_EQ(image.Palette, palette);
  EXPECT_EQ(image.Indices, indices);

  EXPECT_THROW(EncodeBmp(b, 8), EInvalidGraphic);
  EXPECT_THROW(EncodeBmp(TBitmap(), 24), EInvalidGraphic);
  EXPECT_THROW(EncodeBmp8(3, 2, palette, std::vector<std::uint8_t>{0, 1, 3, 0, 0, 0}),
               EInvalidGraphic);
  EXPECT_THROW(EncodeBmp8(3, 3, palette, indices), EInvalidGraphic);
}

}  // namespace
