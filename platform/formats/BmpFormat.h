// The layout of an uncompressed Windows BMP file that readers and writers
// share: the sizes of its two headers and of a stored row.
#pragma once

#include <cstddef>

inline constexpr std::size_t BmpFileHeaderSize = 14;
inline constexpr std::size_t BmpInfoHeaderSize = 40;

// Each stored row is padded to a whole number of 32-bit words.
constexpr std::size_t BmpStride(int width, int bitCount) {
  return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}
