// PNG pictures decoded with libpng, on the systems that have it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/seam/PngImage.h"

// See TPngDecoder. Every colour type and bit depth, interlaced or not; a
// transparent colour (tRNS) becomes alpha; 16-bit samples become 8-bit by
// Sample16To8. Gamma and colour profiles are not applied.
TRgbaImage DecodePngWithLibpng(std::span<const std::uint8_t> bytes, int maxSide);
