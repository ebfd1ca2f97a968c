// PNG pictures decoded by the system's own decoder, the Windows Imaging
// Component, with its PNG codec asked for by name.
#pragma once

#include <cstdint>
#include <span>

#include "platform/seam/PngImage.h"

// See TPngDecoder. The codec gives 8-bit kinds as 32-bit BGRA; 16-bit kinds
// are read at their own depth and brought to 8 bits by Sample16To8, as
// libpng's are, so that both systems give the same pixels.
TRgbaImage DecodePngWithWic(std::span<const std::uint8_t> bytes, int maxSide);
