// The table of PNG kinds that every PNG decoder of the clock is held to:
// palette, grey of each depth, grey with alpha, RGB, RGBA, 16-bit samples,
// transparent colours and interlaced files, each with the pixels it must
// give (tests/fixtures/png/make.py works them out); and the table of files
// that every decoder must refuse, each with the same words on every system.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Graphics.h"
#include "platform/formats/PngChunks.h"
#include "platform/seam/PngImage.h"
#include "platform/seam/Resources.h"

std::span<const TResource> PngKindFiles();

// Each .png file with its .rgba file.
inline std::vector<std::string> PngKinds() {
  std::vector<std::string> kinds;
  for (const TResource& file : PngKindFiles()) {
    const std::string name = file.Name;
    if (name.ends_with(".png") && !name.starts_with("refused/"))
      kinds.push_back(name.substr(0, name.size() - 4));
  }
  return kinds;
}

struct TRefusedPng {
  std::string Name;
  std::span<const std::uint8_t> Bytes;
  std::string Verdict;  // the message of the EInvalidGraphic raised
};

// The files of refused/, by the lines of its verdicts.txt: a name, a tab,
// the verdict.
inline std::vector<TRefusedPng> RefusedPngs() {
  const auto table = FindResourceIn(PngKindFiles(), "refused/verdicts.txt");
  std::vector<TRefusedPng> refused;
  std::string line;
  for (const std::uint8_t c : table) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    const std::size_t tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    refused.push_back(TRefusedPng{name, FindResourceIn(PngKindFiles(), "refused/" + name + ".png"),
                                  line.substr(tab + 1)});
    line.clear();
  }
  return refused;
}

// The decoder refuses each file of the table with its verdict.
inline void ExpectRefusedWithTheirVerdicts(const TPngDecoder& decode) {
  const std::vector<TRefusedPng> refused = RefusedPngs();
  ASSERT_GE(refused.size(), 70u);
  for (const TRefusedPng& file : refused) {
    SCOPED_TRACE(file.Name);
    try {
      decode(file.Bytes, 300);
      ADD_FAILURE() << "read";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), file.Verdict);
    }
  }
}

// The bytes of one kind's file.
inline std::vector<std::uint8_t> PngKindFile(const std::string& kind) {
  const auto bytes = FindResourceIn(PngKindFiles(), kind + ".png");
  return {bytes.begin(), bytes.end()};
}

// A picture larger than the decoder is asked for is measured, not decoded.
inline void ExpectLargerThanAskedMeasuredOnly(const TPngDecoder& decode) {
  const TRgbaImage image = decode(PngKindFile("rgba-8"), 6);
  EXPECT_EQ(image.Width, 7);
  EXPECT_EQ(image.Height, 5);
  EXPECT_TRUE(image.Pixels.empty());
}

// A file that claims more pixels than a bitmap can hold, and holds a few
// bytes of them, is measured, neither decoded nor an error.
inline void ExpectHugeClaimsMeasuredOnly(const TPngDecoder& decode) {
  for (const std::uint32_t side : {40000u, 0x7FFFFFFFu}) {
    SCOPED_TRACE(side);
    std::vector<std::uint8_t> png = PngKindFile("rgb-8");
    for (int i = 0; i < 8; ++i) png[16 + i] = static_cast<std::uint8_t>(side >> (24 - 8 * (i % 4)));
    const std::uint32_t crc = Crc32(std::span(png).subspan(12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    const TRgbaImage image = decode(png, INT32_MAX);
    EXPECT_EQ(image.Width, static_cast<int>(side));
    EXPECT_EQ(image.Height, static_cast<int>(side));
    EXPECT_TRUE(image.Pixels.empty());
  }
}

// Files that are not PNG, cut short or damaged are refused as graphics;
// `more` are cases of the decoder's own.
inline void ExpectBadFilesRefused(const TPngDecoder& decode,
                                  std::vector<std::vector<std::uint8_t>> more = {}) {
  const std::vector<std::uint8_t> good = PngKindFile("palette-8-alpha");
  std::vector<std::uint8_t> badData = good;
  badData[good.size() - 20] ^= 0x55;
  std::vector<std::vector<std::uint8_t>> cases = {
      {},
      {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0},
      {'B', 'M', 0, 0, 0, 0, 0, 0, 0},
      std::vector<std::uint8_t>(good.begin(), good.begin() + 8),
      std::vector<std::uint8_t>(good.begin(), good.begin() + 40),
      std::vector<std::uint8_t>(good.begin(), good.end() - 30),
      badData,
  };
  cases.insert(cases.end(), more.begin(), more.end());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_THROW(decode(cases[i], 300), EInvalidGraphic) << "case " << i;
}

// The decoder gives every kind its pixels, one for one.
inline void ExpectEveryKindDecoded(const TPngDecoder& decode) {
  const std::vector<std::string> kinds = PngKinds();
  ASSERT_GE(kinds.size(), 15u);
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    const auto png = FindResourceIn(PngKindFiles(), kind + ".png");
    const auto rgba = FindResourceIn(PngKindFiles(), kind + ".rgba");
    const TRgbaImage image = decode(png, 300);
    ASSERT_EQ(image.Width, 7);
    ASSERT_EQ(image.Height, 5);
    ASSERT_EQ(image.Pixels.size() * 4, rgba.size());
    int differing = 0;
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
      const TRgba want = RgbaOf(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]);
      if (image.Pixels[i] != want && differing++ == 0)
        ADD_FAILURE() << "pixel " << i % 7 << "," << i / 7 << ": " << std::hex << image.Pixels[i]
                      << " for " << want;
    }
    EXPECT_EQ(differing, 0);
  }
}
