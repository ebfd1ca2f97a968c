// Feeds arbitrary bytes to the BMP reader: it must either read a picture
// whose size agrees with its pixels or refuse the bytes with EInvalidGraphic.
#include <cstdint>
#include <cstdlib>

#include "platform/formats/BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const TBmpImage image = DecodeBmp(std::span<const std::uint8_t>(data, size));
    const std::size_t count = static_cast<std::size_t>(image.Width) * image.Height;
    if (image.Pixels.size() != count) std::abort();
    if (!image.Indices.empty() && image.Indices.size() != count) std::abort();
    for (std::uint8_t index : image.Indices)
      if (index >= image.Palette.size()) std::abort();
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
