/*
 * Turns a bitmap into a PNG file in memory. EncodePng lays the pixels out as raw rows, Deflate
 * packs them through TBitWriter into a zlib stream, and Chunk wraps that stream with its length
 * and checksum. The matcher finds earlier copies of the coming bytes through a hash of three
 * bytes, and falls back to single literals where there is none.
 */
#include "tools/imagefiles/PngFile.h"

#include <array>
#include <span>
#include <string_view>

#include "platform/formats/PngChunks.h"
#include "platform/formats/Zlib.h"

namespace {

constexpr int WindowSize = 32768;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 258;
constexpr int MaxChain = 64;  // candidates tried per position
constexpr int HashBits = 15;

// Collects bits least significant first, as deflate packs them.
class TBitWriter {
 public:
  explicit TBitWriter(std::vector<std::uint8_t>& out) : FOut(out) {}

  // The value must fit in count bits, or its excess would spoil the bits that follow. Fewer than 8
  // bits stay behind after each call, so the 64-bit buffer has ample room for the next value.
  void Bits(std::uint32_t value, int count) {
    FBuffer |= static_cast<std::uint64_t>(value) << FCount;
    FCount += count;
    while (FCount >= 8) {
      FOut.push_back(static_cast<std::uint8_t>(FBuffer));
      FBuffer >>= 8;
      FCount -= 8;
    }
  }
  // A Huffman code goes out most significant bit first.
  void Code(std::uint32_t code, int length) {
    // The reversal lets Bits send the top bit first: 0x30 in 8 bits, 00110000, becomes 00001100.
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= (code >> i & 1) << (length - 1 - i);
    Bits(reversed, length);
  }
  void Flush() {
    // Zero bits fill the last byte, as the checksum after the stream starts on a whole byte.
    if (FCount > 0) Bits(0, 8 - FCount);
  }

 private:
  std::vector<std::uint8_t>& FOut;
  std::uint64_t FBuffer = 0;
  int FCount = 0;
};

void LiteralOrLength(TBitWriter& out, int symbol) {
  if (symbol < 144)
    out.Code(0x30 + symbol, 8);
  else if (symbol < 256)
    out.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280)
    out.Code(symbol - 256, 7);
  else
    out.Code(0xC0 + symbol - 280, 8);
}

void Match(TBitWriter& out, int length, int distance) {
  int lc = 0;
  // Finds the last base not above the length. Length 20 gives base 19, symbol 269, and the
  // remainder 1 goes out as extra bits; distances work the same way below.
  while (lc + 1 < static_cast<int>(DeflateLengthBase.size()) && DeflateLengthBase[lc + 1] <= length)
    ++lc;
  LiteralOrLength(out, 257 + lc);
  out.Bits(length - DeflateLengthBase[lc], DeflateLengthExtra[lc]);
  int dc = 0;
  while (dc + 1 < static_cast<int>(DeflateDistanceBase.size()) &&
         DeflateDistanceBase[dc + 1] <= distance)
    ++dc;
  out.Code(dc, 5);
  out.Bits(distance - DeflateDistanceBase[dc], DeflateDistanceExtra[dc]);
}

// Reads three bytes, so callers first make sure that many remain. Different bytes may share a
// hash, which is why Deflate compares the data itself.
std::uint32_t Hash3(const std::uint8_t* p) {
  const std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16;
  return (v * 2654435761u) >> (32 - HashBits);
}

// One final fixed-Huffman block holding all of data, matched greedily
// against the last 32 KiB through hash chains.
void Deflate(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
  TBitWriter bits(out);
  bits.Bits(1, 1);  // final block
  bits.Bits(1, 2);  // fixed Huffman codes
  std::vector<int> head(1 << HashBits, -1);
  // A ring indexed by position modulo the window, linking each position to the previous one of the
  // same hash. A position is inserted only after its own search, so a candidate exactly 32768 back
  // still has its link.
  std::vector<int> previous(WindowSize, -1);
  const int size = static_cast<int>(data.size());
  auto insert = [&](int at) {
    if (at + MinMatch > size) return;
    const std::uint32_t h = Hash3(data.data() + at);
    previous[at % WindowSize] = head[h];
    head[h] = at;
  };
  int at = 0;
  while (at < size) {
    int bestLength = 0;
    int bestDistance = 0;
    if (at + MinMatch <= size) {
      const int limit = std::min(MaxMatch, size - at);
      int candidate = head[Hash3(data.data() + at)];
      for (int tries = 0; candidate >= 0 && at - candidate <= WindowSize && tries < MaxChain;
           ++tries) {
        // The copy may run into the bytes being coded: 300 equal bytes become one literal, then
        // matches of 258 and 41 at distance 1.
        int length = 0;
        while (length < limit && data[candidate + length] == data[at + length]) ++length;
        // Candidates come nearest first, so on equal lengths the shorter distance stays.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = at - candidate;
          if (length == limit) break;
        }
        candidate = previous[candidate % WindowSize];
      }
    }
    if (bestLength >= MinMatch) {
      Match(bits, bestLength, bestDistance);
      // Positions inside the match are entered too, so that later matches can start there.
      for (int i = 0; i < bestLength; ++i) insert(at + i);
      at += bestLength;
    } else {
      LiteralOrLength(bits, data[at]);
      insert(at);
      ++at;
    }
  }
  LiteralOrLength(bits, 256);  // end of block
  bits.Flush();
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, std::string_view type,
           std::span<const std::uint8_t> body) {
  PutBig32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), body.begin(), body.end());
  // The checksum covers type and body but not the length. It is computed before PutBig32 grows the
  // vector, which could move the bytes under the span.
  PutBig32(out, Crc32(std::span(out).subspan(typeAt)));
}

// The rows as the format filters them: a filter byte (0, none), then RGB.
std::vector<std::uint8_t> RawRows(const TBitmap& bitmap) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(bitmap.Width() * 3 + 1) * bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y) {
    raw.push_back(0);
    const TPixel* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Red goes first, the reverse of the BMP order, and the pixel's top byte is dropped.
      raw.push_back(static_cast<std::uint8_t>(row[x] >> 16));
      raw.push_back(static_cast<std::uint8_t>(row[x] >> 8));
      raw.push_back(static_cast<std::uint8_t>(row[x]));
    }
  }
  return raw;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap) {
  if (bitmap.Empty()) throw EInvalidGraphic("cannot write an empty bitmap");
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(bitmap.Width()));
  PutBig32(header, static_cast<std::uint32_t>(bitmap.Height()));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(out, "IHDR", header);

  const std::vector<std::uint8_t> raw = RawRows(bitmap);
  // The two bytes read as one big-endian number must divide by 31: 0x7801 is 30721, or 31 * 991.
  std::vector<std::uint8_t> stream = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  Deflate(raw, stream);
  // This checksum is of the rows before compression, while the chunk's own covers the compressed
  // stream.
  PutBig32(stream, Adler32(raw));
  Chunk(out, "IDAT", stream);

  Chunk(out, "IEND", {});
  return out;
}
