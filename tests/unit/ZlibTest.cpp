#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/formats/Zlib.h"
#include "support/PngKinds.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes deflate's bits: values least significant bit first, Huffman codes
// most significant bit first.
class TBits {
 public:
  TBits& Put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit(value >> i & 1);
    return *this;
  }
  TBits& Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit(code >> i & 1);
    return *this;
  }
  TBits& ToByte() {
    while (FCount % 8 != 0) Bit(0);
    return *this;
  }
  TBits& Byte(std::uint8_t byte) { return Put(byte, 8); }
  Bytes Done() {
    ToByte();
    return FBytes;
  }

 private:
  void Bit(std::uint32_t bit) {
    if (FCount % 8 == 0) FBytes.push_back(0);
    FBytes.back() |= static_cast<std::uint8_t>(bit << (FCount % 8));
    ++FCount;
  }
  Bytes FBytes;
  int FCount = 0;
};

// The canonical codes of each symbol's length, as deflate assigns them.
std::map<int, std::uint32_t> CanonicalCodes(const std::map<int, int>& lengths) {
  std::map<int, std::uint32_t> codes;
  std::uint32_t code = 0;
  for (int length = 1; length <= 15; ++length, code <<= 1)
    for (const auto& [symbol, bits] : lengths)
      if (bits == length) codes[symbol] = code++;
  return codes;
}

// A dynamic block's head: the code of code lengths is 0 to 13 in four bits,
// 14 to 17 in five (18 left out), then each length of the literal and
// distance codes, with nothing in between but what `lengths` says.
void DynamicHead(TBits& bits, int literals, int distances, const std::vector<int>& lengths) {
  bits.Put(literals - 257, 5).Put(distances - 1, 5).Put(19 - 4, 4);
  std::map<int, int> codeLengthLengths;
  for (int symbol = 0; symbol <= 17; ++symbol) codeLengthLengths[symbol] = symbol < 14 ? 4 : 5;
  for (const int symbol : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15})
    bits.Put(symbol == 18 ? 0 : codeLengthLengths[symbol], 3);
  const auto codes = CanonicalCodes(codeLengthLengths);
  for (const int length : lengths) bits.Code(codes.at(length), codeLengthLengths[length]);
}

// lengths[symbol] for symbols 0 to count-1, from the few that are not 0.
std::vector<int> Lengths(int count, const std::map<int, int>& some) {
  std::vector<int> lengths(count, 0);
  for (const auto& [symbol, length] : some) lengths[symbol] = length;
  return lengths;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A zlib stream of the deflate bits, with the head given and the checksum of
// what they inflate to.
Bytes Zlib(Bytes deflated, const std::string& inflated, Bytes head = {0x78, 0x01}) {
  const std::uint32_t adler =
      Adler32(std::span(reinterpret_cast<const std::uint8_t*>(inflated.data()), inflated.size()));
  Bytes stream = head;
  stream.insert(stream.end(), deflated.begin(), deflated.end());
  for (int shift = 24; shift >= 0; shift -= 8)
    stream.push_back(static_cast<std::uint8_t>(adler >> shift));
  return stream;
}

TInflated Inflate(const Bytes& stream, std::size_t limit = 1 << 20) {
  const std::span<const std::uint8_t> piece(stream);
  return InflateZlib(std::span(&piece, 1), limit);
}

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

Bytes Stored(const std::string& text) {
  TBits bits;
  bits.Put(1, 1)
      .Put(0, 2)
      .ToByte()
      .Put(static_cast<std::uint32_t>(text.size()), 16)
      .Put(static_cast<std::uint32_t>(text.size()) ^ 0xFFFF, 16);
  for (const char c : text) bits.Byte(static_cast<std::uint8_t>(c));
  return bits.Done();
}

// A stored block of `before` bytes 'x', then a fixed-Huffman block: 'a', and
// a copy of three bytes from `distance` back (1, or 257 to 384).
Bytes CopyAfter(int before, int distance) {
  TBits bits;
  bits.Put(0, 1).Put(0, 2).ToByte().Put(before, 16).Put(before ^ 0xFFFF, 16);
  for (int i = 0; i < before; ++i) bits.Byte('x');
  bits.Put(1, 1).Put(1, 2);
  bits.Code(0x30 + 'a', 8);
  bits.Code(1, 7);  // 257: a length of 3
  if (distance == 1)
    bits.Code(0, 5);
  else
    bits.Code(16, 5).Put(distance - 257, 7);
  bits.Code(0, 7);  // end of block
  return bits.Done();
}

TEST(Zlib, TheStreamsOfEveryKindInflateInAnyParts) {
  for (const std::string& kind : PngKinds()) {
    SCOPED_TRACE(kind);
    const Bytes png = PngKindFile(kind);
    // The data of its IDAT chunks, one after another.
    std::vector<std::span<const std::uint8_t>> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
      const std::size_t length = png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
      if (Text(Bytes(png.begin() + at + 4, png.begin() + at + 8)) == "IDAT")
        chunks.push_back(std::span(png).subspan(at + 8, length));
      at += 12 + length;
    }
    const TInflated whole = InflateZlib(chunks, 1 << 20);
    ASSERT_EQ(whole.Result, TZlibResult::Whole);
    Bytes stream;
    for (const auto& chunk : chunks) stream.insert(stream.end(), chunk.begin(), chunk.end());
    std::vector<std::span<const std::uint8_t>> bytes;
    for (std::size_t i = 0; i < stream.size(); ++i) {
      bytes.push_back(std::span(stream).subspan(i, 1));
      bytes.push_back({});
    }
    const TInflated byByte = InflateZlib(bytes, 1 << 20);
    EXPECT_EQ(byByte.Result, TZlibResult::Whole);
    EXPECT_EQ(byByte.Bytes, whole.Bytes);
  }
}

// A dynamic block of the lengths given, which holds nothing.
Bytes Dynamic(int literals, int distances, const std::vector<int>& lengths) {
  TBits bits;
  bits.Put(1, 1).Put(2, 2);
  DynamicHead(bits, literals, distances, lengths);
  return Zlib(bits.Done(), "");
}

std::vector<int> AAndEnd(int literals = 257) { return Lengths(literals, {{'a', 1}, {256, 1}}); }

TEST(Zlib, BlocksOfEachType) {
  const TInflated stored = Inflate(Zlib(Stored("abc"), "abc"));
  EXPECT_EQ(stored.Result, TZlibResult::Whole);
  EXPECT_EQ(Text(stored.Bytes), "abc");
  const TInflated copied = Inflate(Zlib(CopyAfter(0, 1), "aaaa"));
  EXPECT_EQ(copied.Result, TZlibResult::Whole);
  EXPECT_EQ(Text(copied.Bytes), "aaaa");
  // 'a' and the end of the block in one bit each; one distance code of one
  // bit, which zlib allows.
  TBits dynamic;
  dynamic.Put(1, 1).Put(2, 2);
  DynamicHead(dynamic, 257, 1, Concat(AAndEnd(), {1}));
  dynamic.Code(0, 1).Code(0, 1).Code(1, 1);
  const TInflated built = Inflate(Zlib(dynamic.Done(), "aa"));
  EXPECT_EQ(built.Result, TZlibResult::Whole);
  EXPECT_EQ(Text(built.Bytes), "aa");
  // A copy from 300 back, within the window of 32 KiB.
  const std::string far = std::string(300, 'x') + "axxx";
  const TInflated copiedFar = Inflate(Zlib(CopyAfter(300, 300), far));
  EXPECT_EQ(copiedFar.Result, TZlibResult::Whole);
  EXPECT_EQ(Text(copiedFar.Bytes), far);
}

TEST(Zlib, WhatZlibRefusesIsRefused) {
  const std::vector<int> oneDistance = {1};
  TBits lengthCodeLeftOver;
  lengthCodeLeftOver.Put(1, 1).Put(2, 2).Put(0, 5).Put(0, 5).Put(19 - 4, 4);
  for (int i = 0; i < 19; ++i) lengthCodeLeftOver.Put(i == 17 ? 1 : 0, 3);  // symbol 1 only
  struct TCase {
    const char* What;
    Bytes Stream;
    TZlibResult Result;
  };
  const TCase cases[] = {
      {"no bytes", {}, TZlibResult::TooShort},
      {"half a head", {0x78}, TZlibResult::TooShort},
      {"a head that fails its check", Zlib(Stored(""), "", {0x78, 0x02}), TZlibResult::NotZlib},
      {"a method other than deflate", Zlib(Stored(""), "", {0x77, 0x05}), TZlibResult::NotZlib},
      {"a window of 64 KiB", Zlib(Stored(""), "", {0x88, 0x1C}), TZlibResult::NotZlib},
      {"a preset dictionary", Zlib(Stored(""), "", {0x78, 0xBB}), TZlibResult::NotZlib},
      {"block type 3", Zlib(TBits().Put(1, 1).Put(3, 2).Done(), ""), TZlibResult::Broken},
      {"stored lengths that disagree",
       Zlib(TBits().Put(1, 1).Put(0, 2).ToByte().Put(1, 16).Put(1, 16).Byte('a').Done(), "a"),
       TZlibResult::Broken},
      {"a copy from before the start", Zlib(CopyAfter(0, 257), "aaaa"), TZlibResult::Broken},
      {"a copy from past the window the head states",
       Zlib(CopyAfter(300, 300), std::string(300, 'x') + "axxx", {0x08, 0x1D}),
       TZlibResult::Broken},
      {"287 literal codes", Dynamic(287, 1, Concat(AAndEnd(287), oneDistance)),
       TZlibResult::Broken},
      {"31 distance codes", Dynamic(257, 31, Concat(AAndEnd(), Lengths(31, {{0, 1}}))),
       TZlibResult::Broken},
      {"a code of lengths with a code left over", Zlib(lengthCodeLeftOver.Done(), ""),
       TZlibResult::Broken},
      {"a repeat with nothing before it", Dynamic(257, 1, Concat({16}, AAndEnd())),
       TZlibResult::Broken},
      {"a literal code with a code left over",
       Dynamic(257, 1, Concat(Lengths(257, {{'a', 1}, {256, 2}}), oneDistance)),
       TZlibResult::Broken},
      {"a literal code over-subscribed",
       Dynamic(257, 1, Concat(Lengths(257, {{'a', 1}, {'b', 1}, {256, 1}}), oneDistance)),
       TZlibResult::Broken},
      {"no end of block", Dynamic(257, 1, Concat(Lengths(257, {{'a', 1}, {'b', 1}}), oneDistance)),
       TZlibResult::Broken},
      {"a distance code with a code left over", Dynamic(257, 2, Concat(AAndEnd(), {1, 2})),
       TZlibResult::Broken},
  };
  for (const TCase& c : cases) EXPECT_EQ(Inflate(c.Stream).Result, c.Result) << c.What;
}

TEST(Zlib, TheEndOfTheStream) {
  const Bytes good = Zlib(Stored("abc"), "abc");
  Bytes badSum = good;
  ASSERT_EQ(badSum.size(), 14u);
  badSum[13] ^= 1;
  Bytes after = good;
  after.push_back(0);
  EXPECT_EQ(Inflate(good, 3).Result, TZlibResult::Whole);
  EXPECT_EQ(Inflate(good, 2).Result, TZlibResult::TooLong);
  EXPECT_EQ(Inflate(badSum).Result, TZlibResult::BadChecksum);
  EXPECT_EQ(Inflate(after).Result, TZlibResult::TooLong);
  for (std::size_t size = 0; size < good.size(); ++size)
    EXPECT_EQ(Inflate(Bytes(good.begin(), good.begin() + size)).Result, TZlibResult::TooShort)
        << size;
}

// A stream that inflates to far more than asked stops at the limit, with no
// more than that held.
TEST(Zlib, AStreamStopsAtItsLimit) {
  TBits bits;
  bits.Put(1, 1).Put(1, 2).Code(0x30 + 'a', 8);
  for (int i = 0; i < 100000; ++i) bits.Code(0xC5, 8).Code(0, 5);  // 285: 258 bytes, one back
  bits.Code(0, 7);
  const TInflated inflated = Inflate(Zlib(bits.Done(), ""), 1000);
  EXPECT_EQ(inflated.Result, TZlibResult::TooLong);
  EXPECT_EQ(inflated.Bytes.size(), 1000u);
  EXPECT_LE(inflated.Bytes.capacity(), 2048u);
}

}  // namespace
