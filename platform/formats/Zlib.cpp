/*
 * Inflates a zlib stream that may be split over several pieces, and computes its Adler-32
 * checksum. InflateZlib runs a TInflater, which reads the header, decodes blocks until the one
 * marked last, then compares the checksum and requires the input to end. TBitReader joins the
 * pieces into one run of bits, and THuffman turns code lengths into tables for Decode. Failures at
 * any depth throw TStop, which InflateZlib turns into a result. Output goes through Put, which
 * enforces the limit.
 */
#include "platform/formats/Zlib.h"

#include <algorithm>

namespace {

constexpr int LongestCode = 15;
constexpr int EndOfBlock = 256;
constexpr int LengthSymbols = 286;
constexpr int DistanceSymbols = 30;

// How a stream stops before it is whole.
struct TStop {
  TZlibResult Result;
};

[[noreturn]] void Stop(TZlibResult result) { throw TStop{result}; }

// Reads bits least significant first, as deflate packs them, across the
// pieces.
class TBitReader {
 public:
  explicit TBitReader(std::span<const std::span<const std::uint8_t>> pieces) : FPieces(pieces) {}

  // count is at most 16.
  std::uint32_t Bits(int count) {
    // Bytes are loaded only when needed, so fewer than 8 bits remain between calls. At most 15 + 8
    // = 23 bits are ever held, which fits the 32-bit buffer.
    while (FCount < count) {
      FBuffer |= static_cast<std::uint32_t>(NextByte()) << FCount;
      FCount += 8;
    }
    const std::uint32_t value = FBuffer & ((1u << count) - 1);
    FBuffer >>= count;
    FCount -= count;
    return value;
  }

  // Skips what is left of the byte begun.
  void ToByte() {
    // As less than a byte is ever held over, this leaves the buffer empty and the next read starts
    // on a fresh byte.
    FBuffer >>= FCount % 8;
    FCount -= FCount % 8;
  }

  bool AtEnd() { return FCount == 0 && !HasByte(); }

 private:
  bool HasByte() {
    // A loop rather than a single step, so that empty pieces are passed over.
    while (FPiece < FPieces.size() && FAt == FPieces[FPiece].size()) {
      ++FPiece;
      FAt = 0;
    }
    return FPiece < FPieces.size();
  }

  std::uint8_t NextByte() {
    if (!HasByte()) Stop(TZlibResult::TooShort);
    return FPieces[FPiece][FAt++];
  }

  std::span<const std::span<const std::uint8_t>> FPieces;
  std::size_t FPiece = 0;
  std::size_t FAt = 0;
  std::uint32_t FBuffer = 0;
  int FCount = 0;
};

// A canonical Huffman code as deflate defines it: how many codes there are
// of each length, and the symbols in the order of their codes.
struct THuffman {
  std::array<std::uint16_t, LongestCode + 1> Count{};
  std::array<std::uint16_t, 288> Symbol{};

  // From each symbol's code length (0: no code). False where zlib refuses
  // the lengths: a code over-subscribed, or one with codes left unused,
  // which only a code of one symbol of one bit (oneBitAllowed) or of no
  // symbol at all may be.
  bool Build(std::span<const std::uint8_t> lengths, bool oneBitAllowed) {
    Count.fill(0);
    // Each length must be at most 15, the last index of Count.
    for (const std::uint8_t length : lengths) ++Count[length];
    Count[0] = 0;
    std::array<std::uint16_t, LongestCode + 2> next{};
    int left = 1;
    int longest = 0;
    for (int length = 1; length <= LongestCode; ++length) {
      // left is the number of codes of this length still free. Lengths 1, 2, 2 give 1, then 0:
      // complete. Three codes of length 1 give 2 - 3 = -1: too many.
      left = left * 2 - Count[length];
      if (left < 0) return false;
      if (Count[length] != 0) longest = length;
      // next[length] is where the symbols of that length start in Symbol; filling them in symbol
      // order below gives the order of the codes.
      next[length + 1] = static_cast<std::uint16_t>(next[length] + Count[length]);
    }
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
      if (lengths[symbol] != 0)
        Symbol[next[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    return left == 0 || longest == 0 || (oneBitAllowed && longest == 1);
  }
};

class TInflater {
 public:
  TInflater(std::span<const std::span<const std::uint8_t>> pieces, std::size_t limit,
            std::vector<std::uint8_t>& out)
      : FIn(pieces), FLimit(limit), FOut(out) {}

  void Stream() {
    Head();
    for (bool last = false; !last;) {
      last = FIn.Bits(1) == 1;
      switch (FIn.Bits(2)) {
        case 0:
          Stored();
          break;
        case 1:
          Fixed();
          break;
        case 2:
          Dynamic();
          break;
        default:
          Stop(TZlibResult::Broken);
      }
    }
    // The checksum starts on a byte boundary and has its highest byte first, unlike the numbers
    // inside deflate blocks.
    FIn.ToByte();
    std::uint32_t stated = 0;
    for (int i = 0; i < 4; ++i) stated = stated << 8 | FIn.Bits(8);
    if (stated != Adler32(FOut)) Stop(TZlibResult::BadChecksum);
    if (!FIn.AtEnd()) Stop(TZlibResult::TooLong);
  }

 private:
  // Deflate with a window of at most 32 KiB, its check right, no preset
  // dictionary.
  void Head() {
    const std::uint32_t method = FIn.Bits(8);
    const std::uint32_t flags = FIn.Bits(8);
    const bool dictionary = (flags & 0x20) != 0;
    // The two bytes, read as one number with method first, must divide by 31: 0x78 0x9C is 30876 =
    // 31 * 996. The high half of method gives the window, here 1 << 15 bytes.
    if ((method & 0x0F) != 8 || method >> 4 > 7 || (method << 8 | flags) % 31 != 0 || dictionary)
      Stop(TZlibResult::NotZlib);
    FWindow = std::size_t{1} << ((method >> 4) + 8);
  }

  void Put(std::uint8_t byte) {
    // Tested before the byte is added, so the output never grows past the limit, whatever the
    // stream claims.
    if (FOut.size() == FLimit) Stop(TZlibResult::TooLong);
    FOut.push_back(byte);
  }

  void Stored() {
    FIn.ToByte();
    const std::uint32_t length = FIn.Bits(16);
    // The length is followed by its complement: 0x0005 must come with 0xFFFA.
    if ((FIn.Bits(16) ^ 0xFFFF) != length) Stop(TZlibResult::Broken);
    for (std::uint32_t i = 0; i < length; ++i) Put(static_cast<std::uint8_t>(FIn.Bits(8)));
  }

  void Fixed() {
    // Both codes are complete, so Build's result needs no look. They include symbols that stand
    // for no length or distance, which Codes refuses.
    std::array<std::uint8_t, 288 + 32> lengths{};
    for (int symbol = 0; symbol < 288; ++symbol)
      lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    std::fill(lengths.begin() + 288, lengths.end(), 5);
    THuffman literals;
    THuffman distances;
    literals.Build(std::span(lengths).first(288), false);
    distances.Build(std::span(lengths).subspan(288), false);
    Codes(literals, distances);
  }

  void Dynamic() {
    const int literalCount = static_cast<int>(FIn.Bits(5)) + 257;
    const int distanceCount = static_cast<int>(FIn.Bits(5)) + 1;
    const int codeLengthCount = static_cast<int>(FIn.Bits(4)) + 4;
    // The 5-bit fields can state up to 288 and 32 codes, more than the lengths array below has
    // room for.
    if (literalCount > LengthSymbols || distanceCount > DistanceSymbols) Stop(TZlibResult::Broken);
    // The code lengths arrive in this order; those not sent stay 0, meaning no code.
    static constexpr std::array<std::uint8_t, 19> Order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<std::uint8_t, 19> codeLengths{};
    for (int i = 0; i < codeLengthCount; ++i)
      codeLengths[Order[i]] = static_cast<std::uint8_t>(FIn.Bits(3));
    THuffman lengthCode;
    if (!lengthCode.Build(codeLengths, false)) Stop(TZlibResult::Broken);
    std::array<std::uint8_t, LengthSymbols + DistanceSymbols> lengths{};
    ReadLengths(lengthCode, std::span(lengths).first(literalCount + distanceCount));
    // Without a code for the end symbol the block could never finish. The index is always a
    // literal's, as literalCount is at least 257.
    if (lengths[EndOfBlock] == 0) Stop(TZlibResult::Broken);
    THuffman literals;
    THuffman distances;
    if (!literals.Build(std::span(lengths).first(literalCount), true) ||
        !distances.Build(std::span(lengths).subspan(literalCount, distanceCount), true))
      Stop(TZlibResult::Broken);
    Codes(literals, distances);
  }

  // The code lengths of both codes in one run, with their repeats.
  void ReadLengths(const THuffman& lengthCode, std::span<std::uint8_t> lengths) {
    // Literal and distance lengths form one run, so a repeat may cross from the first into the
    // second.
    for (std::size_t i = 0; i < lengths.size();) {
      const int symbol = Decode(lengthCode);
      if (symbol < 16) {
        lengths[i++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      // Symbol 16 repeats the length before it, so it cannot come first.
      if (symbol == 16 && i == 0) Stop(TZlibResult::Broken);
      const std::uint8_t value = symbol == 16 ? lengths[i - 1] : 0;
      const std::size_t repeat = symbol == 16   ? 3 + FIn.Bits(2)
                                 : symbol == 17 ? 3 + FIn.Bits(3)
                                                : 11 + FIn.Bits(7);
      // A repeat past the end is refused rather than cut short.
      if (repeat > lengths.size() - i) Stop(TZlibResult::Broken);
      for (std::size_t k = 0; k < repeat; ++k) lengths[i++] = value;
    }
  }

  // Reads one bit at a time, so it takes none beyond the code. first is the lowest code of the
  // current length, index the number of symbols with shorter codes. With lengths 1, 2, 2 and bits
  // 1, 0: at length 1, 1 - 0 is not below 1; at length 2, value and first are both 2, giving
  // Symbol[1].
  int Decode(const THuffman& code) {
    int first = 0;
    int index = 0;
    int value = 0;
    for (int length = 1; length <= LongestCode; ++length) {
      value |= static_cast<int>(FIn.Bits(1));
      const int count = code.Count[length];
      if (value - first < count) return code.Symbol[index + value - first];
      index += count;
      first = (first + count) << 1;
      value <<= 1;
    }
    Stop(TZlibResult::Broken);
  }

  void Codes(const THuffman& literals, const THuffman& distances) {
    for (;;) {
      const int symbol = Decode(literals);
      if (symbol < 256) {
        Put(static_cast<std::uint8_t>(symbol));
        continue;
      }
      if (symbol == EndOfBlock) return;
      const std::size_t lengthCode = symbol - 257;
      if (lengthCode >= DeflateLengthBase.size()) Stop(TZlibResult::Broken);
      const std::size_t length =
          DeflateLengthBase[lengthCode] + FIn.Bits(DeflateLengthExtra[lengthCode]);
      const auto distanceCode = static_cast<std::size_t>(Decode(distances));
      if (distanceCode >= DeflateDistanceBase.size()) Stop(TZlibResult::Broken);
      const std::size_t distance =
          DeflateDistanceBase[distanceCode] + FIn.Bits(DeflateDistanceExtra[distanceCode]);
      // Not before the start, nor farther back than the stream's own window.
      if (distance > FOut.size() || distance > FWindow) Stop(TZlibResult::Broken);
      // Copies byte by byte because source and target may overlap: distance 1 and length 4 after
      // "a" append "aaaa". The source index is worked out anew each turn as the output grows.
      for (std::size_t i = 0; i < length; ++i) Put(FOut[FOut.size() - distance]);
    }
  }

  TBitReader FIn;
  std::size_t FLimit;
  // Serves as both output and window, so earlier bytes must stay in place until the stream ends.
  std::vector<std::uint8_t>& FOut;
  std::size_t FWindow = 0;
};

}  // namespace

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t Modulus = 65521;
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : bytes) {
    // Reducing at every byte keeps both sums far below 32 bits. No bytes give 1; the single byte
    // 97 gives 98 in both halves, 0x00620062.
    a = (a + byte) % Modulus;
    b = (b + a) % Modulus;
  }
  return b << 16 | a;
}

TInflated InflateZlib(std::span<const std::span<const std::uint8_t>> pieces, std::size_t limit) {
  TInflated inflated;
  try {
    TInflater(pieces, limit, inflated.Bytes).Stream();
  } catch (const TStop& stop) {
    // Bytes keeps what was decoded before the stop, so callers must look at Result first.
    inflated.Result = stop.Result;
  }
  return inflated;
}
