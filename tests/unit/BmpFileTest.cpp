/*
 * Checks the BMP decoder against files built in memory, one bit depth at a time, and then against
 * damaged ones. MakeBmp lays out headers, palette and rows, a test may patch single fields with
 * Put, and DecodeBmp turns the bytes into sizes, indices and pixels to compare. Damaged files must
 * end in EInvalidGraphic with a fitting message. The last test goes through LoadBmp, which must
 * not touch its bitmap when decoding fails.
 */
#include "platform/formats/BmpFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Graphics.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low size bytes of v, lowest first, as BMP fields are stored: Put(b, 26, 1, 2) gives
// 01 00. It overwrites only, so b must already reach at + size.
void Put(Bytes& b, std::size_t at, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP file written out field by field, independent of the library's writer.
// rows are the stored rows, each already padded to four bytes.
Bytes MakeBmp(int width, int height, int bitCount, const std::vector<TPixel>& palette,
              const std::vector<Bytes>& rows) {
  // Two colours give 14 + 40 + 8 = 62. The buffer starts out as zeros, so fields not set below,
  // such as the compression at byte 30, stay 0.
  const std::size_t offset = 14 + 40 + palette.size() * 4;
  Bytes b(offset);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 10, static_cast<std::uint32_t>(offset), 4);
  Put(b, 14, 40, 4);
  Put(b, 18, static_cast<std::uint32_t>(width), 4);
  Put(b, 22, static_cast<std::uint32_t>(height), 4);
  Put(b, 26, 1, 2);
  Put(b, 28, static_cast<std::uint32_t>(bitCount), 2);
  Put(b, 46, static_cast<std::uint32_t>(palette.size()), 4);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    b[54 + i * 4] = static_cast<std::uint8_t>(palette[i]);
    b[54 + i * 4 + 1] = static_cast<std::uint8_t>(palette[i] >> 8);
    b[54 + i * 4 + 2] = static_cast<std::uint8_t>(palette[i] >> 16);
  }
  for (const Bytes& row : rows) b.insert(b.end(), row.begin(), row.end());
  // The file size is known only once the rows are appended.
  Put(b, 2, static_cast<std::uint32_t>(b.size()), 4);
  return b;
}

constexpr TPixel White = RGBPixel(255, 255, 255);
constexpr TPixel Black = RGBPixel(0, 0, 0);
constexpr TPixel Grey = RGBPixel(128, 128, 128);

TEST(BmpRead, OneBitBottomUp) {
  // 10 x 2: the bottom row is stored first.
  const Bytes file = MakeBmp(10, 2, 1, {Black, White},
                             {{0b10000000, 0b01000000, 0, 0}, {0b00000001, 0b11000000, 0, 0}});
  const TBmpImage image = DecodeBmp(file);
  EXPECT_EQ(image.BitCount, 1);
  EXPECT_FALSE(image.TopDown);
  ASSERT_EQ(image.Width, 10);
  ASSERT_EQ(image.Height, 2);
  // The second stored row is the top one: the lowest bit of its first byte is pixel 7, the two
  // highest of its second are pixels 8 and 9.
  const std::vector<int> top = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
  const std::vector<int> bottom = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(image.Indices[x], top[x]) << x;
    EXPECT_EQ(image.Indices[10 + x], bottom[x]) << x;
    EXPECT_EQ(image.Pixels[x], top[x] ? White : Black);
  }
}

TEST(BmpRead, FourBitTopDownAndColourTableOfDefaultSize) {
  std::vector<TPixel> palette(16, Black);
  palette[3] = Grey;
  palette[15] = White;
  // The high half of a byte is the left pixel: 0x3F is colours 3 and 15. With three pixels to a
  // row, the low half of the second byte is unused.
  Bytes file = MakeBmp(3, 2, 4, palette, {{0x3F, 0x00, 0, 0}, {0xF3, 0xF0, 0, 0}});
  Put(file, 22, static_cast<std::uint32_t>(-2), 4);  // top-down
  Put(file, 46, 0, 4);                               // 0 means the full 16 colours
  const TBmpImage image = DecodeBmp(file);
  EXPECT_TRUE(image.TopDown);
  EXPECT_EQ(image.Palette.size(), 16u);
  const std::vector<TPixel> expected = {Grey, White, Black, White, Grey, White};
  EXPECT_EQ(image.Pixels, expected);
}

TEST(BmpRead, TwentyFourAndThirtyTwoBits) {
  // 24 bits: blue, green, red per pixel, rows padded to four bytes.
  const Bytes file24 = MakeBmp(1, 2, 24, {}, {{1, 2, 3, 0}, {4, 5, 6, 0}});
  const TBmpImage a = DecodeBmp(file24);
  // The row stored last comes out first, and bytes 4, 5, 6 read as blue, green, red.
  EXPECT_EQ(a.Pixels, (std::vector<TPixel>{RGBPixel(6, 5, 4), RGBPixel(3, 2, 1)}));
  EXPECT_TRUE(a.Indices.empty());
  const Bytes file32 = MakeBmp(2, 1, 32, {}, {{1, 2, 3, 99, 7, 8, 9, 99}});
  EXPECT_EQ(DecodeBmp(file32).Pixels, (std::vector<TPixel>{RGBPixel(3, 2, 1), RGBPixel(9, 8, 7)}));
}

// Every malformed file is refused with a clear message, never read beyond.
TEST(BmpRead, RefusesMalformedFiles) {
  const Bytes good = MakeBmp(2, 2, 8, {White, Black}, {{0, 1, 0, 0}, {1, 0, 0, 0}});
  // The undamaged file must decode, or the refusals below would prove nothing about the damage.
  ASSERT_NO_THROW(DecodeBmp(good));
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* message;
  };
  // The good file is 70 bytes: 54 of headers, 8 of palette, two rows of 4. Cut to 56 it ends
  // inside the palette. The lowest height has no positive counterpart in 32 bits, and the widest
  // width would overflow if rounded up to four bytes in a signed int.
  const std::vector<Case> cases = {
      {"empty", [](Bytes& b) { b.clear(); }, "not a BMP file"},
      {"magic", [](Bytes& b) { b[0] = 'X'; }, "not a BMP file"},
      {"header only", [](Bytes& b) { b.resize(30); }, "not a BMP file"},
      {"truncated pixels", [](Bytes& b) { b.pop_back(); }, "the file is truncated"},
      {"truncated palette", [](Bytes& b) { b.resize(56); }, "the file is truncated"},
      {"header size small", [](Bytes& b) { Put(b, 14, 12, 4); }, "unsupported header size"},
      {"header size huge", [](Bytes& b) { Put(b, 14, 0xFFFFFFF0u, 4); }, "unsupported header size"},
      {"planes", [](Bytes& b) { Put(b, 26, 2, 2); }, "plane count"},
      {"bit count 16", [](Bytes& b) { Put(b, 28, 16, 2); }, "unsupported bit count"},
      {"compressed", [](Bytes& b) { Put(b, 30, 1, 4); }, "compressed"},
      {"zero width", [](Bytes& b) { Put(b, 18, 0, 4); }, "empty"},
      {"negative width", [](Bytes& b) { Put(b, 18, static_cast<std::uint32_t>(-5), 4); }, "empty"},
      {"lowest height", [](Bytes& b) { Put(b, 22, 0x80000000u, 4); }, "bad height"},
      {"huge size",
       [](Bytes& b) {
         Put(b, 18, 30000, 4);
         Put(b, 22, 30000, 4);
       },
       "too large"},
      {"wide", [](Bytes& b) { Put(b, 18, 0x7FFFFFFF, 4); }, "too large"},
      {"offset beyond end", [](Bytes& b) { Put(b, 10, 0xFFFFFFFFu, 4); }, "truncated"},
      {"offset inside headers", [](Bytes& b) { Put(b, 10, 20, 4); }, "overlaps"},
      {"colour table too big", [](Bytes& b) { Put(b, 46, 257, 4); }, "colour table"},
      {"index beyond table",
       [](Bytes& b) {
         b.back() = 0;
         // This is the first pixel of the top row; the table has only colours 0 and 1.
         b[b.size() - 4] = 7;
       },
       "index outside"},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.damage(b);
    try {
      DecodeBmp(b);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const EInvalidGraphic& e) {
      // Only a part of the message is compared, enough to tell that the intended check refused the
      // file.
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.name << ": " << e.Message();
    }
  }
}

TEST(BmpRead, FailedLoadLeavesTheBitmapAsItWas) {
  TBitmap b(2, 2);
  b.ScanLine(0)[0] = Grey;
  EXPECT_THROW(LoadBmp(b, Bytes{'B', 'M'}), EInvalidGraphic);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Pixel(0, 0), Grey);
}

}  // namespace
