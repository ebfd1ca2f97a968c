/*
 * Checks a PNG held in memory and returns its header values, or throws EInvalidGraphic at the
 * first fault. CheckPngFile makes a TPngWalk, whose loop pairs NextChunk, which bounds a chunk and
 * moves FAt past it, with Take, which hands it to the handler for its type. The handlers record
 * what they have seen, so later ones can judge order and length. IDAT data is kept as spans into
 * the caller's bytes, which must outlive the walk. After IEND, a picture within the size limit is
 * inflated and its rows are checked pass by pass.
 */
#include "platform/formats/PngChunks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/SysUtils.h"
#include "platform/base/Types.h"
#include "platform/formats/Zlib.h"

namespace {

constexpr std::array<std::uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The largest value a signed 32-bit number holds, so a width or height that passes this limit also
// fits an int.
constexpr std::uint32_t LongestLength = 0x7FFFFFFF;
constexpr int PaletteType = 3;

// Raises the verdict on a chunk, with %1 and %2 standing for the numbers
// given.
[[noreturn]] void Fail(std::string_view chunk, std::string_view why, std::size_t first = 0,
                       std::size_t second = 0) {
  // Fail("IHDR", "width %1", 0) throws "invalid PNG: IHDR: width 0". The chunk text goes through
  // the same substitution, which lets NextChunk name a chunk by its offset when its type cannot be
  // used.
  std::string message = "invalid PNG: ";
  const auto put = [&](std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A '%' at the very end is copied as it stands. Elsewhere the character after it is
      // consumed: '1' picks first, anything else picks second.
      if (text[i] != '%' || i + 1 == text.size()) {
        message += text[i];
        continue;
      }
      std::size_t n = text[++i] == '1' ? first : second;
      // Digits come out lowest first and are appended backwards; 20 hold the largest 64-bit
      // number. The do-while makes 0 print as "0", not as nothing.
      char digits[20];
      int count = 0;
      do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n != 0);
      while (count > 0) message += digits[--count];
    }
  };
  put(chunk);
  message += ": ";
  put(why);
  throw EInvalidGraphic(message);
}

// A chunk's type as one number, which the four letters of its name make.
constexpr std::uint32_t TypeOf(const char (&name)[5]) {
  // The first letter lands in the top byte, so "IHDR" gives 0x49484452, the same number Big32
  // reads from those four bytes in the file.
  return static_cast<std::uint32_t>(name[0]) << 24 | static_cast<std::uint32_t>(name[1]) << 16 |
         static_cast<std::uint32_t>(name[2]) << 8 | static_cast<std::uint32_t>(name[3]);
}
constexpr std::uint32_t IHDR = TypeOf("IHDR");
constexpr std::uint32_t PLTE = TypeOf("PLTE");
constexpr std::uint32_t tRNS = TypeOf("tRNS");
constexpr std::uint32_t IDAT = TypeOf("IDAT");
constexpr std::uint32_t IEND = TypeOf("IEND");

// Reads the highest byte first, as PNG stores numbers. The caller must have made sure that at + 3
// lies inside the span.
std::uint32_t Big32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
         bytes[at + 3];
}

unsigned Big16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<unsigned>(bytes[at] << 8 | bytes[at + 1]);
}

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The samples of a pixel of each colour type; 0 for a type the format does
// not have.
int Channels(int colourType) {
  switch (colourType) {
    case 0:
    case PaletteType:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

// Also refuses unknown colour types, so once Header has called it, Channels cannot return 0 for
// the stored header.
bool DepthAllowed(int colourType, int depth) {
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case PaletteType:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// The rows of one pass of the picture: all of it, or one of the seven
// sub-pictures of an interlaced one.
struct TPass {
  std::size_t Width = 0;
  std::size_t Height = 0;
  std::size_t RowBytes = 0;  // without the filter byte before each row
};

std::vector<TPass> Passes(const TPngHeader& header) {
  struct TGrid {
    int X0, Y0, Dx, Dy;
  };
  // Each entry gives a pass's first column and row, then its column and row steps. The order is
  // the one in which the passes follow each other in the image data.
  static constexpr std::array<TGrid, 7> Adam7 = {{{0, 0, 8, 8},
                                                  {4, 0, 8, 8},
                                                  {0, 4, 4, 8},
                                                  {2, 0, 4, 4},
                                                  {0, 2, 2, 4},
                                                  {1, 0, 2, 2},
                                                  {0, 1, 1, 2}}};
  // Counts the positions start, start + step and so on below size, rounding up. A width of 5 with
  // start 0 and step 8 gives (5 + 7) / 8 = 1; a width of 4 with start 4 gives 0.
  const auto cells = [](int size, int start, int step) {
    return size > start ? static_cast<std::size_t>((size - start + step - 1) / step) : 0;
  };
  const std::size_t bitsPerPixel =
      static_cast<std::size_t>(header.BitDepth) * Channels(header.ColourType);
  std::vector<TPass> passes;
  const auto add = [&](std::size_t width, std::size_t height) {
    // A pass without pixels is left out because it has no rows in the data, not even filter bytes.
    // Rows are padded to whole bytes: 5 pixels of 2 bits take (10 + 7) / 8 = 2 bytes.
    if (width > 0 && height > 0) passes.push_back({width, height, (width * bitsPerPixel + 7) / 8});
  };
  if (!header.Interlaced) {
    add(header.Width, header.Height);
    return passes;
  }
  for (const TGrid& grid : Adam7)
    add(cells(header.Width, grid.X0, grid.Dx), cells(header.Height, grid.Y0, grid.Dy));
  return passes;
}

// Picks whichever of left, up and upper left is nearest to a + b - c. For 10, 20 and 12 the
// estimate is 18, the distances are 8, 2 and 6, and 20 wins. Ties go to a, then b; another order
// would restore different bytes.
std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter, for pictures of one byte per pixel or less.
void Unfilter(int filter, std::span<const std::uint8_t> filtered, std::vector<std::uint8_t>& row,
              const std::vector<std::uint8_t>& previous) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Reads the byte just restored in this row, so the loop must run left to right. Neighbours
    // before the row's start count as 0.
    const int left = i > 0 ? row[i - 1] : 0;
    const int up = previous[i];
    const int upLeft = i > 0 ? previous[i - 1] : 0;
    const int predicted = filter == 1   ? left
                          : filter == 2 ? up
                          : filter == 3 ? (left + up) / 2
                          : filter == 4 ? Paeth(left, up, upLeft)
                                        : 0;
    // The sum wraps modulo 256, as the filters require: 200 + 100 is stored as 44.
    row[i] = static_cast<std::uint8_t>(filtered[i] + predicted);
  }
}

// Serves one Walk call: the flags, the palette count and FImageData are never reset.
class TPngWalk {
 public:
  TPngWalk(std::span<const std::uint8_t> bytes, int maxSide) : FBytes(bytes), FMaxSide(maxSide) {}

  TPngHeader Walk() {
    // The size is tested first, since std::equal would otherwise read past the end of a short
    // file.
    if (FBytes.size() < Signature.size() ||
        !std::equal(Signature.begin(), Signature.end(), FBytes.begin()))
      throw EInvalidGraphic("not a PNG file");
    FAt = Signature.size();
    while (!FEnded) Take(NextChunk());
    if (FAt != FBytes.size()) Fail("IEND", "bytes after it");
    if (FHeader.FitsIn(FMaxSide)) CheckPixels();
    return FHeader;
  }

 private:
  struct TChunk {
    std::uint32_t Type;
    std::string_view Name;
    std::span<const std::uint8_t> Data;
  };

  // The next chunk, its length and CRC checked before anything of it is
  // read.
  TChunk NextChunk() {
    // Running out exactly between two chunks means that the file stopped without an IEND, since
    // Walk asks for no chunk after one.
    if (FAt == FBytes.size()) Fail("IEND", "missing");
    const std::size_t left = FBytes.size() - FAt;
    if (left < 8) Fail("the chunk at byte %1", "the file ends inside it", FAt);
    const std::uint32_t length = Big32(FBytes, FAt);
    const auto type = FBytes.subspan(FAt + 4, 4);
    if (!std::all_of(type.begin(), type.end(), IsLetter))
      Fail("the chunk at byte %1", "a type that is not four letters", FAt);
    TChunk chunk{
        Big32(type, 0), std::string_view(reinterpret_cast<const char*>(type.data()), 4), {}};
    // The subtractions are unsigned, so at least 12 bytes must be known to be left before left -
    // 12 is formed. With 20 bytes left, the longest data allowed is 8.
    if (length > LongestLength || left - 8 < 4 || length > left - 12)
      Fail(chunk.Name, "the file ends inside it");
    chunk.Data = FBytes.subspan(FAt + 8, length);
    // The CRC covers type and data but not the length field, so it starts 4 bytes into the chunk.
    if (Crc32(FBytes.subspan(FAt + 4, length + 4)) != Big32(FBytes, FAt + 8 + length))
      Fail(chunk.Name, "bad CRC");
    // Length and type take 8 bytes and the CRC 4, so a 13-byte IHDR moves FAt by 25.
    FAt += 12 + std::size_t{length};
    return chunk;
  }

  void Take(const TChunk& chunk) {
    const std::uint32_t type = chunk.Type;
    // Every other handler relies on FHeader being filled in, so nothing else may come first.
    if (!FHaveHeader && type != IHDR) Fail("IHDR", "not the first chunk");
    if (type == IHDR) return Header(chunk.Data);
    if (type == PLTE) return Palette(chunk.Data);
    if (type == tRNS) return Transparency(chunk.Data);
    if (type == IDAT) return ImageData(chunk.Data);
    if (type == IEND) return End(chunk.Data);
    // Only chunks without a handler get here. PLTE and tRNS need no such mark, because they fail
    // by themselves once an IDAT has been seen.
    if (!FImageData.empty()) FImageDataEnded = true;
    // A chunk whose first letter is a capital is one a reader must know.
    if (chunk.Name[0] >= 'A' && chunk.Name[0] <= 'Z')
      Fail(chunk.Name, "a critical chunk of no known kind");
  }

  void Header(std::span<const std::uint8_t> data) {
    if (FHaveHeader) Fail("IHDR", "more than one");
    if (data.size() != 13) Fail("IHDR", "length %1, not 13", data.size());
    const std::uint32_t width = Big32(data, 0);
    const std::uint32_t height = Big32(data, 4);
    // Tested while still unsigned, before the casts to int below.
    if (width == 0 || width > LongestLength) Fail("IHDR", "width %1", width);
    if (height == 0 || height > LongestLength) Fail("IHDR", "height %1", height);
    FHeader.Width = static_cast<int>(width);
    FHeader.Height = static_cast<int>(height);
    FHeader.BitDepth = data[8];
    FHeader.ColourType = data[9];
    if (!DepthAllowed(FHeader.ColourType, FHeader.BitDepth))
      Fail("IHDR", "bit depth %1 with colour type %2", data[8], data[9]);
    if (data[10] != 0) Fail("IHDR", "compression method %1", data[10]);
    if (data[11] != 0) Fail("IHDR", "filter method %1", data[11]);
    if (data[12] > 1) Fail("IHDR", "interlace method %1", data[12]);
    FHeader.Interlaced = data[12] == 1;
    FHaveHeader = true;
  }

  void Palette(std::span<const std::uint8_t> data) {
    if (!FImageData.empty()) Fail("PLTE", "after IDAT");
    // The entry count doubles as the mark that a PLTE was seen, which works because the length
    // check refuses an empty one.
    if (FPaletteEntries > 0) Fail("PLTE", "more than one");
    if (FHeader.ColourType == 0 || FHeader.ColourType == 4) Fail("PLTE", "in a grey picture");
    if (data.empty() || data.size() % 3 != 0 || data.size() > 3 * 256)
      Fail("PLTE", "length %1", data.size());
    FPaletteEntries = data.size() / 3;
    // An index of BitDepth bits can reach only 1 << BitDepth entries, 16 at depth 4. RGB pictures
    // may carry up to 256, as their pixels do not index the palette.
    if (FHeader.ColourType == PaletteType && FPaletteEntries > std::size_t{1} << FHeader.BitDepth)
      Fail("PLTE", "%1 entries at bit depth %2", FPaletteEntries, FHeader.BitDepth);
    // Reached for RGB pictures only: in a palette picture Transparency has already refused a tRNS
    // without a palette.
    if (FHaveTransparency) Fail("tRNS", "before PLTE");
  }

  void Transparency(std::span<const std::uint8_t> data) {
    if (!FImageData.empty()) Fail("tRNS", "after IDAT");
    if (FHaveTransparency) Fail("tRNS", "more than one");
    FHaveTransparency = true;
    const int type = FHeader.ColourType;
    if (type == 4 || type == 6) Fail("tRNS", "in a picture with alpha");
    if (type == PaletteType) {
      if (FPaletteEntries == 0) Fail("tRNS", "before PLTE");
      if (data.empty() || data.size() > FPaletteEntries)
        Fail("tRNS", "%1 entries for %2 in PLTE", data.size(), FPaletteEntries);
      return;
    }
    // One 16-bit sample for grey, three for RGB, whatever the bit depth.
    const std::size_t wanted = type == 0 ? 2 : 6;
    if (data.size() != wanted) Fail("tRNS", "length %1", data.size());
    // Each sample must fit the picture's depth: at depth 8, 255 passes, while 256 >> 8 is 1 and
    // fails. At depth 16 every value passes.
    for (std::size_t at = 0; at < wanted; at += 2)
      if (Big16(data, at) >> FHeader.BitDepth != 0)
        Fail("tRNS", "a sample beyond bit depth %1", FHeader.BitDepth);
  }

  void ImageData(std::span<const std::uint8_t> data) {
    if (FImageDataEnded) Fail("IDAT", "parted by another chunk");
    // Palette refuses a PLTE after IDAT, so one not seen by now can no longer come.
    if (FHeader.ColourType == PaletteType && FPaletteEntries == 0) Fail("PLTE", "missing");
    // Empty chunks are stored too, so FImageData.empty() tells whether an IDAT was seen, not
    // whether it held data.
    FImageData.push_back(data);
  }

  void End(std::span<const std::uint8_t> data) {
    if (!data.empty()) Fail("IEND", "length %1, not 0", data.size());
    if (FImageData.empty()) Fail("IDAT", "missing");
    FEnded = true;
  }

  // The rows inflated from the IDAT chunks: exactly as many bytes as the
  // header calls for, each row's filter known, each palette index in the
  // palette.
  void CheckPixels() {
    const std::vector<TPass> passes = Passes(FHeader);
    // Each row adds one filter byte: 3 rows of 2 bytes make 9. The sum is 64-bit so that it cannot
    // wrap where size_t is narrower; there the limit is clamped and the size comparison below
    // still uses the full number.
    std::uint64_t wanted = 0;
    for (const TPass& pass : passes) wanted += std::uint64_t{pass.Height} * (1 + pass.RowBytes);
    const TInflated inflated = InflateZlib(
        FImageData, static_cast<std::size_t>(std::min<std::uint64_t>(wanted, SIZE_MAX)));
    switch (inflated.Result) {
      case TZlibResult::Whole:
        break;
      case TZlibResult::NotZlib:
        Fail("IDAT", "not a zlib stream");
      case TZlibResult::Broken:
        Fail("IDAT", "broken deflate data");
      case TZlibResult::TooShort:
        Fail("IDAT", "too little image data");
      case TZlibResult::TooLong:
        Fail("IDAT", "too much image data");
      case TZlibResult::BadChecksum:
        Fail("IDAT", "bad zlib checksum");
    }
    // The limit stops only surplus output; a sound stream can still end early.
    if (inflated.Bytes.size() != wanted) Fail("IDAT", "too little image data");
    CheckRows(passes, inflated.Bytes);
  }

  void CheckRows(const std::vector<TPass>& passes, std::span<const std::uint8_t> rows) {
    std::size_t at = 0;
    for (const TPass& pass : passes) {
      // Each pass starts with a zeroed previous row, since filters do not reach across passes.
      std::vector<std::uint8_t> row(pass.RowBytes), previous(pass.RowBytes);
      for (std::size_t y = 0; y < pass.Height; ++y, at += 1 + pass.RowBytes) {
        const int filter = rows[at];
        if (filter > 4) Fail("IDAT", "filter type %1", filter);
        // Other colour types have no values to check beyond the filter byte. The loop's increment
        // still moves at to the next row.
        if (FHeader.ColourType != PaletteType) continue;
        Unfilter(filter, rows.subspan(at + 1, pass.RowBytes), row, previous);
        CheckIndices(row, pass.Width);
        // The restored row becomes the one above for the next turn; the old buffer is wholly
        // overwritten there.
        row.swap(previous);
      }
    }
  }

  void CheckIndices(const std::vector<std::uint8_t>& row, std::size_t width) const {
    const int depth = FHeader.BitDepth;
    const int perByte = 8 / depth;
    for (std::size_t x = 0; x < width; ++x) {
      // The leftmost pixel sits in the highest bits. At depth 2, x = 5 lies in byte 1 with shift 8
      // - 2 * 2 = 4. Padding bits after the last pixel are not looked at.
      const int shift = 8 - depth * (1 + static_cast<int>(x % perByte));
      const std::size_t index = row[x / perByte] >> shift & ((1 << depth) - 1);
      if (index >= FPaletteEntries) Fail("IDAT", "palette index %1 of %2", index, FPaletteEntries);
    }
  }

  std::span<const std::uint8_t> FBytes;
  int FMaxSide;
  // Offset of the next chunk's length field whenever NextChunk is entered.
  std::size_t FAt = 0;
  TPngHeader FHeader;
  bool FHaveHeader = false;
  bool FHaveTransparency = false;
  // Set by an unhandled chunk after the first IDAT; any further IDAT then fails.
  bool FImageDataEnded = false;
  bool FEnded = false;
  std::size_t FPaletteEntries = 0;
  std::vector<std::span<const std::uint8_t>> FImageData;
};

}  // namespace

bool TPngHeader::FitsIn(int maxSide) const {
  const int side = std::min(maxSide, MaxPictureSide);
  return Width <= side && Height <= side;
}

TPngHeader CheckPngFile(std::span<const std::uint8_t> bytes, int maxSide) {
  return TPngWalk(bytes, maxSide).Walk();
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  // Built once, on the first call: entry n is what eight single-bit steps make of the byte n, so
  // the loop below can take whole bytes.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Starting from all ones makes leading zero bytes count; with the final inversion, empty input
  // gives 0.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}
