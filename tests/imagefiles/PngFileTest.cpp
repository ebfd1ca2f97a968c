/*
 * Encodes bitmaps as PNG, decodes the bytes again with a small reader kept in this test, and
 * compares the pixels. Decoding goes from the chunks to the joined IDAT data, through the inflater
 * to raw rows, and from there to pixels. The reader relies on Crc32 and Adler32 from the program
 * itself, so a separate test pins those two to known values. Further tests check that a flat
 * picture shrinks well and that an empty bitmap is refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/formats/PngChunks.h"
#include "platform/formats/Zlib.h"
#include "tools/imagefiles/PngFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Big32(const Bytes& b, std::size_t at) {
  // The cast keeps a top byte of 0x80 or more out of the sign bit of an int. Reading through at()
  // makes a truncated file throw instead of reading past the end.
  return static_cast<std::uint32_t>(b.at(at)) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 |
         b.at(at + 3);
}

// Inflate for the block types a plain encoder writes: stored and fixed
// Huffman. Written from the format, independent of the encoder.
class TInflater {
 public:
  // Keeps a reference, so the bytes must outlive the inflater; the temporary passed in DecodePng
  // lasts until Run has returned.
  explicit TInflater(const Bytes& in) : FIn(in) {}

  Bytes Run() {
    Bytes out;
    bool final = false;
    while (!final) {
      final = Bits(1) == 1;
      const int type = static_cast<int>(Bits(2));
      if (type == 0)
        Stored(out);
      else if (type == 1)
        Fixed(out);
      else
        throw std::runtime_error("unexpected block type " + std::to_string(type));
    }
    return out;
  }

 private:
  // Takes bits from the low end of each byte, the first one read becoming bit 0 of the result. A
  // count of 0 reads nothing and gives 0, which the codes without extra bits rely on.
  std::uint32_t Bits(int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i, ++FBit)
      v |= static_cast<std::uint32_t>(FIn.at(FBit / 8) >> (FBit % 8) & 1) << i;
    return v;
  }
  // Huffman codes arrive most significant bit first.
  std::uint32_t CodeBits(std::uint32_t code, int count) {
    for (int i = 0; i < count; ++i) code = code << 1 | Bits(1);
    return code;
  }

  void Stored(Bytes& out) {
    // A stored block starts on a byte boundary: bit 11 moves up to 16, while 16 stays where it is.
    FBit = (FBit + 7) / 8 * 8;
    const std::uint32_t length = Bits(16);
    const std::uint32_t complement = Bits(16);
    if ((length ^ 0xFFFF) != complement) throw std::runtime_error("stored length check");
    for (std::uint32_t i = 0; i < length; ++i) out.push_back(static_cast<std::uint8_t>(Bits(8)));
  }

  // Lengthens the code from 7 to 8 to 9 bits until it falls in a range of that length. No code is
  // the start of a longer one, so the shorter ranges must be tried first. For example, the 8-bit
  // code 0x30 is literal 0, and the 9-bit code 0x190 is literal 144.
  int FixedSymbol() {
    std::uint32_t c = CodeBits(0, 7);
    if (c <= 0x17) return 256 + static_cast<int>(c);
    c = CodeBits(c, 1);
    if (c >= 0x30 && c <= 0xBF) return static_cast<int>(c - 0x30);
    if (c >= 0xC0 && c <= 0xC7) return 280 + static_cast<int>(c - 0xC0);
    c = CodeBits(c, 1);
    return 144 + static_cast<int>(c - 0x190);
  }

  void Fixed(Bytes& out) {
    static constexpr std::array<int, 29> lengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 30> distanceBase = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    for (;;) {
      const int symbol = FixedSymbol();
      if (symbol < 256) {
        out.push_back(static_cast<std::uint8_t>(symbol));
        continue;
      }
      if (symbol == 256) return;
      const int lc = symbol - 257;
      // The fixed code can also spell symbols 286 and 287, which have no entry in the table.
      if (lc >= 29) throw std::runtime_error("bad length code");
      // Symbol 266 gives lc 9, so one extra bit on base 13: length 13 or 14. The last code, lc 28,
      // stands for 258 alone and breaks the pattern.
      const int lengthExtra = lc < 8 || lc == 28 ? 0 : (lc - 4) / 4;
      const int length = lengthBase[lc] + static_cast<int>(Bits(lengthExtra));
      // The distance code itself comes high bit first, unlike the extra bits that follow it.
      const int dc = static_cast<int>(CodeBits(0, 5));
      if (dc >= 30) throw std::runtime_error("bad distance code");
      const int distanceExtra = dc < 4 ? 0 : (dc - 2) / 2;
      const std::size_t distance = distanceBase[dc] + Bits(distanceExtra);
      if (distance > out.size()) throw std::runtime_error("distance before the start");
      // Copies byte by byte because a match may overlap its own output: distance 1 with length 5
      // repeats the last byte five times. The index moves on since out grows with each step.
      for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    }
  }

  const Bytes& FIn;
  std::size_t FBit = 0;
};

struct TDecodedPng {
  int Width = 0;
  int Height = 0;
  std::vector<TPixel> Pixels;
};

// Reads a PNG written as the encoder promises (8-bit RGB, filter 0), checking
// every chunk's CRC and the stream's Adler-32 on the way.
TDecodedPng DecodePng(const Bytes& file) {
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), file.begin()));
  TDecodedPng png;
  Bytes stream;
  std::vector<std::string> types;
  for (std::size_t at = 8; at < file.size();) {
    const std::uint32_t length = Big32(file, at);
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    // The CRC covers the type and the body but not the length field.
    const Bytes typeAndBody(file.begin() + at + 4, file.begin() + at + 8 + length);
    EXPECT_EQ(Big32(file, at + 8 + length), Crc32(typeAndBody)) << "CRC of " << type;
    const Bytes body(typeAndBody.begin() + 4, typeAndBody.end());
    if (type == "IHDR") {
      png.Width = static_cast<int>(Big32(body, 0));
      png.Height = static_cast<int>(Big32(body, 4));
      EXPECT_EQ(Bytes(body.begin() + 8, body.end()), (Bytes{8, 2, 0, 0, 0}));
    } else if (type == "IDAT") {
      // The zlib stream may be split across several IDAT chunks at any byte, so it is joined
      // before being read.
      stream.insert(stream.end(), body.begin(), body.end());
    }
    types.push_back(type);
    // Length, type and CRC take 4 bytes each around the body.
    at += 12 + length;
  }
  EXPECT_EQ(types.front(), "IHDR");
  EXPECT_EQ(types.back(), "IEND");

  // The first two bytes, read as one big-endian number, must divide by 31: 0x7801 is 30721, or 31
  // * 991.
  EXPECT_EQ((stream.at(0) << 8 | stream.at(1)) % 31, 0) << "zlib header check";
  EXPECT_EQ(stream.at(0) & 0x0F, 8) << "deflate";
  const Bytes raw = TInflater(Bytes(stream.begin() + 2, stream.end() - 4)).Run();
  EXPECT_EQ(Big32(stream, stream.size() - 4), Adler32(raw));

  // Each row has one filter byte ahead of its pixels.
  const std::size_t stride = static_cast<std::size_t>(png.Width) * 3 + 1;
  EXPECT_EQ(raw.size(), stride * png.Height);
  for (int y = 0; y < png.Height; ++y) {
    EXPECT_EQ(raw.at(y * stride), 0) << "filter of row " << y;
    for (int x = 0; x < png.Width; ++x) {
      const std::size_t p = y * stride + 1 + x * 3;
      png.Pixels.push_back(RGBPixel(raw.at(p), raw.at(p + 1), raw.at(p + 2)));
    }
  }
  return png;
}

void ExpectRoundTrip(const TBitmap& bitmap) {
  const TDecodedPng png = DecodePng(EncodePng(bitmap));
  // The sizes are asserted first because the pixel index below is built from them.
  ASSERT_EQ(png.Width, bitmap.Width());
  ASSERT_EQ(png.Height, bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      ASSERT_EQ(png.Pixels[y * png.Width + x], bitmap.Pixel(x, y)) << "at " << x << "," << y;
}

TEST(PngChecksums, KnownValues) {
  const std::string text = "123456789";
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  EXPECT_EQ(Crc32(bytes), 0xCBF43926u);
  EXPECT_EQ(Adler32(bytes), 0x091E01DEu);
  EXPECT_EQ(Crc32({}), 0u);
  EXPECT_EQ(Adler32({}), 1u);
}

TEST(PngWrite, RoundTripsPicturesOfEveryKind) {
  struct Case {
    const char* Name;
    int Width;
    int Height;
    std::function<TPixel(int, int)> Pixel;
  };
  // A fixed seed gives the same picture on each run. The lambda holds this by reference and
  // advances it with every call.
  std::uint32_t noise = 12345;
  const std::vector<Case> cases = {
      {"one pixel", 1, 1, [](int, int) { return RGBPixel(1, 2, 3); }},
      {"odd size gradient", 7, 5, [](int x, int y) { return RGBPixel(x * 30, y * 50, x ^ y); }},
      // Long runs: matches of the longest length, and distances of a row.
      {"flat", 300, 40, [](int, int) { return RGBPixel(9, 9, 200); }},
      // Blocks of 4 x 4 as in a preview: matches at short and row distances.
      {"scaled", 120, 64,
       [](int x, int y) { return RGBPixel((x / 4) * 7, (y / 4) * 13, ((x / 4) ^ (y / 4)) * 5); }},
      // Nothing repeats: every byte a literal, all 256 values used.
      {"noise", 64, 64,
       [&noise](int, int) {
         noise = noise * 1103515245u + 12345u;
         // The low bits of such a generator repeat after short periods, so they are shifted away.
         return static_cast<TPixel>(noise >> 8 & 0xFFFFFF);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap bitmap(c.Width, c.Height);
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x) bitmap.ScanLine(y)[x] = c.Pixel(x, y);
    // A failed ASSERT leaves only ExpectRoundTrip, so the remaining cases still run.
    ExpectRoundTrip(bitmap);
  }
}

TEST(PngWrite, CompressesFlatPictures) {
  TBitmap bitmap(400, 300);
  bitmap.Canvas().Brush().Color = clSilver;
  bitmap.Canvas().FillRect(bitmap.BoundsRect());
  // The rows with their filter bytes come to 1201 * 300 = 360300 bytes, so the file must stay
  // under 7206.
  const std::size_t raw = (400 * 3 + 1) * 300;
  EXPECT_LT(EncodePng(bitmap).size(), raw / 50);
}

TEST(PngWrite, RefusesAnEmptyBitmap) {
  TBitmap empty;
  EXPECT_THROW(EncodePng(empty), EInvalidGraphic);
}

}  // namespace
