// A PNG picture as the system's decoder gives it: 8-bit red, green, blue and
// alpha, not premultiplied, with no colour management. The decoders on each
// system (libpng, the Windows Imaging Component) bring every kind of PNG to
// this one form by the same rules, so that a picture has the same pixels
// everywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// 0xAARRGGBB.
using TRgba = std::uint32_t;

struct TRgbaImage {
  int Width = 0;
  int Height = 0;
  // Rows top-down; empty when the picture was larger than the decoder was
  // asked to read (its size is still told).
  std::vector<TRgba> Pixels;
};

// Decodes a PNG file, reading the pixels only when neither side is larger
// than maxSide. Raises EInvalidGraphic when the bytes are not a PNG that
// can be read.
using TPngDecoder = std::function<TRgbaImage(std::span<const std::uint8_t> bytes, int maxSide)>;

constexpr TRgba RgbaOf(unsigned r, unsigned g, unsigned b, unsigned a) {
  return static_cast<TRgba>((a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
}

// A 16-bit sample as 8 bits: the nearest value of the same share of full.
constexpr unsigned Sample16To8(unsigned sample) { return (sample * 255u + 32767u) / 65535u; }
