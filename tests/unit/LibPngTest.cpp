#include <gtest/gtest.h>

#include "platform/base/Graphics.h"
#include "platform/libpng/LibPng.h"
#include "support/PngKinds.h"

namespace {

TEST(LibPng, DecodesEveryKindToItsPixels) { ExpectEveryKindDecoded(DecodePngWithLibpng); }

TEST(LibPng, APictureLargerThanAskedIsMeasuredOnly) {
  ExpectLargerThanAskedMeasuredOnly(DecodePngWithLibpng);
}

TEST(LibPng, APictureLargerThanABitmapIsMeasuredOnly) {
  ExpectHugeClaimsMeasuredOnly(DecodePngWithLibpng);
}

// A file that claims 30000 x 30000 pixels and holds a few bytes of them is
// measured, with nothing decoded or kept.
TEST(LibPng, AHugeClaimIsNeitherDecodedNorAnError) {
  std::vector<std::uint8_t> png = PngKindFile("rgb-8");
  png[16] = 0, png[17] = 0, png[18] = 0x75, png[19] = 0x30;  // the width, 30000
  png[20] = 0, png[21] = 0, png[22] = 0x75, png[23] = 0x30;  // the height
  // The header's checksum, over its type and data.
  const std::uint32_t crc = [&] {
    std::uint32_t c = 0xFFFFFFFF;
    for (int i = 12; i < 29; ++i) {
      c ^= png[i];
      for (int k = 0; k < 8; ++k) c = c >> 1 ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return ~c;
  }();
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  const TRgbaImage image = DecodePngWithLibpng(png, 300);
  EXPECT_EQ(image.Width, 30000);
  EXPECT_TRUE(image.Pixels.empty());
}

TEST(LibPng, RefusesEachBadFileWithItsVerdict) {
  ExpectRefusedWithTheirVerdicts(DecodePngWithLibpng);
}

// The header's checksum is checked too.
TEST(LibPng, BadFilesRaiseInvalidGraphic) {
  std::vector<std::uint8_t> badHeaderSum = PngKindFile("palette-8-alpha");
  badHeaderSum[29] ^= 0xFF;
  ExpectBadFilesRefused(DecodePngWithLibpng, {badHeaderSum});
}

}  // namespace
