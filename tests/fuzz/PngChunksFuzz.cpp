// Feeds arbitrary bytes to the walk of a PNG file's chunks: it either
// refuses them with EInvalidGraphic, or passes a file that libpng then reads
// to its pixels without a fault of its own. So a file gets the walk's
// verdict, whichever system's decoder comes after it.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/base/SysUtils.h"
#include "platform/formats/PngChunks.h"
#include "platform/libpng/LibPng.h"

namespace {

constexpr int MaxSide = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  TPngHeader header;
  try {
    header = CheckPngFile(bytes, MaxSide);
  } catch (const EInvalidGraphic&) {
    return 0;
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
  return 0;
}
