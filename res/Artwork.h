// The clock's pictures and icon, built into the program from the files in
// res/ (the same bytes the Windows resource script carries).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/seam/Resources.h"

// "CHARACTER", "POSES" and "DIGITS" (whole BMP files) and "MAINICON" (an
// icon file), in that order.
std::span<const TResource> ArtworkResources();

// The bytes of the resource of that name; empty when there is none.
std::span<const std::uint8_t> ArtworkResource(std::string_view name);
