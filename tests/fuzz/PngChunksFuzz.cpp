// Feeds arbitrary bytes to the walk of a PNG file's chunks: it either
// refuses them with EInvalidGraphic, or passes a file that libpng then reads
// to its pixels without a fault of its own. So a file gets the walk's
// verdict, whichever system's decoder comes after it.
//
// Each input is walked as it is, and again with its checksums mended (every
// chunk's CRC, and the zlib stream's Adler-32 where the stream ends at the
// end of the last IDAT chunk), so that the fuzzer reaches past them to the
// rules of the chunks and the pixels.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/base/SysUtils.h"
#include "platform/formats/PngChunks.h"
#include "platform/formats/Zlib.h"
#include "platform/libpng/LibPng.h"

namespace {

constexpr int MaxSide = 300;

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Big32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

void PutBig32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

struct TChunkAt {
  std::size_t At;
  std::uint32_t Length;
  bool ImageData;
};

// The chunks as far as their lengths hold.
std::vector<TChunkAt> Chunks(const Bytes& file) {
  std::vector<TChunkAt> chunks;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = Big32(file, at);
    if (length > file.size() - at - 12) break;
    chunks.push_back({at, length, Big32(file, at + 4) == 0x49444154});
    at += 12 + std::size_t{length};
  }
  return chunks;
}

void MendCrc(Bytes& file, const TChunkAt& chunk) {
  PutBig32(file, chunk.At + 8 + chunk.Length,
           Crc32(std::span(file).subspan(chunk.At + 4, chunk.Length + 4)));
}

Bytes Mended(Bytes file) {
  const std::vector<TChunkAt> chunks = Chunks(file);
  std::vector<std::span<const std::uint8_t>> stream;
  const TChunkAt* last = nullptr;
  for (const TChunkAt& chunk : chunks) {
    if (!chunk.ImageData) continue;
    stream.push_back(std::span(file).subspan(chunk.At + 8, chunk.Length));
    last = &chunk;
  }
  const TInflated inflated = InflateZlib(stream, 1024 * 1024);
  if (inflated.Result == TZlibResult::BadChecksum && last != nullptr && last->Length >= 4)
    PutBig32(file, last->At + 8 + last->Length - 4, Adler32(inflated.Bytes));
  for (const TChunkAt& chunk : chunks) MendCrc(file, chunk);
  return file;
}

void Walk(std::span<const std::uint8_t> bytes) {
  TPngHeader header;
  try {
    header = CheckPngFile(bytes, MaxSide);
  } catch (const EInvalidGraphic&) {
    return;
  }
  if (header.Width <= 0 || header.Height <= 0) std::abort();
  try {
    const TRgbaImage image = DecodePngWithLibpng(bytes, MaxSide);
    const std::size_t pixels =
        header.FitsIn(MaxSide) ? static_cast<std::size_t>(header.Width) * header.Height : 0;
    if (image.Width != header.Width || image.Height != header.Height) std::abort();
    if (image.Pixels.size() != pixels) std::abort();
  } catch (const EInvalidGraphic&) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Walk(std::span(data, size));
  Walk(Mended(Bytes(data, data + size)));
  return 0;
}
