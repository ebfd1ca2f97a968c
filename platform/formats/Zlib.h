// The zlib format, in which PNG files carry their pixels: its checksum,
// deflate's tables, and a check of a whole stream by inflating it. Our own
// code, so that a stream gets the same verdict on every system.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Deflate's fixed tables: the base value and the count of extra bits of each
// length code (257 to 285) and distance code (0 to 29).
inline constexpr std::array<std::uint16_t, 29> DeflateLengthBase = {
    3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr std::array<std::uint8_t, 29> DeflateLengthExtra = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr std::array<std::uint16_t, 30> DeflateDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr std::array<std::uint8_t, 30> DeflateDistanceExtra = {
    0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

enum class TZlibResult {
  Whole,        // one stream, ending where the bytes end, its checksum right
  NotZlib,      // the two bytes of its head are not those of a deflate stream
  Broken,       // the deflate data cannot be inflated
  TooShort,     // the bytes end before the stream does
  TooLong,      // more than the limit inflated, or bytes after the stream
  BadChecksum,  // the Adler-32 of what was inflated is not the one stated
};

struct TInflated {
  TZlibResult Result = TZlibResult::Whole;
  std::vector<std::uint8_t> Bytes;  // what was inflated, whole or not
};

// Inflates one zlib stream that comes in pieces (as a PNG file's pixels
// come in IDAT chunks), to no more than limit bytes: the inflating stops as
// soon as the stream asks for more. Nothing is allocated beyond what the
// stream has inflated.
TInflated InflateZlib(std::span<const std::span<const std::uint8_t>> pieces, std::size_t limit);
