/*
 * Checks the validation of PNG files before any decoding, by the header it returns or the message
 * it raises. Good files come from a set of named kinds, bad ones from a list that pairs each file
 * with its expected verdict. Further cases cut or alter a good file, and show how the size asked
 * for decides whether pixel data is checked at all.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/base/SysUtils.h"
#include "platform/formats/PngChunks.h"
#include "support/PngKinds.h"

namespace {

// Turns the outcome into text, so that passing and each refusal compare alike. Only
// EInvalidGraphic is caught; another exception fails the test.
std::string VerdictOf(std::span<const std::uint8_t> bytes, int maxSide) {
  try {
    CheckPngFile(bytes, maxSide);
    return "passed";
  } catch (const EInvalidGraphic& e) {
    return e.Message();
  }
}

TEST(PngChunks, EveryKindPassesWithItsHeader) {
  struct TCase {
    const char* Kind;
    int Depth, ColourType;
    bool Interlaced;
  };
  const TCase cases[] = {{"grey-1", 1, 0, false},
                         {"grey-16", 16, 0, false},
                         {"grey-alpha-8", 8, 4, false},
                         {"palette-2", 2, 3, false},
                         {"palette-8-interlaced", 8, 3, true},
                         {"rgb-16", 16, 2, false},
                         {"rgba-16-interlaced", 16, 6, true},
                         {"rgba-8-stored-in-parts", 8, 6, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    const TPngHeader header = CheckPngFile(PngKindFile(c.Kind), 300);
    EXPECT_EQ(header.Width, 7);
    EXPECT_EQ(header.Height, 5);
    EXPECT_EQ(header.BitDepth, c.Depth);
    EXPECT_EQ(header.ColourType, c.ColourType);
    EXPECT_EQ(header.Interlaced, c.Interlaced);
  }
  // The pictures are 7 wide, so a limit of 7 just fits and their pixel data is checked too.
  for (const std::string& kind : PngKinds())
    EXPECT_EQ(VerdictOf(PngKindFile(kind), 7), "passed") << kind;
}

TEST(PngChunks, EachBadFileIsRefusedWithItsVerdict) {
  const std::vector<TRefusedPng> refused = RefusedPngs();
  // Without a minimum, an empty or shortened list would let the loop below pass with little or
  // nothing checked.
  ASSERT_GE(refused.size(), 70u);
  for (const TRefusedPng& file : refused)
    EXPECT_EQ(VerdictOf(file.Bytes, 300), file.Verdict) << file.Name;
}

// The pixels of a picture larger than asked are not decoded, so they are not
// inflated either: such a file is only measured. Its chunks are checked all
// the same.
TEST(PngChunks, ThePixelsAreCheckedOnlyOfAPictureThatFits) {
  const auto verdict = [](const char* name, int maxSide) {
    for (const TRefusedPng& file : RefusedPngs())
      if (file.Name == name) return VerdictOf(file.Bytes, maxSide);
    // A mistyped name matches no expected verdict and so fails the test.
    return std::string("no such file");
  };
  // At limit 6 the width of 7 does not fit and the missing rows go unnoticed; at 7 they are found.
  EXPECT_EQ(verdict("rows-too-few", 6), "passed");
  EXPECT_EQ(verdict("rows-too-few", 7), "invalid PNG: IDAT: too little image data");
  EXPECT_EQ(verdict("palette-index-past", 4), "passed");
  // Chunk checksums and the tRNS count are checked even at limit 1.
  EXPECT_EQ(verdict("crc-IDAT", 1), "invalid PNG: IDAT: bad CRC");
  EXPECT_EQ(verdict("trns-past-palette", 1), "invalid PNG: tRNS: 9 entries for 8 in PLTE");
}

TEST(PngChunks, NothingLargerThanABitmapFits) {
  TPngHeader header;
  header.Width = MaxPictureSide;
  header.Height = 1;
  EXPECT_TRUE(header.FitsIn(INT_MAX));
  // The limit asked for and the fixed MaxPictureSide both apply: one less than the width fails
  // here, and one past the maximum fails below even with INT_MAX.
  EXPECT_FALSE(header.FitsIn(MaxPictureSide - 1));
  header.Width = MaxPictureSide + 1;
  EXPECT_FALSE(header.FitsIn(INT_MAX));
}

// Any cut of a good file is refused, and so is any one bit flipped, for the
// CRCs and the zlib checksum see to every byte but the signature's.
TEST(PngChunks, EveryCutAndEveryFlippedBitIsRefused) {
  const std::vector<std::uint8_t> good = PngKindFile("palette-8-alpha");
  for (std::size_t size = 0; size < good.size(); ++size)
    EXPECT_NE(VerdictOf(std::span(good).first(size), 300), "passed") << size;
  // Flips the same bit in each byte in turn, always on a fresh copy, so that a refusal is owed to
  // that one byte.
  for (std::size_t at = 0; at < good.size(); ++at) {
    std::vector<std::uint8_t> flipped = good;
    flipped[at] ^= 0x10;
    EXPECT_NE(VerdictOf(flipped, 300), "passed") << at;
  }
}

}  // namespace
